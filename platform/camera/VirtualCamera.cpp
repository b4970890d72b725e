#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/core/SceneObject.h"

namespace Engine {

namespace {

// Share of the remaining way covered this frame: a first-order lag with time constant `damping`,
// so the result does not depend on how the time is cut into frames.
float Approach(float damping, float deltaTime) {
    return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-deltaTime / damping);
}

}  // namespace

void VirtualCamera::SetFollow(SceneObject* target) {
    Follow = target ? Ref<SceneObject>(*target) : Ref<SceneObject>();
    snap = true;
}

void VirtualCamera::SetLookAt(SceneObject* target) {
    LookAt = target ? Ref<SceneObject>(*target) : Ref<SceneObject>();
    snap = true;
}

CameraNoise* VirtualCamera::Noise() const { return GetComponent<CameraNoise>(); }

void VirtualCamera::UpdatePose(float deltaTime) {
    Transform& own = GetTransform();
    if (SceneObject* target = Follow.Get()) {
        const glm::vec3 goal = target->GetTransform().Position() + FollowOffset;
        glm::vec3 position = own.Position();
        for (int axis = 0; axis < 3; ++axis) {
            const float share = snap ? 1.0f : Approach(Damping[axis], deltaTime);
            position[axis] += (goal[axis] - position[axis]) * share;
        }
        own.SetPosition(position);
    }
    if (SceneObject* target = LookAt.Get()) {
        const glm::vec3 toTarget = target->GetTransform().Position() - own.Position();
        // Standing on the target leaves the aim as it was rather than turning to nowhere.
        if (glm::dot(toTarget, toTarget) > 1e-8f) own.SetRotation(LookRotation(toTarget));
    }
    snap = false;
    state = {own.Position(), own.Rotation(), FieldOfView};
    if (CameraNoise* noise = Noise(); noise && noise->Enabled()) state = noise->Apply(state, deltaTime);
}

void VirtualCamera::OnEnable() {
    snap = true;
    state = {GetTransform().Position(), GetTransform().Rotation(), FieldOfView};
    Runtime::Current().Service<CameraBrain>().Register(*this);
}

void VirtualCamera::OnDisable() {
    if (Runtime::Current().IsShuttingDown()) return;
    Runtime::Current().Service<CameraBrain>().Unregister(*this);
}

}  // namespace Engine
