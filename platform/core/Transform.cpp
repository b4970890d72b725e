#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace Engine {

namespace {
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kForward{0, 0, 1};

// The cosine and sine of a half angle. A zero half angle, the axis most bones of most poses do not
// turn about, is answered without the library's call with what the library answers: 1 and the
// zero itself, its sign kept.
struct HalfTurn {
    explicit HalfTurn(float half)
        : c(half == 0.0f ? 1.0f : std::cos(half)), s(half == 0.0f ? half : std::sin(half)) {}
    float c;
    float s;
};
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    // The turn about Y times the turn about X times the turn about Z, multiplied out: animators
    // ask for one a bone a frame. Only the products of the axes' zero parts are left out, so each
    // part is the one of the full product wherever it is not zero.
    const glm::vec3 half = glm::radians(degrees) * 0.5f;
    const HalfTurn x(half.x);
    const HalfTurn y(half.y);
    const HalfTurn z(half.z);
    const float cx = x.c;
    const float sx = x.s;
    const float cy = y.c;
    const float sy = y.s;
    const float cz = z.c;
    const float sz = z.s;
    const glm::quat yx(cy * cx, cy * sx, sy * cx, -(sy * sx));
    return {yx.w * cz - yx.z * sz, yx.x * cz + yx.y * sz, yx.y * cz - yx.x * sz, yx.w * sz + yx.z * cz};
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z: read X from the rotated forward's height, then Y and Z around it.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    }
    return degrees;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.999f ? kUp : kForward, z);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float fraction) {
    return glm::normalize(glm::slerp(from, to, std::clamp(fraction, 0.0f, 1.0f)));
}

glm::mat4 Transform::LocalMatrix() const {
    // Translation times rotation times scale, multiplied out: each part is the one of the full
    // product wherever it is not zero.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    return {glm::vec4(r[0] * localScale.x, 0.0f), glm::vec4(r[1] * localScale.y, 0.0f),
            glm::vec4(r[2] * localScale.z, 0.0f), glm::vec4(localPosition, 1.0f)};
}

const Transform::World& Transform::Current() const {
    if (!stale) return world;
    if (const SceneObject* parent = owner.Parent()) {
        const Transform& up = parent->GetTransform();
        const glm::mat4& upMatrix = up.Matrix();
        world.position = glm::vec3(upMatrix * glm::vec4(localPosition, 1.0f));
        world.rotation = glm::normalize(up.world.rotation * localRotation);
    } else {
        world.position = localPosition;
        world.rotation = localRotation;
    }
    stale = false;
    matrixStale = true;
    return world;
}

const glm::mat4& Transform::Matrix() const {
    Current();
    if (matrixStale) {
        const SceneObject* parent = owner.Parent();
        world.localToWorld = parent ? parent->GetTransform().Matrix() * LocalMatrix() : LocalMatrix();
        matrixStale = false;
    }
    return world.localToWorld;
}

void Transform::Moved() {
    // A stale transform's descendants went stale, and counted the change, when it did; none has
    // been read since, or reading it would have made this one fresh again.
    ++worldChanges;
    if (stale) return;
    stale = true;
    for (SceneObject* child : owner.Children()) child->GetTransform().Moved();
}

glm::mat4 Transform::LocalToWorld() const { return Matrix(); }

glm::vec3 Transform::Position() const { return owner.Parent() ? Current().position : localPosition; }

glm::quat Transform::Rotation() const { return owner.Parent() ? Current().rotation : localRotation; }

void Transform::SetPosition(const glm::vec3& world) {
    const SceneObject* parent = owner.Parent();
    localPosition = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
    Moved();
}

void Transform::SetRotation(const glm::quat& world) {
    const SceneObject* parent = owner.Parent();
    localRotation = glm::normalize(parent ? glm::inverse(parent->GetTransform().Rotation()) * world : world);
    Moved();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace Engine
