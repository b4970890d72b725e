#pragma once
// Small presentation components: world-space labels that face the way the camera looks, a road
// whose tiles are numbered as multipliers, and a camera whose aspect ratio is forced.

#include <cstdint>
#include <vector>

#include "framework/variables/Variables.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace GameAssets::Scripts {

// Marks a world-space label (a canvas) that CanvasRotation keeps parallel to the screen.
class CanvasRotate final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.CanvasRotate")
};

// Turns every marked label to look along the main camera's forward direction (world up as up)
// after all per-frame updates, so it stays readable; it is not turned towards the camera's
// position. Labels are gathered when the component is enabled, from the active objects of the
// loaded scenes: one marked later is not turned.
class CanvasRotation final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.CanvasRotation")

    void OnEnable() override;
    void OnLateUpdate() override;

    std::vector<Engine::Ref<CanvasRotate>> canvases;

private:
    // The facing last written, and what each label's transform counted (WorldChanges) just after:
    // while neither has moved since, writing it again would give the same rotation to the bit.
    glm::quat turnedTo{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<uint32_t> turnedAt;
};

// On the root of a road whose children are its tiles, in order: the label at each tile's first
// child's first child reads n − i followed by "X" (the first of n tiles "nX", the last "1X"),
// written again each time the road is enabled. A tile without that label is a set-up error.
class RoadText final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.RoadText")

    void OnEnable() override;
};

// Forces the camera's aspect ratio to the value of a shared variable, once, when created; later
// changes of the variable are not followed.
class CameraAspectSetter final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.CameraAspectSetter")

    void OnCreate() override { camera->SetAspect(aspect->Value()); }

    Engine::Ref<Tessel::FloatVariable> aspect;
    // The camera on this component's own object.
    Engine::Ref<Engine::Camera> camera;
};

}  // namespace GameAssets::Scripts
