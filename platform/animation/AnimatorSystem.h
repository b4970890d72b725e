#pragma once
// The runtime module that runs the animator pass, the last step of the frame's update phase:
// every enabled animator advances once, in the order the animators were enabled, so a headless
// run poses its characters the same way every time.
//
// A runtime has at most one system; it is a service of that runtime. The application installs it
// at start-up, after the tween runner and the navigation module, so that animators see where
// tweens and agents put their characters this frame. An animator that is enabled first installs it
// too (tests, tools); that must not happen from inside another module's callback, where adding a
// module would disturb the runtime's walk over its modules.

#include <cstddef>
#include <vector>

#include "platform/core/Runtime.h"

namespace Engine {

class Animator;

class AnimatorSystem final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Animators; }
    // Animators join when they are enabled and leave when they are disabled.
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t Count() const { return animators.size(); }

    // One animator's failure (a controller that does not validate, say) is recorded and the
    // others still advance.
    void OnUpdate(float deltaTime) override;

private:
    std::vector<Ref<Animator>> animators;  // in enable order
};

}  // namespace Engine
