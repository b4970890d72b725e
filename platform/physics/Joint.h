#pragma once
// Joints tie the rigid body on their own object to a connected body, so that, for example, the
// parts of a limp character fall as one.
//
// A joint sits on the object of the body it moves (a ragdoll's arm) and names the body it hangs
// from (the spine) in ConnectedBody. Anchor and Axis are in the own object's local space. The
// joint's rest pose is the two objects' relative pose when the joint is first enabled (in content,
// the template's pose): limits count from there. Settings are read when the joint is built: set
// them before it is first enabled.
//
// The joint acts while it is enabled, its object is active and both bodies are in the physics
// world with at least one of them dynamic; a joint without a connected body, or without a body
// on its own object, does nothing. Joined bodies never collide with each other.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
public:
    OVERHEAD_TYPE("Engine.Joint")
    ~Joint() override;

    Ref<RigidBody> ConnectedBody;
    glm::vec3 Anchor{0.0f};
    glm::vec3 Axis{0.0f, 1.0f, 0.0f};

    // Whether the joint holds its bodies now (diagnostics and tests).
    bool IsActing() const { return constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    // The Bullet constraint for frames whose X axis is the joint's Axis, both in body space.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                                const btTransform& ownFrame,
                                                                const btTransform& connectedFrame) const = 0;

private:
    friend class PhysicsWorld;

    // The rest frames, in each object's unscaled local frame, taken from where they stand now.
    void TakeRestFrames(const RigidBody& own, const RigidBody& connected);

    PhysicsWorld* world = nullptr;
    bool hasRestFrames = false;
    glm::vec3 ownFramePosition{0.0f};
    glm::quat ownFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 connectedFramePosition{0.0f};
    glm::quat connectedFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The Bullet constraint while the joint acts, and what it was built for.
    std::unique_ptr<btTypedConstraint> constraint;
    RigidBody* builtOwn = nullptr;
    RigidBody* builtConnected = nullptr;
    glm::vec3 builtOwnCentre{0.0f};
    glm::vec3 builtConnectedCentre{0.0f};
    // The object's own body, looked up again only after the scenes' structure changed.
    RigidBody* ownBody = nullptr;
    uint64_t ownBodyVersion = 0;
    // The connected body the joint was last judged with (see PhysicsWorld::SyncJoints).
    ObjectId judgedConnected;
};

// A ball joint whose swing away from Axis and twist about it are limited (degrees; 0 locks).
class ConeTwistJoint final : public Joint {
public:
    OVERHEAD_TYPE("Engine.ConeTwistJoint")
    float SwingLimit = 45.0f;
    float TwistLimit = 30.0f;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                        const btTransform& ownFrame,
                                                        const btTransform& connectedFrame) const override;
};

// Turns about Axis only, between LowerLimit and UpperLimit (degrees from the rest pose).
class HingeJoint final : public Joint {
public:
    OVERHEAD_TYPE("Engine.HingeJoint")
    float LowerLimit = -90.0f;
    float UpperLimit = 90.0f;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                        const btTransform& ownFrame,
                                                        const btTransform& connectedFrame) const override;
};

// Keeps the two bodies in their rest pose relative to each other.
class FixedJoint final : public Joint {
public:
    OVERHEAD_TYPE("Engine.FixedJoint")

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& own, btRigidBody& connected,
                                                        const btTransform& ownFrame,
                                                        const btTransform& connectedFrame) const override;
};

}  // namespace Engine
