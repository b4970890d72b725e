#pragma once
// A virtual camera: a pose the render camera can take. It does not render; the camera brain
// (CameraBrain.h) makes the render camera take the pose of the live virtual camera, which is the
// highest-priority one that is enabled on an active object (among equals, the one enabled last).
// Switching a virtual camera's scene object on or off is how a scene changes which one is live.
//
// Pose, worked out by the brain once per frame after late update:
// - Body: with a Follow target, the position is the target's world position plus FollowOffset
//   (world axes), eased towards per axis with Damping (seconds to cover about two thirds of the
//   way; 0 follows at once). Without one, the camera keeps its object's own position.
// - Aim: with a LookAt target, the camera looks at the target's world position (world up); without
//   one it keeps its object's own rotation.
// The pose is written to the camera's own transform, so scene code reads where it stands. The
// first pose after the camera is enabled, or after a target is set, is taken without damping, so a
// camera never sweeps in from where it was parked.
//
// An optional CameraNoise on the same object shakes the pose the render camera gets, not the
// camera's own transform.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Engine {

class CameraNoise;
class SceneObject;

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

class VirtualCamera final : public Component {
public:
    OVERHEAD_TYPE("Engine.VirtualCamera")

    int Priority = 10;
    Ref<SceneObject> Follow;
    Ref<SceneObject> LookAt;
    glm::vec3 FollowOffset{0.0f, 10.0f, -10.0f};
    glm::vec3 Damping{0.0f};
    float FieldOfView = 60.0f;  // vertical, degrees

    // Replacing a target takes the next pose without damping.
    void SetFollow(SceneObject* target);
    void SetLookAt(SceneObject* target);

    // The noise stage on this camera's object, or nullptr.
    CameraNoise* Noise() const;

    // The pose of the last brain pass, noise included; before the first pass, the object's own.
    const CameraPose& State() const { return state; }

    // Called by the brain once per frame while the camera is enabled. A target that is gone counts
    // as none.
    void UpdatePose(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose state;
    bool snap = true;
};

}  // namespace Engine
