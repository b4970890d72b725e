#pragma once
// The level's finish: on OnFinishReached the character is put on midPoint and the finish
// throwable leaps LeapHeight above it; when the leap lands the main camera looks at and follows
// the throwable, the throw camera goes live and the throwable rides on the spine. On
// OnObjectThrowed (once) a leap still under way lands at once without the throw camera or the
// spine, the throw camera hands back to the main camera and the throwable flies along world +Z
// with 3 × ThrowPower² × Δt, spinning; the level is won on the first frame on which its speed has
// changed and is at most WinSpeed, unless it was lost first.
//
// The throw's strength never depends on the power meter, which is only its gate, and it grows
// with the frame time. Camera priorities and blends are scene data: the throw camera must
// outrank the main camera while its object is on.

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/streams/Observable.h"
#include "platform/tween/Tween.h"

namespace GameAssets::Scripts {

class FinishGameplay final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.FinishGameplay")

    static constexpr float LeapHeight = 3.0f;
    static constexpr float LeapDuration = 0.4f;
    static constexpr float WinSpeed = 2.0f;
    static constexpr float SpinTorque = 100.0f;

    // Replaced at level load by the camera tagged "MainVirtualCam".
    Engine::Ref<Engine::VirtualCamera> finishCamera;
    Engine::Ref<Engine::VirtualCamera> throwCamera;
    // Tagged "FinishThrowable"; kinematic until thrown.
    Engine::Ref<Engine::RigidBody> throwingObject;
    Engine::Ref<Engine::SceneObject> PlayerPos;
    Engine::Ref<Engine::SceneObject> playerSpine;
    Engine::Ref<Engine::SceneObject> midPoint;
    bool isFinished = false;
    bool checkSpeed = false;
    // Spelled as the designers spell it; not a content key, but kept for one name across the game.
    bool isThrowed = false;

    void OnEnable() override;

private:
    void OnLevelLoaded();
    void OnFinishReached();
    void ThrowObject();
    void WatchSpeed(float speed);
    void OnGameLost();

    Engine::Subscription winWatch;
    Engine::Tween leap;
};

}  // namespace GameAssets::Scripts
