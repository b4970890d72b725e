/*
 * Joins the folders of the game to the content checks: one function hands the same registry to
 * each folder's registration, another builds a single list out of the folders' rules, and two run
 * the checks. Checking goes in stages: the project and its assets load, then the scenes and
 * templates are checked, then the rules look at the content. A stage that finds problems ends the
 * check, so one report holds the problems of one stage only. LevelWatch enters at the second
 * stage, while the game runs.
 */
#include "app/GameTypes.h"

#include "app/DebugKeys.h"
#include "economy/EconomyTypes.h"
#include "flow/FlowRules.h"
#include "flow/level/LevelTypes.h"
#include "flow/state/StateTypes.h"
#include "flow/tutorials/TutorialTypes.h"
#include "framework/FrameworkRules.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/animation/AnimationTypes.h"
#include "gameplay/config/ConfigRules.h"
#include "gameplay/config/ConfigTypes.h"
#include "gameplay/effects/EffectTypes.h"
#include "gameplay/enemies/EnemyTypes.h"
#include "gameplay/finish/FinishTypes.h"
#include "gameplay/levels/LevelRules.h"
#include "gameplay/people/PeopleTypes.h"
#include "gameplay/platforms/PlatformTypes.h"
#include "gameplay/player/PlayerTypes.h"
#include "gameplay/ragdoll/LayerPlan.h"
#include "gameplay/ragdoll/RagdollTypes.h"
#include "gameplay/runner/RunnerTypes.h"
#include "gameplay/throwables/ThrowableTypes.h"
#include "gameplay/throwing/ThrowingTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "services/ServiceTypes.h"
#include "services/pools/PoolRules.h"
#include "services/pools/PoolTypes.h"
#include "ui/panels/PanelRules.h"
#include "ui/panels/PanelTypes.h"
#include "ui/texts/TextTypes.h"

namespace Overhead {

// Two different functions here are called RegisterPlatformTypes, one in Engine and one in
// GameAssets::Scripts, so the qualifiers must stay.
void RegisterGameTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterPlatformTypes(registry);
    Tessel::RegisterFrameworkTypes(registry);
    GameAssets::Scripts::RegisterStateTypes(registry);
    GameAssets::Scripts::RegisterLevelTypes(registry);
    GameAssets::Scripts::RegisterTutorialTypes(registry);
    GameAssets::Scripts::RegisterPanelTypes(registry);
    GameAssets::Scripts::RegisterConfigTypes(registry);
    GameAssets::Scripts::RegisterPoolTypes(registry);
    GameAssets::Scripts::RegisterGameplayAnimationTypes(registry);
    GameAssets::Scripts::RegisterRagdollTypes(registry);
    GameAssets::Scripts::RegisterEconomyTypes(registry);
    GameAssets::Scripts::RegisterTextTypes(registry);
    GameAssets::Scripts::RegisterServiceTypes(registry);
    GameAssets::Scripts::RegisterPlayerTypes(registry);
    GameAssets::Scripts::RegisterThrowingTypes(registry);
    GameAssets::Scripts::RegisterThrowableTypes(registry);
    GameAssets::Scripts::RegisterPeopleTypes(registry);
    GameAssets::Scripts::RegisterRunnerTypes(registry);
    GameAssets::Scripts::RegisterEffectTypes(registry);
    GameAssets::Scripts::RegisterEnemyTypes(registry);
    GameAssets::Scripts::RegisterPlatformTypes(registry);
    GameAssets::Scripts::RegisterFinishTypes(registry);
    RegisterDebugKeyTypes(registry);
}

std::vector<Engine::ContentRule> GameContentRules() {
    std::vector<Engine::ContentRule> rules;
    // The braces form one initializer list, so each function named here must return the same type.
    // Its elements are const: the rules are copied out of them, not moved.
    for (auto& list : {GameAssets::Scripts::FlowContentRules(), GameAssets::Scripts::PanelContentRules(),
                       GameAssets::Scripts::TutorialContentRules(), Tessel::FrameworkContentRules(),
                       GameAssets::Scripts::RunnerContentRules(), GameAssets::Scripts::EffectContentRules(),
                       GameAssets::Scripts::TextContentRules(), GameAssets::Scripts::LevelContentRules()}) {
        rules.insert(rules.end(), list.begin(), list.end());
    }
    // From here on each function gives a single rule instead of a list, hence push_back. Rules run
    // in the order of this vector, the folder lists first.
    rules.push_back(GameAssets::Scripts::RagdollArraysRule());
    rules.push_back(GameAssets::Scripts::LayerPlanRule());
    rules.push_back(Engine::AnimatorControllersRule());
    rules.push_back(Engine::AudioClipsRule());
    rules.push_back(Engine::RequiredReferencesRule());
    rules.push_back(GameAssets::Scripts::OneTuningAssetRule());
    rules.push_back(GameAssets::Scripts::PoolTemplatesRule());
    rules.push_back(GameAssets::Scripts::UpgradeListsRule());
    rules.push_back(GameAssets::Scripts::CoinFlightRule());
    return rules;
}

std::vector<Engine::ContentProblem> CheckGameContent(Engine::Runtime& runtime,
                                                     Engine::ContentLoader& loader) {
    try {
        // A failed load arrives as an exception carrying its problems and is turned into an
        // ordinary result here. Other kinds of exception pass through to the caller.
        loader.LoadProject(runtime);
    } catch (const Engine::ContentError& error) {
        return error.Problems();
    }
    return CheckScenesAndRules(runtime, loader);
}

std::vector<Engine::ContentProblem> CheckScenesAndRules(Engine::Runtime& runtime,
                                                        Engine::ContentLoader& loader) {
    std::vector<Engine::ContentProblem> problems = loader.CheckScenesAndTemplates(runtime);
    // Rules run only on scenes and templates without problems. With two broken templates, say, the
    // caller gets those problems and no rule has run.
    if (!problems.empty()) return problems;
    Engine::ContentReview review(runtime, loader);
    // The rules share one review and the loop does not stop at a problem, so a single pass reports
    // what all of them find.
    for (const Engine::ContentRule& rule : GameContentRules()) rule(review);
    return review.Problems();
}

}  // namespace Overhead
