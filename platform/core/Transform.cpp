#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace Engine {

namespace {
const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kForward{0, 0, 1};
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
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
    return glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
           glm::scale(glm::mat4(1.0f), localScale);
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
