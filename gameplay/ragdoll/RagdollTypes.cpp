/*
 * Registers the ragdoll component for content files and builds the rule that keeps each
 * character's ragdoll self-contained. The rule visits the controllers below each built root and
 * checks their two part arrays and the joints under them. Both checks ask whether the referenced
 * object lies at or below the controller's own object. A failure is reported and the loop goes on,
 * so one pass lists all bad entries.
 */
#include "gameplay/ragdoll/RagdollTypes.h"

#include <string>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/physics/Joint.h"

namespace GameAssets::Scripts {

namespace {

bool IsSelfOrDescendant(const Engine::SceneObject& object, const Engine::SceneObject& root) {
    // Compares object identity, not paths or names, so two characters built alike are still told
    // apart.
    for (const Engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

template <typename T>
void CheckParts(Engine::ContentReview& review, const RagdollController& controller, const std::string& field,
                const std::vector<Engine::Ref<T>>& parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        // Points at the single entry: the third collider gives /fields/colliders/2.
        const std::string member = "/fields/" + field + "/" + std::to_string(i);
        const T* part = parts[i].Get();
        // Tested first, because the ownership check dereferences the part. An empty array passes
        // without a problem.
        if (!part) {
            review.Problem(controller, member, "a ragdoll part must be set");
        } else if (!IsSelfOrDescendant(part->Owner(), controller.Owner())) {
            review.Problem(controller, member,
                           "'" + part->Owner().Path() + "' is not part of the character '" +
                               controller.Owner().Path() + "'");
        }
    }
}

// A joint of a part that hangs from nothing, or from another character, would let the part fly
// off or tie two characters together.
void CheckJoints(Engine::ContentReview& review, const RagdollController& controller) {
    // Joints are found through the hierarchy, not the part arrays, so a joint whose body is
    // missing from `rigidbodies` is checked as well.
    for (const Engine::Joint* joint : controller.Owner().GetComponentsInChildren<Engine::Joint>(true)) {
        const Engine::RigidBody* connected = joint->ConnectedBody.Get();
        if (!connected) {
            review.Problem(*joint, "/fields/ConnectedBody",
                           "a ragdoll joint must name the body it hangs from");
        } else if (!IsSelfOrDescendant(connected->Owner(), controller.Owner())) {
            review.Problem(*joint, "/fields/ConnectedBody",
                           "'" + connected->Owner().Path() + "' is not part of the character '" +
                               controller.Owner().Path() + "'");
        }
    }
}

}  // namespace

// Only Sleep and WakeUp, which take no arguments, are registered as operations; Topple is left to
// code.
void RegisterRagdollTypes(Engine::TypeRegistry& registry) {
    registry.Component<RagdollController>()
        .Field("rigidbodies", &RagdollController::rigidbodies)
        .Field("colliders", &RagdollController::colliders)
        .Field("animator", &RagdollController::animator)
        .Field("baseCollider", &RagdollController::baseCollider)
        .Operation("Sleep", &RagdollController::Sleep)
        .Operation("WakeUp", &RagdollController::WakeUp);
}

Engine::ContentRule RagdollArraysRule() {
    return [](Engine::ContentReview& review) {
        review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
            for (RagdollController* controller : root.GetComponentsInChildren<RagdollController>(true)) {
                CheckParts(review, *controller, "rigidbodies", controller->rigidbodies);
                CheckParts(review, *controller, "colliders", controller->colliders);
                CheckJoints(review, *controller);
            }
        });
    };
}

}  // namespace GameAssets::Scripts
