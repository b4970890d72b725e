#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace Engine {

namespace {

float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

CameraPose Mix(const CameraPose& from, const CameraPose& to, float t) {
    return {glm::mix(from.position, to.position, t), Slerp(from.rotation, to.rotation, t),
            from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t};
}

}  // namespace

void CameraBrain::Register(VirtualCamera& camera) {
    const Ref<VirtualCamera> ref(camera);
    std::erase(cameras, ref);
    cameras.push_back(ref);
}

void CameraBrain::Unregister(VirtualCamera& camera) { std::erase(cameras, Ref<VirtualCamera>(camera)); }

VirtualCamera* CameraBrain::PickLive() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : cameras) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !camera->IsActiveAndEnabled() || camera->IsDestroyPending()) continue;
        // Later enables win ties: the camera switched on last takes over.
        if (!best || camera->Priority >= best->Priority) best = camera;
    }
    return best;
}

Camera* CameraBrain::RenderCamera() {
    // Looking the main camera up walks every object of every scene; the one found stays the main
    // camera for as long as it is enabled, on an active object, and keeps its tag.
    Camera* cached = render.Get();
    if (!cached || !cached->IsActiveAndEnabled() || !cached->Owner().CompareTag(Camera::MainCameraTag)) {
        cached = Camera::Main();
        render = cached ? Ref<Camera>(*cached) : Ref<Camera>();
    }
    return cached;
}

void CameraBrain::OnLateUpdate(float deltaTime) {
    std::erase_if(cameras, [](const Ref<VirtualCamera>& ref) { return !ref.IsAlive(); });
    Camera* render = RenderCamera();
    // Every enabled camera keeps its pose current, so one that goes live is already in place.
    for (size_t i = 0; i < cameras.size(); ++i) {
        VirtualCamera* camera = cameras[i].Get();
        if (camera && camera->IsActiveAndEnabled())
            Contain("virtual camera", [&] { camera->UpdatePose(deltaTime); });
    }

    VirtualCamera* next = PickLive();
    if (next != live.Get()) {
        // A change away from a camera that still exists blends from where the view is; the first
        // camera, or one that replaces a camera destroyed with its scene (a level reload), cuts.
        if (live.Get() && next && BlendTime > 0.0f) {
            blendFrom = output;
            blendElapsed = 0.0f;
            blendDuration = BlendTime;
        } else {
            blendElapsed = blendDuration = 0.0f;
        }
        live = next ? Ref<VirtualCamera>(*next) : Ref<VirtualCamera>();
        Trace& trace = Runtime::Current().Trace();
        if (trace.IsOn()) trace.Record("camera", {{"live", next ? next->Owner().Path() : ""}});
    }
    if (!next) {
        if (render)
            output = {render->GetTransform().Position(), render->GetTransform().Rotation(),
                      render->FieldOfView};
        return;
    }
    output = next->State();
    if (IsBlending()) {
        blendElapsed += deltaTime;
        // Frame times summed in floats fall a hair short of the duration; that last hair is done.
        if (blendElapsed > blendDuration - 1e-4f) blendElapsed = blendDuration;
        output = Mix(blendFrom, output, SmoothStep(blendElapsed / blendDuration));
    }
    if (!render) return;
    render->GetTransform().SetPosition(output.position);
    render->GetTransform().SetRotation(output.rotation);
    render->FieldOfView = output.fieldOfView;
}

}  // namespace Engine
