#pragma once
// The designers' rules a level scene keeps so that it can be played to its end, checked by
// `overhead validate` and at start-up. The levels are the scenes the level systems' chapters
// name ("Level1" … the total count) that the build holds; each is checked as it plays, on top of
// the game scene.
//
//  - Pieces: exactly one player (tagged "Player", in the level or the game scene), one "Finish"
//    trigger, one FinishGameplay with its midPoint, one object tagged "FinishThrowable" (the one
//    the finish throws) and at least one finish enemy.
//  - Platforms: every enemy stands under a platform's object, so that it guards that bridge.
//  - Carry levels: the kills the level offers (one per enemy) raise the carry level as the
//    character's experience bar does; every throwable's level must be reached by them, and the
//    first kill needs a throwable liftable at the start carry level.
//  - The way: the navigation mesh baked from the level and the game scene, with every
//    platform's bridge posed where its animation leaves it, leads from the player's start into
//    the Finish trigger; with the bridges as written (before any kill) it leads to a throwable
//    liftable at the start carry level.
//  - Arming: before each platform (in the order of their distance from the player's start),
//    something liftable with the kills of the platforms before it lies nearer the start than
//    that platform's enemies and out of their chasing reach (the follow distance).
//
// Each problem names the file and JSON path of what breaks the rule; the texts are stable, for
// designers and tools that look for them.

#include <vector>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

std::vector<Engine::ContentRule> LevelContentRules();

}  // namespace GameAssets::Scripts
