/*
 * Builds the character state machine in code: states first, then parameters, then the transitions
 * that join states by name and test those parameters. The parameter names and the finish state's
 * name come from AnimationController's constants, so the code that sets a flag and the machine
 * that reads it share one spelling.
 */
#include "gameplay/animation/CharacterAnimatorController.h"

#include <string>

#include "gameplay/animation/AnimationController.h"

namespace GameAssets::Scripts {

namespace {

// Shared by all nine transitions, so a change here alters every one of them.
constexpr float Blend = 0.1f;

// A string_view does not convert to std::string implicitly, hence the explicit copy.
std::string Name(std::string_view text) { return std::string(text); }

}  // namespace

std::unique_ptr<Engine::AnimatorController> MakeCharacterAnimatorController() {
    using Engine::Pose;
    using AC = AnimationController;
    auto controller = std::make_unique<Engine::AnimatorController>();
    controller->SetName("Character");
    const std::string run = Name(AC::RunParameter);
    const std::string carry = Name(AC::CarryParameter);
    const std::string any = Name(Engine::AnimatorController::AnyState);

    controller->AddState("Idle", Pose::Idle, true, 2.0f)
        .AddState("Run", Pose::Run, true, 0.6f)
        .AddState("CarryRun", Pose::CarryRun, true, 0.6f)
        .AddState("Death", Pose::Death, false, 0.8f)
        .AddState("PlayerDeath", Pose::PlayerDeath, false, 1.0f)
        .AddState("Win", Pose::Win, true, 0.8f)
        .AddState(Name(AC::CarryIdleFinishState), Pose::CarryIdleFinish, true, 1.0f);
    controller->defaultState = "Idle";

    controller->AddBool(run)
        .AddBool(carry)
        .AddTrigger(Name(AC::DeathTrigger))
        .AddTrigger(Name(AC::PlayerDieTrigger))
        .AddTrigger(Name(AC::WinTrigger));

    // Both exits from CarryRun need "Carry" false, and "Run" then picks the target.
    // RunAnimation(true) during a carry clears "Carry" and sets "Run", which matches CarryRun to
    // Run; RunAnimation(false) matches CarryRun to Idle.
    controller->AddTransition({any, "Death", {{Name(AC::DeathTrigger)}}, false, 0.0f, Blend})
        .AddTransition({any, "PlayerDeath", {{Name(AC::PlayerDieTrigger)}}, false, 0.0f, Blend})
        .AddTransition({any, "Win", {{Name(AC::WinTrigger)}}, false, 0.0f, Blend})
        .AddTransition({"Idle", "CarryRun", {{carry, true}}, false, 0.0f, Blend})
        .AddTransition({"Idle", "Run", {{run, true}}, false, 0.0f, Blend})
        .AddTransition({"Run", "CarryRun", {{carry, true}}, false, 0.0f, Blend})
        .AddTransition({"Run", "Idle", {{run, false}}, false, 0.0f, Blend})
        .AddTransition({"CarryRun", "Run", {{carry, false}, {run, true}}, false, 0.0f, Blend})
        .AddTransition({"CarryRun", "Idle", {{carry, false}, {run, false}}, false, 0.0f, Blend});
    return controller;
}

}  // namespace GameAssets::Scripts
