#pragma once
// The camera brain: the runtime module that makes the render camera (Camera::Main()) take the pose
// of the live virtual camera each frame, after every component's late update, so the camera sees
// where this frame's gameplay, tweens and animators left its targets.
//
// When the live virtual camera changes, the render camera blends from the pose it had to the new
// camera's pose over BlendTime seconds (smooth in and out); a change during a blend starts the new
// blend from the pose of that moment. A camera that replaces one destroyed with its scene (a
// level reload) is taken at once. Without any live virtual camera the render camera keeps its
// own transform. Headless runs do the same maths.
//
// A runtime has at most one brain; it is a service of that runtime. The application installs it
// at start-up after the animator system; a virtual camera that is enabled first installs it too
// (tests, tools), which must not happen from inside another module's callback.

#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace Engine {

class CameraBrain final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Cameras; }
    float BlendTime = 1.0f;

    // Virtual cameras join when enabled and leave when disabled.
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);

    // The live virtual camera as of the last pass, or nullptr.
    VirtualCamera* Live() const { return live.Get(); }
    bool IsBlending() const { return blendElapsed < blendDuration; }
    // The pose the render camera took in the last pass.
    const CameraPose& Output() const { return output; }

    void OnLateUpdate(float deltaTime) override;

private:
    VirtualCamera* PickLive() const;
    Camera* RenderCamera();

    std::vector<Ref<VirtualCamera>> cameras;  // in enable order
    Ref<VirtualCamera> live;
    Ref<Camera> render;
    CameraPose output;
    CameraPose blendFrom;
    float blendElapsed = 0.0f;
    float blendDuration = 0.0f;
};

}  // namespace Engine
