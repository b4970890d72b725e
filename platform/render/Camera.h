#pragma once
// A perspective camera. The main camera is the first enabled camera on an active object tagged
// "MainCamera". Screen coordinates are pixels of the given screen size with (0,0) at the bottom
// left, as in the reference layout; projection works the same with and without a window.

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Component.h"

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera final : public Component {
public:
    OVERHEAD_TYPE("Engine.Camera")
    static constexpr std::string_view MainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // nullptr when no camera qualifies. Cheap enough to ask every frame, also after the scenes'
    // structure changed.
    static Camera* Main();

    glm::vec4 BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;

    // Forces the width-to-height ratio of the projection, whatever the screen's: the picture is
    // stretched to fill the screen. Until then, and after ResetAspect, the screen's ratio is used.
    void SetAspect(float value) { forcedAspect = value; }
    void ResetAspect() { forcedAspect.reset(); }
    // The ratio the projection uses on a screen of `screenAspect`.
    float Aspect(float screenAspect) const { return forcedAspect.value_or(screenAspect); }

    glm::mat4 ViewMatrix() const;
    // The projection for a screen of `screenAspect` (a forced aspect takes its place).
    glm::mat4 ProjectionMatrix(float screenAspect) const;
    // x, y in pixels of `screenSize`; z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    Ray ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const;

private:
    std::optional<float> forcedAspect;
};

}  // namespace Engine
