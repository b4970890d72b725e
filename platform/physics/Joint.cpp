/*
 * Gives joints their geometry: Anchor and Axis become one world-space frame, stored relative to
 * each of the two objects, from which each joint kind builds its Bullet constraint. Enabling
 * registers the joint with the current physics world, which takes the rest frames once both bodies
 * are known, shifts them to the centres of mass and calls CreateConstraint. A set `world` means
 * the joint is registered and must be removed.
 */
#include "platform/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

namespace {

// The rotation that turns +X onto `axis` (any rotation for a zero axis is as good as none).
glm::quat XOnto(const glm::vec3& axis) {
    const float length = glm::length(axis);
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const btVector3 to = ToBullet(axis / length);
    const btVector3 from(1, 0, 0);
    // Near-opposite vectors have almost no cross product to give a turning axis, so one is fixed:
    // (1,0,0) becomes (-1,0,0).
    if (from.dot(to) < -0.9999f) return glm::quat(0.0f, 0.0f, 1.0f, 0.0f);  // half a turn about Y
    return ToGlm(shortestArcQuat(from, to));
}

}  // namespace

Joint::Joint() = default;

Joint::~Joint() {
    // The world holds a plain pointer to the joint; RemoveJoint clears `world`, so a joint already
    // disabled skips this.
    if (world) world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    // Without a world nothing is lost: its constructor adds the joints already enabled.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(*this);
}

void Joint::OnDisable() {
    if (world) world->RemoveJoint(*this);
}

void Joint::TakeRestFrames(const RigidBody& own, const RigidBody& connected) {
    const Transform& a = own.Owner().GetTransform();
    const Transform& b = connected.Owner().GetTransform();
    const glm::vec3 pivot = a.TransformPoint(Anchor);
    const glm::quat frame = a.Rotation() * XOnto(Axis);
    ownFrameRotation = glm::inverse(a.Rotation()) * frame;
    // Only rotation is undone, so offsets stay in world units. With unrotated objects at heights 2
    // and 1 and a zero Anchor, the own offset is 0 and the connected one (0,1,0).
    ownFramePosition = glm::inverse(a.Rotation()) * (pivot - a.Position());
    connectedFrameRotation = glm::inverse(b.Rotation()) * frame;
    connectedFramePosition = glm::inverse(b.Rotation()) * (pivot - b.Position());
    hasRestFrames = true;
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                    const btTransform& ownFrame,
                                                                    const btTransform& connectedFrame) const {
    auto joint = std::make_unique<btConeTwistConstraint>(own, connected, ownFrame, connectedFrame);
    const btScalar swing = glm::radians(SwingLimit);
    // Equal swing limits make the cone round.
    joint->setLimit(swing, swing, glm::radians(TwistLimit));
    return joint;
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                const btTransform& ownFrame,
                                                                const btTransform& connectedFrame) const {
    // Bullet hinges about the frames' Z axis; turn it onto their X axis, the joint's Axis.
    const btTransform zOntoX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // Both frames get the same turn, so the rest pose remains angle zero.
    auto joint =
        std::make_unique<btHingeConstraint>(own, connected, ownFrame * zOntoX, connectedFrame * zOntoX);
    joint->setLimit(glm::radians(LowerLimit), glm::radians(UpperLimit));
    return joint;
}

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                const btTransform& ownFrame,
                                                                const btTransform& connectedFrame) const {
    return std::make_unique<btFixedConstraint>(own, connected, ownFrame, connectedFrame);
}

}  // namespace Engine
