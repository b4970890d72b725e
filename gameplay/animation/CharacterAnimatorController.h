#pragma once
// The state machine every character shares: the player's character, enemies and people.
//
// States: Idle (default), Run, CarryRun, Death, PlayerDeath, Win, CarryIdleFinish. Parameters:
// "Run" and "Carry" (bools), "Death", "PlayerDie" and "Win" (triggers).
// - Locomotion follows the flags: "Carry" means CarryRun whatever "Run" says (the carry flag is
//   only ever set while steering); otherwise "Run" chooses between Run and Idle.
// - The three triggers lead from any state to Death, PlayerDeath and Win, which nothing leaves.
// - CarryIdleFinish is only ever played by name and has no way out through the flags, since the
//   finish pose is played with the flags left as they were.

#include <memory>

#include "platform/animation/AnimatorController.h"

namespace GameAssets::Scripts {

// A new controller; the caller hands it to the asset store.
std::unique_ptr<Engine::AnimatorController> MakeCharacterAnimatorController();

}  // namespace GameAssets::Scripts
