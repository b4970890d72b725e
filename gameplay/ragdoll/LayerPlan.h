#pragma once
// The physics layers the carrying, throwing and ragdoll code moves objects onto, and the content
// rule that checks the project's collision matrix keeps them apart as play needs:
//  - the player stands on its own layer, named PlayerLayerName, and every object tagged "Player"
//    that takes part in physics is on it;
//  - CarriedLayer (carried, and thrown until the first contact) ignores the player, so a throw
//    never touches the thrower;
//  - RagdollController::noneCollisionLayer ignores the player and every living character's base
//    collider (the layer it collides as), so limp parts never snag on the living;
//  - both still collide with the default layer 0, where the ground is, so thrown things and limp
//    parts land.

#include <string_view>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

inline constexpr int CarriedLayer = 8;
inline constexpr std::string_view PlayerLayerName = "Player";

Engine::ContentRule LayerPlanRule();

}  // namespace GameAssets::Scripts
