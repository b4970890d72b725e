#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

namespace {

PhysicsWorld* currentWorld = nullptr;

const PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

const PhysicsProxy* ProxyOf(const btBroadphaseProxy* proxy) {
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
        const PhysicsProxy* a = ProxyOf(p0);
        const PhysicsProxy* b = ProxyOf(p1);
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
        const PhysicsProxy* p = ProxyOf(proxy);
        if (!p || !p->hasShape) return false;
        return p->collider ? Accepts(*p->collider) : true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const PhysicsProxy* p = ProxyOf(result.m_collisionObject);
        Collider* c = p ? p->Resolve(result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
        if (!c || !Accepts(*c)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint32_t mask;
    bool triggers;
    Collider* hit = nullptr;
};

}  // namespace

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
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

// A touching pair. `first` has the lower id; the colliders are alive while the record is in
// `current` or `previous`, because a collider that leaves the world takes its pairs with it.
struct PhysicsWorld::PairRecord {
    // The key: the ids (slot, generation) of both colliders packed so that the pair order is the
    // order of the ids; the trigger flag rides in the lowest bit of the second.
    uint64_t firstKey = 0;
    uint64_t secondKey = 0;
    bool trigger = false;
    bool resting = false;  // neither side has an awake body: nothing about the contact changed
    // Whether firstPoint indexes `points`; until then the points are read from the manifold (they
    // are copied only for a pair someone is told of).
    bool stored = false;
    bool swapped = false;  // `first` is the manifold's second object
    Collider* first = nullptr;
    Collider* second = nullptr;
    const btPersistentManifold* manifold = nullptr;
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
};

struct PhysicsWorld::StoredPoint {
    glm::vec3 point;
    glm::vec3 normal;  // towards `first`
    float separation;
    float impulse;
};

enum class PhysicsWorld::Phase : uint8_t { Begin, Stay, End };

struct PhysicsWorld::PairEvent {
    Phase phase;
    PairRecord record;
};

struct PhysicsWorld::DeferredEnd {
    PairRecord record;
    Collider* removed;
    RigidBody* removedBody;
};

struct PhysicsWorld::SweepHit {
    Collider* mover;
    Collider* trigger;
    glm::vec3 point;
    glm::vec3 normal;  // towards the mover
};

namespace {

uint64_t PackId(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

template <typename Record>
bool KeyLess(const Record& a, const Record& b) {
    return a.firstKey != b.firstKey ? a.firstKey < b.firstKey : a.secondKey < b.secondKey;
}

template <typename Record>
bool SameKey(const Record& a, const Record& b) {
    return a.firstKey == b.firstKey && a.secondKey == b.secondKey;
}

// Along a fast body's path: every trigger its swept sphere crosses, and for a body Bullet does
// not sweep itself, the nearest solid it runs into head-on.
struct PathSweep final : btCollisionWorld::ConvexResultCallback {
    const PhysicsProxy* mover = nullptr;
    const LayerCollisionMatrix* matrix = nullptr;
    bool stopsAtSolids = false;
    btVector3 motion{0, 0, 0};
    btScalar solidFraction = 1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* other = ProxyOf(proxy);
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
        bullet->world.removeRigidBody(b->body.get());
        b->world = nullptr;
        b->colliders.clear();
        b->RebuildShape();
    }
    currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return currentWorld; }

size_t PhysicsWorld::TouchingPairCount() const { return current.size(); }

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
    rb.lastPosition = t.Position();
    rb.lastRotation = t.Rotation();
    rb.lastLocalPosition = t.LocalPosition();
    rb.lastLocalRotation = t.LocalRotation();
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
    rb.world = this;
    rb.depth = Depth(rb.Owner());
    rb.proxy.layer = rb.Owner().Layer();
    rb.colliders.clear();
    rb.RebuildShape();
    PlaceBodyAtObject(rb);
    bullet->world.addRigidBody(rb.body.get(), -1, -1);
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
    for (Joint* j : joints) {
        if (j->builtOwn == &rb || j->builtConnected == &rb) DropConstraint(*j);
    }
    bullet->world.removeRigidBody(rb.body.get());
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
    std::vector<PairRecord> ended;
    std::erase_if(current, [&](const PairRecord& r) {
        if (r.first != &c && r.second != &c) return false;
        ended.push_back(r);
        return true;
    });
    if (dispatching && !ended.empty()) pairsEndedDuringDispatch = true;
    Detach(c);
    const auto index = static_cast<size_t>(c.registeredIndex);
    colliders[index] = colliders.back();
    colliders[index]->registeredIndex = static_cast<int>(index);
    colliders.pop_back();
    c.registeredIndex = -1;
    c.world = nullptr;
    if (!notify) return;
    for (const PairRecord& r : ended) {
        if (dispatching) {
            const auto it = std::lower_bound(events.begin(), events.end(), r, [](const PairEvent& e, const PairRecord& key) {
                return KeyLess(e.record, key);
            });
            if (it != events.end() && SameKey(it->record, r)) {
                const auto index = static_cast<size_t>(it - events.begin());
                // A pair that began this step but whose begin nobody has heard yet ends unheard.
                if (index > dispatchCursor && it->phase == Phase::Begin) continue;
                if (index == dispatchCursor) {
                    deferredEnds.push_back({r, &c, body});
                    continue;
                }
            }
        }
        SendEnd(r, c, body);
    }
}

void PhysicsWorld::SendEnd(const PairRecord& r, Collider& removed, RigidBody* removedBody) {
    Collider& other = r.first == &removed ? *r.second : *r.first;
    Notify(Phase::End, r, removed, removedBody, other, other.body, r.first == &removed, false);
    Notify(Phase::End, r, other, other.body, removed, removedBody, r.first != &removed, false);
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
    const btTransform pose = ToBullet(c.lastPosition + c.lastRotation * (c.center * c.shapeScale), c.lastRotation);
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
    bullet->world.removeRigidBody(rb.body.get());
    rb.RebuildShape();
    bullet->world.addRigidBody(rb.body.get(), -1, -1);
}

void PhysicsWorld::AddJoint(Joint& j) {
    j.world = this;
    joints.push_back(&j);
    // The rest pose is the one the joint is first enabled in.
    const RigidBody* own = j.Owner().GetComponent<RigidBody>();
    const RigidBody* connected = j.ConnectedBody.Get();
    if (!j.hasRestFrames && own && connected) j.TakeRestFrames(*own, *connected);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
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
    for (Joint* j : joints) {
        if (j->ownBodyVersion != SceneObject::StructureVersion()) {
            j->ownBody = j->Owner().GetComponent<RigidBody>();
            j->ownBodyVersion = SceneObject::StructureVersion();
        }
        RigidBody* own = j->ownBody;
        RigidBody* connected = j->ConnectedBody.Get();
        const bool mayAct = own && connected && own != connected && own->world == this && connected->world == this &&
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
    bullet->world.removeRigidBody(rb.body.get());
    rb.ApplyKind();
    bullet->world.addRigidBody(rb.body.get(), -1, -1);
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
    bullet->world.removeRigidBody(rb.body.get());
    bullet->world.addRigidBody(rb.body.get(), -1, -1);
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
    Gather();
    Dispatch();
}

void PhysicsWorld::SyncTransforms() { Push(false); }

void PhysicsWorld::Push(bool beforeStep) {
    if (beforeStep) SyncJoints();
    for (RigidBody* rb : bodies) {
        const SceneObject& owner = rb->Owner();
        if (rb->proxy.layer != owner.Layer()) ReAdd(*rb);
        const Transform& t = owner.GetTransform();
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        btRigidBody& body = *rb->body;
        if (position != rb->lastPosition || rotation != rb->lastRotation) {
            if (!rb->isKinematic && ParentMovedOnly(*rb)) {
                KeepWorldPose(*rb);
            } else {
                // Kinematic bodies get their velocity from this motion; dynamic ones are teleported.
                const btTransform pose = rb->BodyPose(position, rotation);
                body.setWorldTransform(pose);
                if (!rb->isKinematic) {
                    body.setInterpolationWorldTransform(pose);
                    body.activate();
                }
                RefreshBounds(body, beforeStep);
                RecordPose(*rb);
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
            if (other && other->kind == BodyKind::Dynamic && !object->isActive() && ShouldPair(*mover, *other, *matrix)) {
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
    sweepHits.clear();
    for (RigidBody* rb : bodies) {
        if (rb->isKinematic) continue;
        btRigidBody& body = *rb->body;
        if (!body.isActive()) {
            // A sleeping body has not moved, but a parent written earlier in this pass may have
            // carried its object off.
            if (rb->Owner().Parent()) {
                const Transform& t = rb->Owner().GetTransform();
                if (t.Position() != rb->lastPosition || t.Rotation() != rb->lastRotation) KeepWorldPose(*rb);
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

void PhysicsWorld::AddRecord(Collider* c0, Collider* c1, const btPersistentManifold& manifold, int firstPoint,
                             int pointCount, bool resting) {
    const bool swapped = PackId(c1->Id()) < PackId(c0->Id());
    Collider* a = swapped ? c1 : c0;
    Collider* b = swapped ? c0 : c1;
    const bool trigger = a->isTrigger || b->isTrigger;
    const auto first = static_cast<uint32_t>(firstPoint);
    if (!current.empty()) {
        PairRecord& last = current.back();
        if (last.first == a && last.second == b && last.trigger == trigger && last.manifold == &manifold &&
            last.firstPoint + last.pointCount == first) {
            last.pointCount += static_cast<uint32_t>(pointCount);
            return;
        }
    }
    current.push_back({PackId(a->Id()), (PackId(b->Id()) << 1) | trigger, trigger, resting, false, swapped, a, b,
                       &manifold, first, static_cast<uint32_t>(pointCount)});
}

void PhysicsWorld::StorePoints(PairRecord& record) {
    if (record.stored) return;
    const auto start = static_cast<uint32_t>(points.size());
    for (uint32_t j = record.firstPoint; j < record.firstPoint + record.pointCount; ++j) {
        const btManifoldPoint& p = record.manifold->getContactPoint(static_cast<int>(j));
        // Bullet's normal points from the manifold's second object towards its first.
        const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
        points.push_back({(ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f,
                          record.swapped ? -normal : normal, p.getDistance(), p.getAppliedImpulse()});
    }
    record.firstPoint = start;
    record.stored = true;
}

void PhysicsWorld::Gather() {
    previous.swap(current);
    current.clear();
    points.clear();
    btCollisionDispatcher& dispatcher = bullet->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        const bool resting = !(p0->body && p0->body->body->isActive()) && !(p1->body && p1->body->body->isActive());
        if (p0->collider && p1->collider) {
            AddRecord(p0->collider, p1->collider, *m, 0, count, resting);
            continue;
        }
        // A compound body: each point names the child it touched.
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            Collider* c0 = p0->Resolve(point.m_index0);
            Collider* c1 = p1->Resolve(point.m_index1);
            if (c0 && c1) AddRecord(c0, c1, *m, j, 1, resting);
        }
    }
    for (const SweepHit& hit : sweepHits) {
        const bool swapped = PackId(hit.trigger->Id()) < PackId(hit.mover->Id());
        Collider* a = swapped ? hit.trigger : hit.mover;
        Collider* b = swapped ? hit.mover : hit.trigger;
        const auto start = static_cast<uint32_t>(points.size());
        points.push_back({hit.point, swapped ? -hit.normal : hit.normal, 0.0f, 0.0f});
        current.push_back({PackId(a->Id()), (PackId(b->Id()) << 1) | 1u, true, false, true, swapped, a, b, nullptr,
                           start, 1});
    }
    SortCurrent();
    // The same pair can come from several manifolds or a sweep; keep one record, its first points.
    size_t out = 0;
    for (size_t i = 0; i < current.size(); ++i) {
        if (out > 0 && SameKey(current[out - 1], current[i])) continue;
        current[out++] = current[i];
    }
    current.resize(out);
}

// Bullet keeps its manifolds in the same order from step to step while nothing changes, so the
// order that sorted the last step's records most likely sorts this step's too: try it, and sort
// afresh only when it fails.
void PhysicsWorld::SortCurrent() {
    auto keyLess = [&](uint32_t a, uint32_t b) { return KeyLess(current[a], current[b]); };
    bool sorted = sortOrder.size() == current.size();
    for (size_t i = 1; sorted && i < sortOrder.size(); ++i) sorted = !keyLess(sortOrder[i], sortOrder[i - 1]);
    if (!sorted) {
        sortOrder.resize(current.size());
        for (size_t i = 0; i < sortOrder.size(); ++i) sortOrder[i] = static_cast<uint32_t>(i);
        std::sort(sortOrder.begin(), sortOrder.end(), keyLess);
    }
    sortScratch.clear();
    for (const uint32_t i : sortOrder) sortScratch.push_back(current[i]);
    current.swap(sortScratch);
}

bool PhysicsWorld::HearsStay(const PairRecord& record) const {
    const uint8_t hook = record.trigger ? TriggerStayHook : CollisionStayHook;
    auto hears = [&](const Collider& c) {
        return (c.Owner().OverriddenHooks() & hook) || (c.body && (c.body->Owner().OverriddenHooks() & hook));
    };
    return hears(*record.first) || hears(*record.second);
}

bool PhysicsWorld::IsTouching(const PairRecord& record) const {
    return std::binary_search(current.begin(), current.end(), record, KeyLess<PairRecord>);
}

void PhysicsWorld::Dispatch() {
    events.clear();
    size_t p = 0;
    size_t c = 0;
    while (p < previous.size() || c < current.size()) {
        if (c == current.size() || (p < previous.size() && KeyLess(previous[p], current[c]))) {
            events.push_back({Phase::End, previous[p++]});
        } else if (p == previous.size() || KeyLess(current[c], previous[p])) {
            StorePoints(current[c]);
            events.push_back({Phase::Begin, current[c++]});
        } else {
            // A resting pair stays as it was; telling it so each step would cost every sleeper.
            if (!current[c].resting && HearsStay(current[c])) {
                StorePoints(current[c]);
                events.push_back({Phase::Stay, current[c]});
            }
            ++c;
            ++p;
        }
    }
    dispatching = true;
    pairsEndedDuringDispatch = false;
    for (dispatchCursor = 0; dispatchCursor < events.size(); ++dispatchCursor) {
        const PairRecord r = events[dispatchCursor].record;
        const Phase phase = events[dispatchCursor].phase;
        const bool touching = phase != Phase::End;
        // A collider that left during an earlier notification has already ended this pair.
        if (touching && pairsEndedDuringDispatch && !IsTouching(r)) continue;
        // Both sides hear the contact as it was gathered, even when the first side's handler turns
        // a collider off (which detaches it from its body).
        RigidBody* const firstBody = r.first->body;
        RigidBody* const secondBody = r.second->body;
        Notify(phase, r, *r.first, firstBody, *r.second, secondBody, true, touching);
        Notify(phase, r, *r.second, secondBody, *r.first, firstBody, false, touching);
        while (!deferredEnds.empty()) {
            const DeferredEnd end = deferredEnds.back();
            deferredEnds.pop_back();
            SendEnd(end.record, *end.removed, end.removedBody);
        }
    }
    dispatching = false;
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    // Contacts of an unloading scene end silently.
    std::erase_if(current, [&](const PairRecord& r) {
        return &r.first->Owner().GetScene() == &scene || &r.second->Owner().GetScene() == &scene;
    });
}

namespace {

template <typename Call>
void Deliver(SceneObject& object, const char* where, const Call& call) {
    if (object.GetScene().IsUnloading()) return;
    // Index walk: a hook may add components while we go.
    const auto& list = object.Components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component& component = *list[i];
        if (!component.IsActiveAndEnabled() || component.IsDestroyPending()) continue;
        Contain(where, [&] { call(component); });
    }
}

}  // namespace

void PhysicsWorld::Notify(Phase phase, const PairRecord& record, Collider& self, RigidBody* selfBody, Collider& other,
                          RigidBody* otherBody, bool selfIsFirst, bool withPoints) {
    SceneObject& object = self.Owner();
    SceneObject* bodyObject = selfBody && &selfBody->Owner() != &object ? &selfBody->Owner() : nullptr;
    if (record.trigger) {
        static constexpr const char* names[] = {"OnTriggerBegin", "OnTriggerStay", "OnTriggerEnd"};
        const char* where = names[static_cast<int>(phase)];
        auto call = [&](Component& c) {
            switch (phase) {
                case Phase::Begin: c.OnTriggerBegin(other); break;
                case Phase::Stay: c.OnTriggerStay(other); break;
                case Phase::End: c.OnTriggerEnd(other); break;
            }
        };
        Deliver(object, where, call);
        if (bodyObject) Deliver(*bodyObject, where, call);
        return;
    }
    Collision collision;
    collision.ThisCollider = &self;
    collision.OtherCollider = &other;
    collision.OtherRigidBody = otherBody;
    collision.OtherObject = otherBody ? &otherBody->Owner() : &other.Owner();
    auto velocityOf = [&](const RigidBody* body) {
        if (!body) return glm::vec3(0.0f);
        return withPoints && !body->isKinematic ? body->velocityBeforeStep : body->Velocity();
    };
    collision.RelativeVelocity = velocityOf(selfBody) - velocityOf(otherBody);
    if (withPoints) {
        collision.ContactCount = static_cast<int>(std::min<uint32_t>(record.pointCount, Collision::MaxContacts));
        for (int i = 0; i < collision.ContactCount; ++i) {
            const StoredPoint& s = points[record.firstPoint + static_cast<uint32_t>(i)];
            const glm::vec3 normal = selfIsFirst ? s.normal : -s.normal;
            collision.Contacts[static_cast<size_t>(i)] = {s.point, normal, s.separation};
            collision.Impulse += normal * s.impulse;
        }
    }
    static constexpr const char* names[] = {"OnCollisionBegin", "OnCollisionStay", "OnCollisionEnd"};
    const char* where = names[static_cast<int>(phase)];
    auto call = [&](Component& c) {
        switch (phase) {
            case Phase::Begin: c.OnCollisionBegin(collision); break;
            case Phase::Stay: c.OnCollisionStay(collision); break;
            case Phase::End: c.OnCollisionEnd(collision); break;
        }
    };
    Deliver(object, where, call);
    if (bodyObject) Deliver(*bodyObject, where, call);
}

// --- queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, TriggerHits triggers) {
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
