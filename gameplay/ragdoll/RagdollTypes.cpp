#include "gameplay/ragdoll/RagdollTypes.h"

#include <string>

#include "gameplay/ragdoll/RagdollController.h"

namespace GameAssets::Scripts {

namespace {

bool IsSelfOrDescendant(const Engine::SceneObject& object, const Engine::SceneObject& root) {
    for (const Engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

template <typename T>
void CheckParts(Engine::ContentReview& review, const RagdollController& controller, const std::string& field,
                const std::vector<Engine::Ref<T>>& parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string member = "/fields/" + field + "/" + std::to_string(i);
        const T* part = parts[i].Get();
        if (!part) {
            review.Problem(controller, member, "a ragdoll part must be set");
        } else if (!IsSelfOrDescendant(part->Owner(), controller.Owner())) {
            review.Problem(controller, member,
                           "'" + part->Owner().Path() + "' is not part of the character '" +
                               controller.Owner().Path() + "'");
        }
    }
}

}  // namespace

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
            }
        });
    };
}

}  // namespace GameAssets::Scripts
