#include "gameplay/animation/AnimationController.h"

#include "platform/core/TimeStreams.h"

namespace GameAssets::Scripts {

void AnimationController::RunAnimation(bool state) {
    RunningCarryAnimation(false);
    animator->SetBool(RunParameter, state);
}

void AnimationController::RunningCarryAnimation(bool state) { animator->SetBool(CarryParameter, state); }

void AnimationController::EnemyDieAnimation() {
    RunAnimation(false);
    animator->SetTrigger(DeathTrigger);
}

void AnimationController::PlayerDieAnimation() {
    RunningCarryAnimation(false);
    RunAnimation(false);
    animator->SetTrigger(PlayerDieTrigger);
}

void AnimationController::WinAnimation() {
    RunAnimation(false);
    RunningCarryAnimation(false);
    animator->SetTrigger(WinTrigger);
}

void AnimationController::IdleCarryAnimation() {
    animator->Play(CarryIdleFinishState);
    // The timer ends with this component's next disable, so a character switched off in time is
    // left animated. The animator is looked up when the timer fires: if it is gone by then, the
    // failure is recorded like any callback's.
    Engine::Streams::TakeUntilDisable(Engine::Streams::Timer(FreezeDelay), *this)
        .Subscribe([this](const Engine::Unit&) { animator->SetEnabled(false); });
}

}  // namespace GameAssets::Scripts
