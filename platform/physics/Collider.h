#pragma once
// Colliders: the shapes that take part in physics.
//
// A collider belongs to the nearest enabled RigidBody on its own object or up its parents; with
// none it is static. Solid colliders of a body become part of that body's shape, fixed relative to
// it as they stood when they joined; a trigger keeps its own collision object and follows its
// object's transform. The collider takes part while it is enabled and its object is active; its
// shape takes the object's world scale (per axis, rotations ignored) at that moment and again on
// every change of its own settings.
//
// Collision filtering uses the layer of the body's object for a body's solid colliders and the
// collider's own object's layer otherwise; queries (raycasts) use the collider's own layer.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsProxy.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;
class RigidBody;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Size() const { return Max - Min; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
    bool Contains(const glm::vec3& point) const {
        return glm::all(glm::greaterThanEqual(point, Min)) && glm::all(glm::lessThanEqual(point, Max));
    }
    bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(Min, other.Max)) && glm::all(glm::lessThanEqual(other.Min, Max));
    }
};

class Collider : public Component {
public:
    OVERHEAD_TYPE("Engine.Collider")
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger…) and never pushes anything.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // Offset of the shape in the object's local space. Sizes, radii, heights and the offset lie
    // within WorldLimits::MaxShapeExtent (sizes, radii and heights from 0); their setters throw
    // std::invalid_argument for anything else.
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);
    // Pairs combine by averaging. For a body with several solid colliders, its first one counts.
    float Friction() const { return friction; }
    void SetFriction(float value);
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);

    // The body this collider belongs to while it takes part in physics; nullptr when static or
    // not in a physics world.
    RigidBody* AttachedRigidBody() const { return body; }
    // The shape's bounding box where the object stands now.
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // The shape for the given world scale, in the object's local frame, centred at the origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Call after any change of a setting that CreateShape reads.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    btCollisionShape& Shape() const;
    // Where the shape stands in the world now, from the object's transform.
    void WorldPose(glm::vec3& position, glm::quat& rotation) const;

    glm::vec3 center{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;
    bool isTrigger = false;

    mutable std::unique_ptr<btCollisionShape> shape;  // built on first need and after changes
    mutable glm::vec3 shapeScale{1.0f};

    // Membership in a world, kept by PhysicsWorld.
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    bool attached = false;                      // has a presence in Bullet (own object or body part)
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    PhysicsProxy proxy;
    int registeredIndex = -1;      // slot in the world's collider list
    int ownObjectIndex = -1;       // slot in the world's own-object list
    glm::vec3 lastPosition{0.0f};  // object pose last pushed to the own object
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint32_t lastWorldChanges = ~0u;  // the transform's WorldChanges() then
};

class BoxCollider : public Collider {
public:
    OVERHEAD_TYPE("Engine.BoxCollider")
    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 size{1.0f};
};

class SphereCollider : public Collider {
public:
    OVERHEAD_TYPE("Engine.SphereCollider")
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float radius = 0.5f;
};

// Upright along the object's Y axis; Height is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    OVERHEAD_TYPE("Engine.CapsuleCollider")
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
};

}  // namespace Engine
