/*
 * Makes AnimationController usable from content files by binding its animator reference and its
 * six operations to string names. The strings are independent of the C++ identifiers, so renaming
 * a member in code leaves the name that content uses unchanged.
 */
#include "gameplay/animation/AnimationTypes.h"

#include "gameplay/animation/AnimationController.h"

namespace GameAssets::Scripts {

void RegisterGameplayAnimationTypes(Engine::TypeRegistry& registry) {
    registry.Component<AnimationController>()
        .Field("animator", &AnimationController::animator)
        .Operation("RunAnimation", &AnimationController::RunAnimation)
        .Operation("RunningCarryAnimation", &AnimationController::RunningCarryAnimation)
        .Operation("EnemyDieAnimation", &AnimationController::EnemyDieAnimation)
        .Operation("PlayerDieAnimation", &AnimationController::PlayerDieAnimation)
        .Operation("WinAnimation", &AnimationController::WinAnimation)
        .Operation("IdleCarryAnimation", &AnimationController::IdleCarryAnimation);
}

}  // namespace GameAssets::Scripts
