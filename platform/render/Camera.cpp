#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace Engine {

namespace {

// Every camera that exists, in no particular order: there are few, far fewer than objects.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

bool IsMainCandidate(const Camera& camera) {
    return camera.Enabled() && camera.Owner().CompareTag(Camera::MainCameraTag);
}

}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() { std::erase(AllCameras(), this); }

// The answer is the first candidate in the loaded scenes' order, which a lookup across the scenes
// finds, but that lookup walks every object again after each change of the scenes' structure (an
// effect taken from a pool), and the main camera is asked for every frame. Among the few cameras
// there is most often one candidate, and then the order cannot matter; only for several, or for
// one in a scene still being built (which the lookup may not see), is the lookup asked.
Camera* Camera::Main() {
    Camera* candidate = nullptr;
    bool lookUp = false;
    for (Camera* camera : AllCameras()) {
        if (camera->IsDestroyPending() || !camera->Owner().ActiveInHierarchy() || !IsMainCandidate(*camera))
            continue;
        lookUp = candidate || !camera->Owner().GetScene().IsLive();
        if (lookUp) break;
        candidate = camera;
    }
    if (!lookUp) return candidate;
    return Runtime::Current().FindFirst<Camera>(false, IsMainCandidate);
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
