#pragma once
// The physics world: a Bullet discrete dynamics world driven by the runtime's fixed physics step.
//
// Each step, in order:
//  1. transforms written by code are pushed: kinematic bodies and body-less colliders move to
//     where their objects stand (a moved body-less collider wakes the bodies it may touch), dynamic bodies
//     whose own transform was written are teleported, and dynamic bodies that only a parent's motion
//     displaced are put back where they were in the world; layer changes are applied;
//  2. one world step of exactly the runtime's step, no substeps (same scene, same input, same
//     results);
//  3. the poses of awake dynamic bodies are written back into their transforms, parents first,
//     and sleeping dynamic bodies that a parent carried off are put back;
//  4. the touching pairs are gathered (a pair touches when its contact manifold holds a point,
//     or when a fast body's swept path crossed a trigger), the pair set is replaced, and only then
//     begin / stay / end notifications are sent, in pair order (ContactPairs.h keeps the set).
// A collider that leaves the world (disabled, deactivated, destroyed) ends its pairs at once,
// while it still exists; a pair moved apart or onto layers that do not collide ends after the
// next step. Nothing ends while its scene is being unloaded.
//
// Stay notifications go only to pairs in which at least one side's body is awake: a pair of
// sleepers (or a sleeper on static ground) stays touching silently until one wakes or it ends.
// Nor are they sent, or their contact points copied, where no object to be told has a component
// whose type overrides that stay hook (see ComponentHooks in Component.h).
//
// Notifications go to every enabled component of the collider's object and, if different, of the
// object that owns its rigid body, each call contained so one failure does not stop the rest.
// Collision notifications need a dynamic body on one side; trigger notifications need any rigid
// body (dynamic or kinematic) on one side.
//
// Joints (Joint.h) are built into Bullet constraints before each step while they may act.
//
// One world at a time, on the main thread. Components find it through Current(); those enabled
// before it existed are picked up when it is made, and it lets go of all of them when destroyed.

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/LayerCollisionMatrix.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/physics/ContactPairs.h"
#include "platform/physics/PhysicsProxy.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace Engine {

class Collider;
class Joint;
class RigidBody;
class SceneObject;

struct RaycastHit {
    Ref<Engine::Collider> Collider;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

enum class TriggerHits { Ignore, Collide };

class PhysicsWorld final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Physics; }
    static constexpr uint32_t AllLayers = ~0u;

    // Joins the runtime's frame as a module; leaves it when destroyed.
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live world, or nullptr.
    static PhysicsWorld* Current();

    glm::vec3 Gravity() const { return gravity; }
    void SetGravity(const glm::vec3& value);

    const LayerCollisionMatrix& LayerMatrix() const { return matrix; }
    // Takes effect at once: pairs that may no longer touch end after the next step.
    void SetLayerMatrix(const LayerCollisionMatrix& value);
    void SetLayersCollide(int a, int b, bool collide);

    // The nearest collider along the ray on a layer of layerMask. `direction` need not be unit
    // length; a zero direction hits nothing. Sees transforms written since the last step.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = AllLayers,
                                      TriggerHits triggers = TriggerHits::Ignore);

    // Pushes transforms written by code to the simulation now (the step does it by itself).
    void SyncTransforms();

    // Number of touching pairs someone hears after the last step (diagnostics and tests).
    size_t TouchingPairCount() const;

    // The Bullet world underneath, for tools that measure Bullet itself against the game (the
    // frame benchmark steps copies of its objects). Only this class changes it.
    btDiscreteDynamicsWorld& NativeWorld() const;

    void OnPhysicsStep(float step) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class RigidBody;
    friend class Collider;
    friend class Joint;

    struct Bullet;

    // Component membership, called from their enable / disable hooks and setters.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    // notify: send the ends of its pairs (never while its scene unloads).
    void RemoveCollider(Collider& collider, bool notify);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void BodyKindChanged(RigidBody& body);
    void BodyShapeChanged(RigidBody& body);
    void ColliderChanged(Collider& collider);

    RigidBody* FindBody(const Collider& collider) const;
    void Attach(Collider& collider, RigidBody* body);
    void Detach(Collider& collider);
    void RemoveOwnObject(Collider& collider);
    void ReAdd(RigidBody& body);
    void ReAdd(Collider& collider);
    void ReAddAll();
    void PlaceBodyAtObject(RigidBody& body);
    // Whether the body takes no part in the Bullet world now (see Enlist).
    static bool Dormant(const RigidBody& body);
    // Puts the body into the Bullet world unless it is dormant, and takes it out again.
    void Enlist(RigidBody& body);
    void Delist(RigidBody& body);
    // The object's world and local pose, as physics last left it.
    static void RecordPose(RigidBody& body);
    // The same, with the world pose just read from the object's transform.
    static void RecordPose(RigidBody& body, const glm::vec3& position, const glm::quat& rotation);
    // Whether the object's world pose changed only because a parent moved (its local pose did not).
    static bool ParentMovedOnly(const RigidBody& body);
    // Puts a dynamic body's object back where physics left it in the world.
    static void KeepWorldPose(RigidBody& body);

    // Builds the constraints of joints that may act now and drops those that may not; rebuilds
    // those whose bodies changed shape.
    void SyncJoints();
    void DropConstraint(Joint& joint);
    void Push(bool beforeStep);
    // Brings a moved object's broadphase bounds up to date, or leaves it to the coming step.
    void RefreshBounds(btCollisionObject& object, bool beforeStep);
    void WakeTouched(Collider& collider);
    void Pull();
    void SweepPath(RigidBody& body);

    Runtime* runtime;
    std::unique_ptr<Bullet> bullet;
    LayerCollisionMatrix matrix;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<RigidBody*> bodies;  // in the world; sorted by depth before pulling
    bool bodiesSorted = true;
    // What tells pulling that a sleeping body cannot have been carried off by a parent: that it
    // has none (judged again when the scenes' structure, SceneObject::StructureVersion, changes),
    // or that neither this step's push nor its pull so far has written an object's pose.
    uint64_t parentsJudgedStructure = 0;
    bool posesWritten = false;
    std::vector<Collider*> colliders;   // in the world, attached or not
    std::vector<Collider*> ownObjects;  // colliders with their own Bullet object
    std::vector<Joint*> joints;         // enabled joints, acting or not
    // Counts every change that can alter whether a joint acts or how it is built: a body joining
    // or leaving, changing kind or shape, a joint joining or leaving. While it and the scenes'
    // structure stand still, a joint whose connected body is the one last judged is judged alike.
    uint64_t jointInputs = 0;
    uint64_t jointsJudgedInputs = ~0ull;
    uint64_t jointsJudgedStructure = 0;

    ContactPairs pairs;
    std::vector<ContactPairs::SweepHit> sweepHits;  // found while pulling, gathered after
};

}  // namespace Engine
