#pragma once
// Shakes the gameplay camera: Shake raises the amplitude gain of the virtual camera's noise stage
// to the tuned amount and sets it back to 0 after the tuned time. Every call starts its own
// wait; the first wait to end stills the camera, so a shake started during another ends with it.
// A shake does nothing while the camera's own object is switched off (another camera is in use),
// and a wait ends without stilling the camera when this component's object is switched off or
// destroyed; switching off only the component leaves the wait running.

#include "framework/singletons/MonoSingleton.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"

namespace GameAssets::Scripts {

class ScreenShake final : public VornFramework::MonoSingleton<ScreenShake> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.ScreenShake")

    // Fetches the noise stage of `virtualCamera`.
    void OnEnable() override;
    void Shake();

    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    Engine::Ref<Engine::CameraNoise> perlin;
};

}  // namespace GameAssets::Scripts
