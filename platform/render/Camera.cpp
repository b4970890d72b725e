#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace Engine {

Camera* Camera::Main() {
    return Runtime::Current().FindFirst<Camera>(false, [](const Camera& camera) {
        return camera.Enabled() && camera.Owner().CompareTag(MainCameraTag);
    });
}

// Our world is left-handed (+X right, +Y up, +Z forward); OpenGL's view space is right-handed and
// looks down −Z. Mirroring Z maps one onto the other; it flips triangle winding, which the
// renderer accounts for.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    const glm::mat4 toGl = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return toGl * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float screenAspect) const {
    return glm::perspective(glm::radians(FieldOfView), Aspect(screenAspect), NearClip, FarClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const glm::vec4 clip =
        ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const float distance = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, distance};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const {
    const glm::vec2 ndc = screen / screenSize * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace Engine
