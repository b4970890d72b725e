/*
 * Wraps one Bullet rigid body and keeps it in step with the settings stored beside it, such as
 * mass, kind, damping and constraints. RebuildShape derives the shape and centre of mass from the
 * attached solid colliders, then calls ApplyMassProperties, which ends in ApplyFactors. Bullet
 * places a body by its centre of mass and the object by its own origin, so poses cross between the
 * two through BodyPose and ObjectPose.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// Bullet damps by v *= (1 - d)^dt; this gives the drag of "divide by (1 + drag × step) per step".
float BulletDamping(float drag) {
    // Solving (1 - d)^step = 1 / (1 + drag × step) for d gives the formula. With a step of 0.02
    // and drag 1, d = 1 - (1 / 1.02)^50, about 0.63, and one step then scales the speed by 1 /
    // 1.02.
    if (drag <= 0.0f) return 0.0f;
    const float step = Runtime::PhysicsStep;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step), 0.0f, 1.0f);
}

void CheckFinite(const glm::vec3& v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw std::invalid_argument(std::string(what) + " must be finite");
    }
}

}  // namespace

// Starts dynamic and without a shape; the proxy is filled in first because ApplyMassProperties
// reads hasShape to choose the inertia.
RigidBody::RigidBody() {
    proxy.body = this;
    proxy.kind = BodyKind::Dynamic;
    proxy.hasShape = false;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &EmptyShape(), btVector3(0, 0, 0));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&proxy);
    body->setDamping(BulletDamping(drag), BulletDamping(angularDrag));
    ApplyMassProperties();
}

RigidBody::~RigidBody() {
    if (world) world->RemoveBody(*this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world) world->RemoveBody(*this);
}

void RigidBody::SetMass(float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        throw std::invalid_argument("The mass of '" + Owner().Name() + "' must be positive");
    }
    mass = value;
    ApplyMassProperties();
}

void RigidBody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    // Read before isKinematic flips, since IsSleeping answers from a different source for each
    // kind; ApplyKind uses the saved state when the body turns dynamic again.
    if (value) kinematicSleeping = IsSleeping();
    isKinematic = value;
    if (world) {
        world->BodyKindChanged(*this);
    } else {
        ApplyKind();
    }
}

void RigidBody::SetUseGravity(bool value) {
    useGravity = value;
    int flags = body->getFlags();
    // The flag keeps the Bullet world from giving the body its own gravity when the body is added
    // or the world's gravity changes; setGravity covers the time until then.
    body->setFlags(value ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    body->setGravity(value ? ToBullet(world ? world->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f))
                           : btVector3(0, 0, 0));
}

void RigidBody::SetDrag(float value) {
    drag = std::max(0.0f, value);
    body->setDamping(BulletDamping(drag), BulletDamping(angularDrag));
}

void RigidBody::SetAngularDrag(float value) {
    angularDrag = std::max(0.0f, value);
    body->setDamping(BulletDamping(drag), BulletDamping(angularDrag));
}

void RigidBody::SetConstraints(RigidBodyConstraints value) {
    constraints = value;
    ApplyFactors();
}

void RigidBody::SetContinuousCollision(bool value) {
    continuous = value;
    // A threshold of 0 turns Bullet's swept test off, which is also the outcome for a body without
    // solid shapes. The swept sphere is kept thinner than the threshold: 0.2 gives a radius of
    // 0.16.
    body->setCcdMotionThreshold(continuous ? ccdThreshold : 0.0f);
    body->setCcdSweptSphereRadius(continuous ? 0.8f * ccdThreshold : 0.0f);
}

glm::vec3 RigidBody::Velocity() const { return ToGlm(body->getLinearVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& value) {
    CheckFinite(value, "Velocity");
    if (isKinematic) return;  // a kinematic body's velocity comes from its motion
    body->setLinearVelocity(ToBullet(value) * body->getLinearFactor());
    body->activate();
}

glm::vec3 RigidBody::AngularVelocity() const { return ToGlm(body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const glm::vec3& value) {
    CheckFinite(value, "Angular velocity");
    if (isKinematic) return;
    body->setAngularVelocity(ToBullet(value) * body->getAngularFactor());
    body->activate();
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    CheckFinite(force, "Force");
    if (isKinematic) return;
    const btVector3 f = ToBullet(force);
    // With mass 2 and a vector of length 10 on free axes, Force accelerates by 5 and Acceleration
    // by 10, both gathered until the step; Impulse changes the velocity by 5 and VelocityChange by
    // 10, both at once.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    CheckFinite(torque, "Torque");
    if (isKinematic) return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Applied as a velocity change of acceleration × step when the next step starts.
            pendingAngularAcceleration += torque;
            hasPendingAngularAcceleration = true;
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate();
}

// Speeds, gathered forces and the pending angular acceleration are cleared so that nothing left
// over moves the body on waking. A kinematic body only notes the flag, as its Bullet state must
// stay DISABLE_DEACTIVATION (see ApplyKind).
void RigidBody::Sleep() {
    if (isKinematic) {
        kinematicSleeping = true;
        return;
    }
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    pendingAngularAcceleration = glm::vec3(0.0f);
    hasPendingAngularAcceleration = false;
    body->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (isKinematic) {
        kinematicSleeping = false;
        return;
    }
    body->activate(true);
}

bool RigidBody::IsSleeping() const {
    return isKinematic ? kinematicSleeping : body->getActivationState() == ISLAND_SLEEPING;
}

// --- Bullet state --------------------------------------------------------------------------------

void RigidBody::ApplyMassProperties() {
    if (isKinematic) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic one must stay in the moving set so
        // that it gets a velocity from its motion.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (proxy.hasShape) {
            body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        } else {
            // A solid sphere's inertia is 2/5 × m × r²; with r = 0.5 that is 0.1 × m, so mass 2
            // gives 0.2 on each axis. Zero inertia would make Bullet ignore torques.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a half-metre ball
        }
        body->setMassProps(mass, inertia);
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body->updateInertiaTensor();
    ApplyFactors();
}

void RigidBody::ApplyFactors() {
    auto factor = [&](RigidBodyConstraints x, RigidBodyConstraints y, RigidBodyConstraints z) {
        return btVector3(HasFlag(constraints, x) ? 0.0f : 1.0f, HasFlag(constraints, y) ? 0.0f : 1.0f,
                         HasFlag(constraints, z) ? 0.0f : 1.0f);
    };
    const btVector3 linear =
        factor(RigidBodyConstraints::FreezePositionX, RigidBodyConstraints::FreezePositionY,
               RigidBodyConstraints::FreezePositionZ);
    const btVector3 angular =
        factor(RigidBodyConstraints::FreezeRotationX, RigidBodyConstraints::FreezeRotationY,
               RigidBodyConstraints::FreezeRotationZ);
    body->setLinearFactor(linear);
    body->setAngularFactor(angular);
    // Freezing an axis in mid-motion also removes the speed already on it, since the factor only
    // scales later changes. A kinematic body is left alone because its velocity comes from its
    // motion.
    if (!isKinematic) {
        body->setLinearVelocity(body->getLinearVelocity() * linear);
        body->setAngularVelocity(body->getAngularVelocity() * angular);
    }
}

void RigidBody::ApplyKind() {
    proxy.kind = isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    ApplyMassProperties();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    if (isKinematic) {
        // Bullet skips sleeping bodies when it works out kinematic velocities, so a kinematic body
        // is kept awake and its sleep lives in kinematicSleeping alone.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(kinematicSleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
        body->setDeactivationTime(0.0f);
        kinematicSleeping = false;
        SetUseGravity(useGravity);
    }
}

void RigidBody::RebuildShape() {
    // The object stays where it is while the centre of mass moves under it.
    glm::vec3 objectPosition;
    glm::quat objectRotation;
    // Taken with the old centre of mass, so it has to come before centreOfMass changes; the end of
    // the method places the body again with the new one.
    ObjectPose(body->getWorldTransform(), objectPosition, objectRotation);

    childColliders.clear();
    for (Collider* c : colliders) {
        if (!c->IsTrigger()) childColliders.push_back(c);
    }
    std::unique_ptr<btCompoundShape> newCompound;
    btCollisionShape* shape = &EmptyShape();
    proxy.collider = nullptr;
    proxy.hasShape = !childColliders.empty();
    // Points into the storage of childColliders, so it has to be set after the vector is filled
    // and again whenever that changes. The order matches the child indices of the compound built
    // below.
    proxy.children = childColliders.data();
    proxy.childCount = static_cast<int>(childColliders.size());
    centreOfMass = glm::vec3(0.0f);
    if (!childColliders.empty()) {
        // Each shape's pose in the object's frame, and their centre weighed by bounding volume.
        const Transform& t = Owner().GetTransform();
        const btTransform inverseObject = ToBullet(t.Position(), t.Rotation()).inverse();
        std::vector<btTransform> poses;
        btVector3 weighted(0, 0, 0);
        btScalar total = 0;
        for (Collider* c : childColliders) {
            glm::vec3 position;
            glm::quat rotation;
            c->WorldPose(position, rotation);
            const btTransform& pose = poses.emplace_back(inverseObject * ToBullet(position, rotation));
            btVector3 min;
            btVector3 max;
            c->Shape().getAabb(pose, min, max);
            const btVector3 size = max - min;
            // The floor keeps flat shapes from adding up to a total of 0 to divide by. Volumes of
            // 1 at x = 0 and 3 at x = 4 put the centre at x = 3, so the compound's children land
            // at -3 and +1.
            const btScalar volume = std::max(size.x() * size.y() * size.z(), btScalar(1e-9));
            weighted += (min + max) * 0.5f * volume;
            total += volume;
        }
        const btVector3 centre = weighted / total;
        centreOfMass = ToGlm(centre);
        const btTransform shift(btQuaternion::getIdentity(), -centre);
        const btQuaternion& turn = poses[0].getRotation();
        const bool straight = std::abs(turn.getW()) >= 1.0f - 1e-7f;
        if (childColliders.size() == 1 && straight) {
            // One unturned shape is the body's shape itself; only its centre is offset.
            shape = &childColliders[0]->Shape();
            proxy.collider = childColliders[0];
            // The shape is not shifted here, so the body's origin must be the shape's own origin,
            // even where the middle of its bounds lies elsewhere.
            centreOfMass = ToGlm(poses[0].getOrigin());
        } else {
            newCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(childColliders.size()));
            for (size_t i = 0; i < childColliders.size(); ++i) {
                newCompound->addChildShape(shift * poses[i], &childColliders[i]->Shape());
            }
            shape = newCompound.get();
        }
    }
    // The body gets its new shape before the assignment below releases the old compound, so it is
    // not left pointing at a destroyed one. ApplyMassProperties follows because it calculates
    // inertia from the shape now set.
    body->setCollisionShape(shape);
    compound = std::move(newCompound);

    if (!childColliders.empty()) {
        body->setFriction(childColliders[0]->Friction());
        body->setRestitution(childColliders[0]->Bounciness());
    }
    ApplyMassProperties();

    ccdThreshold = 0.0f;
    if (proxy.hasShape) {
        btVector3 min;
        btVector3 max;
        shape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        // Half the thinnest side of the bounds: 1 × 2 × 0.4 gives 0.2. SetContinuousCollision is
        // then called with the unchanged setting just to hand Bullet the new size.
        ccdThreshold = std::min({half.x(), half.y(), half.z()});
    }
    SetContinuousCollision(continuous);

    const btTransform pose = BodyPose(objectPosition, objectRotation);
    body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses, so
    // setting both keeps a moved centre from counting as motion.
    body->setInterpolationWorldTransform(pose);
}

btTransform RigidBody::BodyPose(const glm::vec3& position, const glm::quat& rotation) const {
    // A body without solid shapes has its centre at its origin, +0 in each axis (see RebuildShape),
    // which any rotation leaves +0: adding it is all that is left, and it is what the
    // following ragdoll parts, moved every frame, need.
    if (!proxy.hasShape) return ToBullet(position + glm::vec3(0.0f), rotation);
    return ToBullet(position + rotation * centreOfMass, rotation);
}

// The inverse of BodyPose. With centre (0, 1, 0) and a quarter turn about z, the turned centre is
// (-1, 0, 0): an object at (1, 0, 0) has its body at (0, 0, 0), and subtracting the turned centre
// gives (1, 0, 0) back.
void RigidBody::ObjectPose(const btTransform& pose, glm::vec3& position, glm::quat& rotation) const {
    rotation = ToGlm(pose.getRotation());
    position = ToGlm(pose.getOrigin()) - rotation * centreOfMass;
}

}  // namespace Engine
