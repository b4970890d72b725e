#pragma once
// A body simulated by the physics world. Dynamic bodies are moved by the simulation, which writes
// their pose back into the object's transform after every step; writing that transform from code
// teleports the body. A dynamic body's pose belongs to physics: when its parent moves, the body
// stays where it is in the world (its local placement changes) and is never dragged along. Kinematic bodies
// follow their transform and push dynamic bodies out of the way without being pushed themselves. The body
// takes part while it is enabled and its object is active; its shape is made of the colliders that belong to
// it (see Collider.h).
//
// The body's centre of mass is the centre of its solid shapes (each weighed by its bounding
// volume), wherever its object's origin lies: it turns about that point, forces act through it,
// and continuous collision and the trigger sweep follow it. The object keeps its place relative
// to the shapes.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsProxy.h"

class btRigidBody;
class btTransform;
class btCompoundShape;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons; integrated over the next step
    Acceleration,    // metres per second squared whatever the mass; integrated over the next step
    Impulse,         // newton-seconds; changes the velocity at once, by impulse / mass
    VelocityChange,  // metres per second; changes the velocity at once whatever the mass
};

// Per-axis freezing, in world axes. A frozen axis neither moves nor turns under any force,
// contact or velocity set from code; writing the transform still places the body.
enum class RigidBodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class RigidBody : public Component {
public:
    OVERHEAD_TYPE("Engine.RigidBody")
    RigidBody();
    ~RigidBody() override;

    // Kilograms; throws std::invalid_argument unless positive and finite.
    float Mass() const { return mass; }
    void SetMass(float value);
    // Switching either way stops the body; a body that sleeps keeps sleeping.
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // Like air drag: each step divides the velocity by (1 + Drag × step); 0 = none.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    RigidBodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidBodyConstraints value);
    // On by default: a body that moves further than about half its smallest size in one step is
    // swept along its path, so it neither tunnels through thin walls nor skips thin triggers.
    bool ContinuousCollision() const { return continuous; }
    void SetContinuousCollision(bool value);

    // World space, metres per second and radians per second. Setting wakes the body.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& value);
    // Through the body's centre of mass; wakes the body. No effect on a kinematic body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until it is woken: by WakeUp, a force or velocity from
    // code, a teleport, or an awake body touching it. Sleep stops the body. A kinematic body
    // that sleeps without a collider costs nothing: it stays out of the simulation altogether
    // (no joint to it acts) until it is woken or gains a collider, and then starts where its
    // object stands.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The colliders that belong to the body now (solid and trigger), in the order they joined.
    const std::vector<Collider*>& AttachedColliders() const { return colliders; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactPairs;

    // Rebuilds the Bullet shape from the solid colliders; the body must be out of the Bullet world.
    void RebuildShape();
    // Applies the kinematic or dynamic flags, mass and activation; out of the Bullet world.
    void ApplyKind();
    void ApplyMassProperties();
    void ApplyFactors();
    // Between the object's pose and the Bullet body's, which sits at the centre of mass.
    btTransform BodyPose(const glm::vec3& position, const glm::quat& rotation) const;
    void ObjectPose(const btTransform& pose, glm::vec3& position, glm::quat& rotation) const;
    glm::vec3 CentreOfMassNow() const { return lastPosition + lastRotation * centreOfMass; }

    // What the world reads of every body at every step, the sleeping ones too, kept together.
    std::unique_ptr<btCompoundShape> compound;  // when the shape is not a single collider's
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;  // every collider that belongs to the body
    PhysicsProxy proxy;
    bool isKinematic = false;
    bool kinematicSleeping = false;  // Bullet never sleeps kinematic bodies; we remember the wish
    bool dormant = false;            // in the world, but out of Bullet's (see PhysicsWorld::Enlist)
    bool hasParent = false;          // as of PhysicsWorld::parentsJudgedStructure
    bool hasPendingAngularAcceleration = false;
    uint32_t lastWorldChanges = ~0u;  // the transform's WorldChanges() when last pulled or pushed
    glm::vec3 velocityBeforeStep{0.0f};

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool continuous = true;
    RigidBodyConstraints constraints = RigidBodyConstraints::None;

    std::vector<Collider*> childColliders;  // compound child index -> collider
    glm::vec3 centreOfMass{0.0f};           // in the object's frame (rotated, unscaled)

    // Membership in a world, kept by PhysicsWorld.
    PhysicsWorld* world = nullptr;
    int depth = 0;                 // hierarchy depth: parents are pulled first
    glm::vec3 lastPosition{0.0f};  // object pose last pulled or pushed
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lastLocalPosition{0.0f};  // the same, relative to the parent then
    glm::quat lastLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pendingAngularAcceleration{0.0f};
    float ccdThreshold = 0.0f;
};

}  // namespace Engine
