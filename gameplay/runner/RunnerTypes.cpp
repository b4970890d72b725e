/*
 * Describes the stack runner to the content registry and checks the scenes that use it. The rule
 * goes through the build scenes by name, looks for runners on each object, and for each runner
 * tests its model reference and then what the scene as a whole offers: the domino pool and a
 * haptic manager. These are the things the runner asks for while collecting, so a gap shows up in
 * the content check instead of during play.
 */
#include "gameplay/runner/RunnerTypes.h"

#include <string>

#include "framework/FrameworkRules.h"
#include "gameplay/runner/StackController.h"
#include "services/feedback/HapticManager.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

void RegisterRunnerTypes(Engine::TypeRegistry& registry) {
    registry.Component<StackController>()
        .Field("playerModel", &StackController::playerModel)
        .Field("frontStackOffset", &StackController::frontStackOffset)
        .Field("backStackOffset", &StackController::backStackOffset)
        .Field("startStackCount", &StackController::startStackCount)
        .Field("maxXPos", &StackController::maxXPos)
        .Field("minXPos", &StackController::minXPos)
        .Field("forwardSpeed", &StackController::forwardSpeed)
        .Field("sensitivity", &StackController::sensitivity)
        .Field("waveFrequency", &StackController::waveFrequency)
        .Field("wavePunchScale", &StackController::wavePunchScale)
        .Operation("CollectFrontStack", &StackController::CollectFrontStack)
        .Operation("CollectBackStack", &StackController::CollectBackStack)
        .Operation("DisableControls", &StackController::DisableControls);
}

namespace {

// The first pool with the runner's name settles the answer: if it has no template the result is
// false, even when a later pool of the same name has one. The name comes from
// StackController::PoolName, the same constant the runner collects with.
bool OffersDominoPool(const Engine::Scene& scene) {
    for (const Engine::SceneObject* object : scene.AllObjects()) {
        for (const PoolManager* manager : object->GetComponents<PoolManager>()) {
            for (const Pool& pool : manager->pools) {
                if (pool.Name == StackController::PoolName) return pool.Template.IsSet();
            }
        }
    }
    return false;
}

bool OffersHaptics(const Engine::Scene& scene) {
    for (const Engine::SceneObject* object : scene.AllObjects()) {
        if (!object->GetComponents<HapticManager>().empty()) return true;
    }
    return false;
}

void RunnerScenesRule(Engine::ContentReview& review) {
    for (const std::string& name : review.Settings().BuildScenes) {
        const Engine::Scene* scene = review.BuiltScene(name);
        // A listed name that yields no built scene is passed over without a problem from this
        // rule.
        if (!scene) continue;
        for (const Engine::SceneObject* object : scene->AllObjects()) {
            for (const StackController* runner : object->GetComponents<StackController>()) {
                Tessel::RequireReference(review, *runner, "playerModel", runner->playerModel);
                // Reported per runner, so two runners in a scene without the pool give two
                // problems. A missing pool and a pool without a template share this message.
                if (!OffersDominoPool(*scene)) {
                    review.Problem(*runner, "", "the scene '" + name +
                                                    "' holds a stack runner but no pool \"Domino\" with a template");
                }
                if (!OffersHaptics(*scene)) {
                    review.Problem(*runner, "", "the scene '" + name + "' holds a stack runner but no HapticManager");
                }
            }
        }
    }
}

}  // namespace

std::vector<Engine::ContentRule> RunnerContentRules() { return {RunnerScenesRule}; }

}  // namespace GameAssets::Scripts
