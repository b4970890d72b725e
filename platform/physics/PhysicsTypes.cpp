/*
 * Connects the physics components to the content loader: it registers which names a content file
 * may set on bodies, colliders and joints, and turns lists of constraint names into one flag
 * value. RegisterPhysicsTypes binds each name to a setter or a data member. The constraint codec
 * looks up each list entry in a name table, reports bad entries through the load context, and
 * writes its result only when the whole list was good.
 */
#include "platform/physics/PhysicsTypes.h"

#include <string>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"

namespace Engine {

namespace {

const std::pair<const char*, RigidBodyConstraints> ConstraintNames[] = {
    {"None", RigidBodyConstraints::None},
    {"FreezePositionX", RigidBodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidBodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidBodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidBodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidBodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidBodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidBodyConstraints::FreezePosition},
    {"FreezeRotation", RigidBodyConstraints::FreezeRotation},
    {"FreezeAll", RigidBodyConstraints::FreezeAll},
};

// Matching is exact, so "freezeall" is refused. The list of accepted names grows as the loop
// passes them, so it is complete by the time the throw uses it.
RigidBodyConstraints ConstraintNamed(const nlohmann::json& value) {
    if (!value.is_string()) ThrowExpected("a constraint name", value);
    const std::string name = value.get<std::string>();
    std::string names;
    for (const auto& [text, flag] : ConstraintNames) {
        if (name == text) return flag;
        names += (names.empty() ? "" : ", ") + std::string(text);
    }
    throw ValueProblem("'" + name + "' is not a rigid body constraint (" + names + ")");
}

}  // namespace

// A value that is not an array is refused outright, even a lone "FreezeAll".
void FieldCodec<RigidBodyConstraints>::Read(RigidBodyConstraints& field, const nlohmann::json& value,
                                            LoadContext& context) {
    if (!value.is_array()) ThrowExpected("an array of constraint names", value);
    RigidBodyConstraints combined = RigidBodyConstraints::None;
    bool valid = true;
    for (size_t i = 0; i < value.size(); ++i) {
        // Declared outside the try so that the entry's index is still on the path when the catch
        // reports the problem.
        JsonPathScope scope(context, i);
        try {
            combined = combined | ConstraintNamed(value[i]);
        } catch (const ValueProblem& problem) {
            // Carrying on after a bad entry lets one load report all of them.
            context.Problem(problem.what());
            valid = false;
        }
    }
    // One bad entry rejects the whole list: ["FreezePositionY", "Up"] leaves the field as it was,
    // not half frozen.
    if (valid) field = combined;
}

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Component<RigidBody>()
        .Property("Mass", &RigidBody::SetMass)
        .Property("IsKinematic", &RigidBody::SetIsKinematic)
        .Property("UseGravity", &RigidBody::SetUseGravity)
        .Property("Drag", &RigidBody::SetDrag)
        .Property("AngularDrag", &RigidBody::SetAngularDrag)
        .Property("Constraints", &RigidBody::SetConstraints)
        .Property("ContinuousCollision", &RigidBody::SetContinuousCollision);
    registry.Component<Collider>()
        .Property("IsTrigger", &Collider::SetIsTrigger)
        .Property("Center", &Collider::SetCenter)
        .Property("Friction", &Collider::SetFriction)
        .Property("Bounciness", &Collider::SetBounciness);
    registry.Component<BoxCollider>().Inherits<Collider>().Property("Size", &BoxCollider::SetSize);
    registry.Component<SphereCollider>().Inherits<Collider>().Property("Radius", &SphereCollider::SetRadius);
    registry.Component<CapsuleCollider>()
        .Inherits<Collider>()
        .Property("Radius", &CapsuleCollider::SetRadius)
        .Property("Height", &CapsuleCollider::SetHeight);
    // Joint settings are plain members without setters; the world compares ConnectedBody with the
    // one it last judged before each step, so a direct write is noticed there.
    registry.Component<Joint>()
        .Field("ConnectedBody", &Joint::ConnectedBody)
        .Field("Anchor", &Joint::Anchor)
        .Field("Axis", &Joint::Axis);
    registry.Component<ConeTwistJoint>()
        .Inherits<Joint>()
        .Field("SwingLimit", &ConeTwistJoint::SwingLimit)
        .Field("TwistLimit", &ConeTwistJoint::TwistLimit);
    registry.Component<HingeJoint>()
        .Inherits<Joint>()
        .Field("LowerLimit", &HingeJoint::LowerLimit)
        .Field("UpperLimit", &HingeJoint::UpperLimit);
    registry.Component<FixedJoint>().Inherits<Joint>();
}

}  // namespace Engine
