#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

namespace {

PhysicsWorld* currentWorld = nullptr;

const PhysicsProxy* OwnerProxy(const btBroadphaseProxy* proxy) {
    return ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Friction and bounciness of a pair are the averages of the two sides'.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Refuses, in the broadphase, every pair that ShouldPair refuses; Bullet then never builds a
// manifold for it.
struct PairFilter final : btOverlapFilterCallback {
    const LayerCollisionMatrix* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsProxy* a = OwnerProxy(p0);
        const PhysicsProxy* b = OwnerProxy(p1);
        return a && b && ShouldPair(*a, *b, *matrix);
    }
};

// Nearest hit on an accepted collider; compound bodies are resolved child by child.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}

    bool Accepts(const Collider& c) const {
        return ((mask >> c.Owner().Layer()) & 1u) && (triggers || !c.IsTrigger());
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* p = OwnerProxy(proxy);
        if (!p || !p->hasShape) return false;
        return p->collider ? Accepts(*p->collider) : true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const PhysicsProxy* p = ProxyOf(result.m_collisionObject);
        Collider* c =
            p ? p->Resolve(result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
        if (!c || !Accepts(*c)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint32_t mask;
    bool triggers;
    Collider* hit = nullptr;
};

}  // namespace

const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b, const LayerCollisionMatrix& matrix) {
    if (!a.hasShape || !b.hasShape) return false;
    if (a.body && a.body == b.body) return false;
    if (!((matrix.MaskOf(a.layer) >> b.layer) & 1u)) return false;
    if (a.trigger || b.trigger) return a.kind != BodyKind::Static || b.kind != BodyKind::Static;
    return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

// --- internal types ------------------------------------------------------------------------------

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    ContactDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

namespace {

// Along a fast body's path: every trigger its swept sphere crosses, and for a body Bullet does
// not sweep itself, the nearest solid it runs into head-on.
struct PathSweep final : btCollisionWorld::ConvexResultCallback {
    const PhysicsProxy* mover = nullptr;
    const LayerCollisionMatrix* matrix = nullptr;
    bool stopsAtSolids = false;
    btVector3 motion{0, 0, 0};
    btScalar solidFraction = 1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* other = OwnerProxy(proxy);
        if (!other || !ShouldPair(*mover, *other, *matrix)) return false;
        return other->trigger ? other->collider != nullptr : stopsAtSolids;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        (void)normalInWorldSpace;  // the world asks for world-space normals
        const PhysicsProxy* other = ProxyOf(result.m_hitCollisionObject);
        if (other->trigger) {
            hits.push_back({other->collider, result.m_hitFraction, ToGlm(result.m_hitPointLocal),
                            ToGlm(result.m_hitNormalLocal)});
        } else if (result.m_hitNormalLocal.dot(motion) < 0 && result.m_hitFraction < solidFraction) {
            // Only a solid met head-on stops the body; one it already touches or leaves does not.
            solidFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }
    struct Hit {
        Collider* trigger;
        btScalar fraction;
        glm::vec3 point;
        glm::vec3 normal;
    };
    std::vector<Hit> hits;
};

}  // namespace

// --- construction --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime(&runtime) {
    if (currentWorld) throw std::logic_error("Only one physics world may exist at a time");
    bullet = std::make_unique<Bullet>();
    bullet->filter.matrix = &matrix;
    bullet->world.getPairCache()->setOverlapFilterCallback(&bullet->filter);
    bullet->world.setGravity(ToBullet(gravity));
    // Static colliders are kept asleep and their bounds refreshed only when they move.
    bullet->world.setForceUpdateAllAabbs(false);
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    currentWorld = this;
    runtime.AddModule(*this);

    // Components enabled before the world existed join now, bodies first so colliders find them.
    std::vector<Collider*> waiting;
    std::vector<Joint*> waitingJoints;
    for (Scene* scene : runtime.LoadedScenes()) {
        if (scene->IsUnloading()) continue;
        for (SceneObject* object : scene->AllObjects()) {
            for (const auto& component : object->Components()) {
                if (!component->IsActiveAndEnabled()) continue;
                if (auto* body = dynamic_cast<RigidBody*>(component.get())) AddBody(*body);
                if (auto* collider = dynamic_cast<Collider*>(component.get())) waiting.push_back(collider);
                if (auto* joint = dynamic_cast<Joint*>(component.get())) waitingJoints.push_back(joint);
            }
        }
    }
    for (Collider* collider : waiting) AddCollider(*collider);
    for (Joint* joint : waitingJoints) AddJoint(*joint);
}

PhysicsWorld::~PhysicsWorld() {
    if (Runtime::Exists() && &Runtime::Current() == runtime) runtime->RemoveModule(*this);
    for (Joint* j : joints) {
        DropConstraint(*j);
        j->world = nullptr;
    }
    for (Collider* c : colliders) {
        if (c->ownObjectIndex >= 0) bullet->world.removeCollisionObject(c->object.get());
        c->world = nullptr;
        c->body = nullptr;
        c->attached = false;
        c->registeredIndex = -1;
        c->ownObjectIndex = -1;
    }
    for (RigidBody* b : bodies) {
        Delist(*b);
        b->world = nullptr;
        b->colliders.clear();
        b->RebuildShape();
    }
    currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return currentWorld; }

size_t PhysicsWorld::TouchingPairCount() const { return pairs.Count(); }

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    gravity = value;
    bullet->world.setGravity(ToBullet(value));
}

void PhysicsWorld::SetLayerMatrix(const LayerCollisionMatrix& value) {
    matrix = value;
    ReAddAll();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    matrix.SetCollides(a, b, collide);
    ReAddAll();
}

// --- membership ----------------------------------------------------------------------------------

RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body && body->world == this) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::PlaceBodyAtObject(RigidBody& rb) {
    RecordPose(rb);
    const btTransform pose = rb.BodyPose(rb.lastPosition, rb.lastRotation);
    rb.body->setWorldTransform(pose);
    rb.body->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::RecordPose(RigidBody& rb) {
    const Transform& t = rb.Owner().GetTransform();
    RecordPose(rb, t.Position(), t.Rotation());
}

void PhysicsWorld::RecordPose(RigidBody& rb, const glm::vec3& position, const glm::quat& rotation) {
    const Transform& t = rb.Owner().GetTransform();
    rb.lastPosition = position;
    rb.lastRotation = rotation;
    rb.lastLocalPosition = t.LocalPosition();
    rb.lastLocalRotation = t.LocalRotation();
    rb.lastWorldChanges = t.WorldChanges();
}

bool PhysicsWorld::ParentMovedOnly(const RigidBody& rb) {
    const Transform& t = rb.Owner().GetTransform();
    return t.LocalPosition() == rb.lastLocalPosition && t.LocalRotation() == rb.lastLocalRotation;
}

void PhysicsWorld::KeepWorldPose(RigidBody& rb) {
    Transform& t = rb.Owner().GetTransform();
    t.SetRotation(rb.lastRotation);
    t.SetPosition(rb.lastPosition);
    RecordPose(rb);
}

void PhysicsWorld::AddBody(RigidBody& rb) {
    ++jointInputs;
    rb.world = this;
    rb.depth = Depth(rb.Owner());
    rb.proxy.layer = rb.Owner().Layer();
    rb.colliders.clear();
    rb.RebuildShape();
    PlaceBodyAtObject(rb);
    Enlist(rb);
    bodies.push_back(&rb);
    bodiesSorted = false;
    // Colliders below that have no nearer body now belong to this one.
    for (Collider* c : rb.Owner().GetComponentsInChildren<Collider>(false)) {
        if (c->world != this || !c->attached || c->body == &rb || FindBody(*c) != &rb) continue;
        Detach(*c);
        Attach(*c, &rb);
    }
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
    ++jointInputs;
    for (Joint* j : joints) {
        if (j->builtOwn == &rb || j->builtConnected == &rb) DropConstraint(*j);
    }
    Delist(rb);
    std::erase(bodies, &rb);
    std::vector<Collider*> members = std::move(rb.colliders);
    rb.colliders.clear();
    for (Collider* c : members) {
        if (c->ownObjectIndex >= 0) RemoveOwnObject(*c);
        c->body = nullptr;
        c->attached = false;
    }
    rb.RebuildShape();
    rb.world = nullptr;
    for (Collider* c : members) {
        // A collider that is about to leave as well is not worth re-homing.
        const SceneObject& o = c->Owner();
        if (c->IsDestroyPending() || !o.ActiveInHierarchy() || o.GetScene().IsUnloading()) continue;
        Attach(*c, FindBody(*c));
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.world = this;
    c.registeredIndex = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    Attach(c, FindBody(c));
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    RigidBody* body = c.body;
    notify = notify && !c.Owner().GetScene().IsUnloading();
    // The pair set loses the collider's pairs before anyone hears of it.
    const std::vector<ContactPairs::Record> ended = pairs.Drop(c);
    Detach(c);
    const auto index = static_cast<size_t>(c.registeredIndex);
    colliders[index] = colliders.back();
    colliders[index]->registeredIndex = static_cast<int>(index);
    colliders.pop_back();
    c.registeredIndex = -1;
    c.world = nullptr;
    if (notify) pairs.SendEnds(ended, c, body);
}

void PhysicsWorld::Attach(Collider& c, RigidBody* body) {
    btCollisionShape& shape = c.Shape();  // built (for the current scale) before it is shared
    c.body = body;
    c.attached = true;
    if (body) body->colliders.push_back(&c);
    if (body && !c.isTrigger) {
        BodyShapeChanged(*body);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.proxy);
    }
    c.object->setCollisionShape(&shape);
    c.proxy.body = body;
    c.proxy.layer = c.Owner().Layer();
    c.proxy.kind = body ? body->proxy.kind : BodyKind::Static;
    c.proxy.trigger = c.isTrigger;
    c.proxy.hasShape = true;
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    c.object->setFriction(c.friction);
    c.object->setRestitution(c.bounciness);
    const Transform& t = c.Owner().GetTransform();
    c.lastPosition = t.Position();
    c.lastRotation = t.Rotation();
    c.lastWorldChanges = t.WorldChanges();
    const btTransform pose =
        ToBullet(c.lastPosition + c.lastRotation * (c.center * c.shapeScale), c.lastRotation);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    // Static colliders sleep: Bullet then neither refreshes their bounds nor pairs them with other
    // sleepers. Colliders riding on a body stay awake so that they meet static ones.
    c.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    bullet->world.addCollisionObject(c.object.get(), -1, -1);
    c.ownObjectIndex = static_cast<int>(ownObjects.size());
    ownObjects.push_back(&c);
}

void PhysicsWorld::Detach(Collider& c) {
    if (!c.attached) return;
    const bool bodyPart = c.body && c.ownObjectIndex < 0;
    if (c.ownObjectIndex >= 0) RemoveOwnObject(c);
    if (RigidBody* body = c.body) {
        std::erase(body->colliders, &c);
        if (bodyPart) BodyShapeChanged(*body);
    }
    c.body = nullptr;
    c.attached = false;
}

void PhysicsWorld::RemoveOwnObject(Collider& c) {
    bullet->world.removeCollisionObject(c.object.get());
    const auto index = static_cast<size_t>(c.ownObjectIndex);
    ownObjects[index] = ownObjects.back();
    ownObjects[index]->ownObjectIndex = static_cast<int>(index);
    ownObjects.pop_back();
    c.ownObjectIndex = -1;
}

void PhysicsWorld::BodyShapeChanged(RigidBody& rb) {
    ++jointInputs;
    Delist(rb);
    rb.RebuildShape();
    Enlist(rb);
}

void PhysicsWorld::AddJoint(Joint& j) {
    ++jointInputs;
    j.world = this;
    joints.push_back(&j);
    // The rest pose is the one the joint is first enabled in.
    const RigidBody* own = j.Owner().GetComponent<RigidBody>();
    const RigidBody* connected = j.ConnectedBody.Get();
    if (!j.hasRestFrames && own && connected) j.TakeRestFrames(*own, *connected);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    ++jointInputs;
    DropConstraint(j);
    std::erase(joints, &j);
    j.world = nullptr;
}

void PhysicsWorld::DropConstraint(Joint& j) {
    if (!j.constraint) return;
    bullet->world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.builtOwn = nullptr;
    j.builtConnected = nullptr;
}

void PhysicsWorld::SyncJoints() {
    // A body that goes away leaves the world first, so a connected body that died since is
    // counted in jointInputs unless it was out of the world, when the joint could not act anyway.
    const bool unchanged =
        jointsJudgedInputs == jointInputs && jointsJudgedStructure == SceneObject::StructureVersion();
    jointsJudgedInputs = jointInputs;
    jointsJudgedStructure = SceneObject::StructureVersion();
    for (Joint* j : joints) {
        if (unchanged && j->ConnectedBody.Id() == j->judgedConnected) continue;
        j->judgedConnected = j->ConnectedBody.Id();
        if (j->ownBodyVersion != SceneObject::StructureVersion()) {
            j->ownBody = j->Owner().GetComponent<RigidBody>();
            j->ownBodyVersion = SceneObject::StructureVersion();
        }
        RigidBody* own = j->ownBody;
        RigidBody* connected = j->ConnectedBody.Get();
        const bool mayAct = own && connected && own != connected && own->world == this &&
                            connected->world == this && !own->dormant && !connected->dormant &&
                            (!own->isKinematic || !connected->isKinematic);
        if (!mayAct) {
            DropConstraint(*j);
            continue;
        }
        if (j->constraint && j->builtOwn == own && j->builtConnected == connected &&
            j->builtOwnCentre == own->centreOfMass && j->builtConnectedCentre == connected->centreOfMass) {
            continue;
        }
        DropConstraint(*j);
        if (!j->hasRestFrames) j->TakeRestFrames(*own, *connected);
        // Bullet's frames are in body space, whose origin is the centre of mass.
        const btTransform ownFrame = ToBullet(j->ownFramePosition - own->centreOfMass, j->ownFrameRotation);
        const btTransform connectedFrame =
            ToBullet(j->connectedFramePosition - connected->centreOfMass, j->connectedFrameRotation);
        j->constraint = j->CreateConstraint(*own->body, *connected->body, ownFrame, connectedFrame);
        bullet->world.addConstraint(j->constraint.get(), true);
        j->builtOwn = own;
        j->builtConnected = connected;
        j->builtOwnCentre = own->centreOfMass;
        j->builtConnectedCentre = connected->centreOfMass;
    }
}

void PhysicsWorld::BodyKindChanged(RigidBody& rb) {
    ++jointInputs;
    Delist(rb);
    rb.ApplyKind();
    Enlist(rb);
    for (Collider* c : rb.colliders) {
        if (c->ownObjectIndex < 0) continue;
        c->proxy.kind = rb.proxy.kind;
        ReAdd(*c);
    }
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    RigidBody* body = c.body;
    const bool wasAttached = c.attached;
    Detach(c);
    c.shape.reset();
    if (wasAttached) Attach(c, body);
}

// Re-adding drops the object's broadphase pairs and lets the filter judge afresh: the way to
// apply a new layer, kind or matrix.
void PhysicsWorld::ReAdd(RigidBody& rb) {
    rb.proxy.layer = rb.Owner().Layer();
    Delist(rb);
    Enlist(rb);
}

// Bullet steps a kinematic body every step whatever it holds, moving it with its object, bounding
// it and pairing it; one that sleeps with no collider (a living character's ragdoll part) could
// touch and push nothing, so it is left out until it wakes or gains a collider.
bool PhysicsWorld::Dormant(const RigidBody& rb) {
    return rb.isKinematic && rb.kinematicSleeping && rb.colliders.empty();
}

void PhysicsWorld::Enlist(RigidBody& rb) {
    if (Dormant(rb)) {
        rb.dormant = true;
        return;
    }
    // Nothing followed the object while it was out.
    if (rb.dormant) PlaceBodyAtObject(rb);
    rb.dormant = false;
    bullet->world.addRigidBody(rb.body.get(), -1, -1);
}

void PhysicsWorld::Delist(RigidBody& rb) {
    if (!rb.dormant) bullet->world.removeRigidBody(rb.body.get());
}

void PhysicsWorld::ReAdd(Collider& c) {
    c.proxy.layer = c.Owner().Layer();
    bullet->world.removeCollisionObject(c.object.get());
    bullet->world.addCollisionObject(c.object.get(), -1, -1);
}

void PhysicsWorld::ReAddAll() {
    for (RigidBody* rb : bodies) ReAdd(*rb);
    for (Collider* c : ownObjects) ReAdd(*c);
}

// --- the step ------------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float step) {
    Push(true);
    bullet->world.stepSimulation(step, 0, step);
    Pull();
    pairs.Gather(bullet->dispatcher, sweepHits);
    pairs.Dispatch();
}

void PhysicsWorld::SyncTransforms() { Push(false); }

btDiscreteDynamicsWorld& PhysicsWorld::NativeWorld() const { return bullet->world; }

void PhysicsWorld::Push(bool beforeStep) {
    if (beforeStep) {
        SyncJoints();
        posesWritten = false;
    }
    for (RigidBody* rb : bodies) {
        if (Dormant(*rb) != rb->dormant) {
            // Sleep and wake-up of a kinematic body only set its flag; the change is taken here.
            ++jointInputs;
            Delist(*rb);
            Enlist(*rb);
        }
        if (rb->dormant) continue;
        const SceneObject& owner = rb->Owner();
        if (rb->proxy.layer != owner.Layer()) ReAdd(*rb);
        const Transform& t = owner.GetTransform();
        btRigidBody& body = *rb->body;
        if (t.WorldChanges() != rb->lastWorldChanges) {
            const glm::vec3 position = t.Position();
            const glm::quat rotation = t.Rotation();
            if (position == rb->lastPosition && rotation == rb->lastRotation) {
                rb->lastWorldChanges = t.WorldChanges();
            } else if (!rb->isKinematic && ParentMovedOnly(*rb)) {
                KeepWorldPose(*rb);
                posesWritten = true;
            } else {
                // Kinematic bodies get their velocity from this motion; dynamic ones are teleported.
                const btTransform pose = rb->BodyPose(position, rotation);
                body.setWorldTransform(pose);
                if (!rb->isKinematic) {
                    body.setInterpolationWorldTransform(pose);
                    body.activate();
                }
                RefreshBounds(body, beforeStep);
                RecordPose(*rb, position, rotation);
            }
        }
        if (!beforeStep || rb->isKinematic) continue;
        rb->velocityBeforeStep = ToGlm(body.getLinearVelocity());
        if (rb->hasPendingAngularAcceleration) {
            const btVector3 change = ToBullet(rb->pendingAngularAcceleration * Runtime::PhysicsStep);
            body.setAngularVelocity(body.getAngularVelocity() + change * body.getAngularFactor());
            rb->pendingAngularAcceleration = glm::vec3(0.0f);
            rb->hasPendingAngularAcceleration = false;
        }
    }
    for (Collider* c : ownObjects) {
        const SceneObject& owner = c->Owner();
        if (c->proxy.layer != owner.Layer()) ReAdd(*c);
        const Transform& t = owner.GetTransform();
        if (t.WorldChanges() == c->lastWorldChanges) continue;
        c->lastWorldChanges = t.WorldChanges();
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        if (position == c->lastPosition && rotation == c->lastRotation) continue;
        c->lastPosition = position;
        c->lastRotation = rotation;
        const btTransform pose = ToBullet(position + rotation * (c->center * c->shapeScale), rotation);
        c->object->setWorldTransform(pose);
        c->object->setInterpolationWorldTransform(pose);
        RefreshBounds(*c->object, beforeStep);
        if (!c->body) WakeTouched(*c);
    }
}

// The step itself refreshes the bounds of every awake object before it looks for pairs; doing it
// here as well would pay twice for each kinematic part that follows an animated bone.
void PhysicsWorld::RefreshBounds(btCollisionObject& object, bool beforeStep) {
    if (!beforeStep || !object.isActive()) bullet->world.updateSingleAabb(&object);
}

// A body-less collider sleeps like the static geometry it usually is, and Bullet never pairs two
// sleepers, so one moved onto a sleeping body would go unnoticed: wake the bodies it may touch.
void PhysicsWorld::WakeTouched(Collider& c) {
    struct Waker final : btBroadphaseAabbCallback {
        const PhysicsProxy* mover = nullptr;
        const LayerCollisionMatrix* matrix = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const PhysicsProxy* other = ProxyOf(object);
            if (other && other->kind == BodyKind::Dynamic && !object->isActive() &&
                ShouldPair(*mover, *other, *matrix)) {
                object->activate();
            }
            return true;
        }
    };
    Waker waker;
    waker.mover = &c.proxy;
    waker.matrix = &matrix;
    btVector3 min;
    btVector3 max;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), min, max);
    bullet->broadphase.aabbTest(min, max, waker);
}

void PhysicsWorld::Pull() {
    if (!bodiesSorted) {
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const RigidBody* a, const RigidBody* b) { return a->depth < b->depth; });
        bodiesSorted = true;
    }
    if (parentsJudgedStructure != SceneObject::StructureVersion()) {
        for (RigidBody* rb : bodies) rb->hasParent = rb->Owner().Parent() != nullptr;
        parentsJudgedStructure = SceneObject::StructureVersion();
    }
    sweepHits.clear();
    for (RigidBody* rb : bodies) {
        if (rb->isKinematic) continue;
        btRigidBody& body = *rb->body;
        if (!body.isActive()) {
            // A sleeping body has not moved, but a parent written earlier in this pass may have
            // carried its object off.
            if (!rb->hasParent || !posesWritten) continue;
            const Transform& t = rb->Owner().GetTransform();
            if (t.WorldChanges() != rb->lastWorldChanges &&
                (t.Position() != rb->lastPosition || t.Rotation() != rb->lastRotation)) {
                KeepWorldPose(*rb);
            }
            continue;
        }
        if (rb->continuous && rb->ccdThreshold > 0.0f && !rb->childColliders.empty()) {
            const glm::vec3 motion = ToGlm(body.getWorldTransform().getOrigin()) - rb->CentreOfMassNow();
            if (glm::dot(motion, motion) > rb->ccdThreshold * rb->ccdThreshold) SweepPath(*rb);
        }
        const btTransform& pose = body.getWorldTransform();
        glm::vec3 position;
        glm::quat rotation;
        rb->ObjectPose(pose, position, rotation);
        Transform& t = rb->Owner().GetTransform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        posesWritten = true;
        // Read back rather than keep what was written: the next push compares like with like.
        RecordPose(*rb);
    }
}

// Bullet's continuous collision stops fast convex bodies at solid walls but ignores triggers and
// compound bodies, so a fast body could skip a thin trigger between two steps, and a compound one
// a thin wall; sweep its centre's path for both. A compound body that would pass a wall is held
// where it meets it, as Bullet holds a convex one, and the next step's contact stops it.
void PhysicsWorld::SweepPath(RigidBody& rb) {
    btRigidBody& body = *rb.body;
    btTransform pose = body.getWorldTransform();
    const btVector3 from = ToBullet(rb.CentreOfMassNow());
    btSphereShape sphere(0.8f * rb.ccdThreshold);
    PathSweep sweep;
    sweep.mover = &rb.proxy;
    sweep.matrix = &matrix;
    sweep.stopsAtSolids = !body.getCollisionShape()->isConvex();
    sweep.motion = pose.getOrigin() - from;
    bullet->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), pose.getOrigin()), sweep);
    if (sweep.solidFraction < 1) {
        pose.setOrigin(from + sweep.motion * sweep.solidFraction);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    for (const auto& hit : sweep.hits) {
        if (hit.fraction <= sweep.solidFraction) {
            sweepHits.push_back({rb.childColliders[0], hit.trigger, hit.point, hit.normal});
        }
    }
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    // Contacts of an unloading scene end silently.
    pairs.DropScene(scene);
}

// --- queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask, TriggerHits triggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    SyncTransforms();
    bullet->world.updateAabbs();  // bodies moved by the last step
    // Bullet needs finite rays; a million metres is as good as infinite here.
    const float distance = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * distance);
    RayCallback ray(from, to, layerMask, triggers == TriggerHits::Collide);
    bullet->world.rayTest(from, to, ray);
    if (!ray.hasHit() || !ray.hit) return std::nullopt;
    return RaycastHit{ray.hit, ToGlm(ray.m_hitPointWorld), glm::normalize(ToGlm(ray.m_hitNormalWorld)),
                      ray.m_closestHitFraction * distance};
}

}  // namespace Engine
