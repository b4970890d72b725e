#pragma once
// Rigid bodies and colliders for content files. Their settings live behind setters (the body
// keeps Bullet in step with each one), so they are read as properties.

#include "platform/content/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& registry);

// Constraints are written as a list of flag names, combined: ["FreezeRotation", "FreezePositionY"];
// an empty list is None.
template <>
struct FieldCodec<RigidBodyConstraints> {
    static void Read(RigidBodyConstraints& field, const nlohmann::json& value, LoadContext& context);
};

}  // namespace Engine
