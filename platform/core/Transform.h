#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
//
// Conventions: +X right, +Y up, +Z forward; Euler angles in degrees, applied about Z, then X,
// then Y. World values are derived from the parent chain: a child always sees where its parent is
// now. They are kept from one read to the next and worked out again only after this transform or
// one of its ancestors changed (a local value written, a new parent), each from its parent's kept
// values with the same arithmetic as a fresh walk of the chain, so they are the same to the bit.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class SceneObject;

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
// The rotation that turns +Z to `forward` and keeps +Y as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Spherical interpolation; the fraction is clamped to 0…1.
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float fraction);

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}

    SceneObject& Owner() const { return owner; }

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& value) {
        localPosition = value;
        Moved();
    }
    void SetLocalRotation(const glm::quat& value) {
        localRotation = glm::normalize(value);
        Moved();
    }
    void SetLocalScale(const glm::vec3& value) {
        localScale = value;
        Moved();
    }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Goes up whenever Position or Rotation may have changed: a local value written, a new
    // parent, or the same for an ancestor. While it stands still the world pose is the same to the
    // bit, so a reader that keeps it with the pose need not read the pose again to compare.
    uint32_t WorldChanges() const { return worldChanges; }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

private:
    friend class SceneObject;

    struct World {
        glm::mat4 localToWorld{1.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The world position and rotation, worked out again first if they are stale.
    const World& Current() const;
    // The world matrix, worked out only when asked for: objects read for their pose alone (bodies
    // following animated bones) never need theirs unless a child of theirs is read. It is the
    // parent's matrix times the local one, as a fresh walk of the chain gives, to the bit.
    const glm::mat4& Matrix() const;
    // Marks this transform's world values and those of its whole subtree stale. A stale transform's
    // descendants are all stale, so the walk stops at one that already is.
    void Moved();

    SceneObject& owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable World world;
    mutable bool stale = true;
    mutable bool matrixStale = true;  // world.localToWorld lags the pose in world
    uint32_t worldChanges = 0;
};

}  // namespace Engine
