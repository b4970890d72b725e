/*
 * Makes the stack runner's component types known to content files and checks the build scenes that
 * use them. RegisterRunnerTypes ties content names to members, while RunnerScenesRule walks the
 * scenes and reports what a runner or a course piece lacks. The pool and the haptics are looked up
 * scene-wide, because StackController reaches them through their managers and has no field that
 * could name them.
 */
#include "gameplay/runner/RunnerTypes.h"

#include <string>

#include "framework/FrameworkRules.h"
#include "gameplay/runner/RunnerCourse.h"
#include "gameplay/runner/StackController.h"
#include "platform/physics/Collider.h"
#include "services/feedback/HapticManager.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

// The strings are the names content files use, so renaming a member is harmless as long as its
// string stays, while changing a string breaks the content that uses it.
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
    registry.Component<RunnerObstacle>().Field("runner", &RunnerObstacle::runner);
    registry.Component<RunnerGate>().Field("runner", &RunnerGate::runner).Field("count", &RunnerGate::count);
    registry.Component<RunnerFinish>()
        .Field("runner", &RunnerFinish::runner)
        .Field("coinsPerItem", &RunnerFinish::coinsPerItem)
        .Field("countInterval", &RunnerFinish::countInterval)
        .Field("onCounted", &RunnerFinish::onCounted);
}

namespace {

// The first pool with the right name decides: if its template is unset the answer is false, even
// if another pool of that name follows.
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

// A course piece names its runner and lies where its collider's box does.
template <typename Piece>
void CheckCoursePieces(Engine::ContentReview& review, const Engine::SceneObject& object) {
    // Works for any piece type with a `runner` field. The collider is looked up on the object but
    // reported per piece, so an object with two pieces and no collider gives two problems.
    for (const Piece* piece : object.GetComponents<Piece>()) {
        Tessel::RequireReference(review, *piece, "runner", piece->runner);
        if (!object.GetComponent<Engine::Collider>()) {
            review.Problem(*piece, "",
                           "a runner's course piece needs a collider on its object: the collider's box is "
                           "where it lies");
        }
    }
}

void RunnerScenesRule(Engine::ContentReview& review) {
    for (const std::string& name : review.Settings().BuildScenes) {
        const Engine::Scene* scene = review.BuiltScene(name);
        // A build scene that yields no content is skipped here without a problem of its own.
        if (!scene) continue;
        for (const Engine::SceneObject* object : scene->AllObjects()) {
            CheckCoursePieces<RunnerObstacle>(review, *object);
            CheckCoursePieces<RunnerGate>(review, *object);
            CheckCoursePieces<RunnerFinish>(review, *object);
            for (const StackController* runner : object->GetComponents<StackController>()) {
                Tessel::RequireReference(review, *runner, "playerModel", runner->playerModel);
                // Asked once per runner, so a scene without a runner needs neither pool nor
                // haptics, even if it holds course pieces.
                if (!OffersDominoPool(*scene)) {
                    review.Problem(*runner, "",
                                   "the scene '" + name +
                                       "' holds a stack runner but no pool \"Domino\" with a template");
                }
                // Collect requires the HapticManager before it touches the row, so the starting
                // items need one as well.
                if (!OffersHaptics(*scene)) {
                    review.Problem(*runner, "",
                                   "the scene '" + name + "' holds a stack runner but no HapticManager");
                }
            }
        }
    }
}

}  // namespace

// One rule covers all scenes; further runner checks can join this list as separate functions.
std::vector<Engine::ContentRule> RunnerContentRules() { return {RunnerScenesRule}; }

}  // namespace GameAssets::Scripts
