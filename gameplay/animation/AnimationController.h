#pragma once
// The one front through which the game drives a character's animator (the player's character,
// enemies and people each carry one).
//
// It keeps two rules in one place: every change of the run flag clears the carry flag first, and
// the finish pose freezes the skeleton 0.15 s after it starts. It holds no state of its own; the
// state is the animator's. Every operation throws MissingReferenceError when `animator` is absent.

#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

namespace GameAssets::Scripts {

class AnimationController : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.AnimationController")

    // The names the character state machines are authored with.
    static constexpr std::string_view RunParameter = "Run";
    static constexpr std::string_view CarryParameter = "Carry";
    static constexpr std::string_view DeathTrigger = "Death";
    static constexpr std::string_view PlayerDieTrigger = "PlayerDie";
    static constexpr std::string_view WinTrigger = "Win";
    static constexpr std::string_view CarryIdleFinishState = "CarryIdleFinish";
    static constexpr double FreezeDelay = 0.15;

    Engine::Ref<Engine::Animator> animator;

    // Clears "Carry", then sets "Run".
    void RunAnimation(bool state);
    // Sets "Carry"; "Run" stays as it is.
    void RunningCarryAnimation(bool state);
    void EnemyDieAnimation();
    // Both flags are false by the time the trigger is set.
    void PlayerDieAnimation();
    void WinAnimation();
    // Plays the finish pose at once and disables the animator FreezeDelay seconds later, which
    // keeps the skeleton in that pose for good. Disabling this component first cancels the freeze.
    // Leaves both flags as they are.
    void IdleCarryAnimation();
};

}  // namespace GameAssets::Scripts
