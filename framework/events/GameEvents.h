#pragma once
// The concrete typed channel assets and their listener components, one pair per value kind.
// The game's own code uses GameEvent and IntGameEvent; the others exist for designer wiring.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "framework/events/GameEventBase.h"
#include "framework/events/GameEventListener.h"
#include "platform/core/SceneObject.h"

namespace Tessel {

#define TESSEL_CHANNEL_KIND(Kind, Value, valueName)                                               \
    class Kind##GameEvent final : public TypedGameEventBase<Value> {                              \
    public:                                                                                       \
        OVERHEAD_TYPE("Tessel." #Kind "GameEvent")                                                \
        std::string_view ValueTypeName() const override { return valueName; }                     \
    };                                                                                            \
    class Kind##GameEventListener final : public TypedGameEventListener<Value, Kind##GameEvent> { \
    public:                                                                                       \
        OVERHEAD_TYPE("Tessel." #Kind "GameEventListener")                                        \
    };

TESSEL_CHANNEL_KIND(Bool, bool, "Boolean")
TESSEL_CHANNEL_KIND(Byte, uint8_t, "Byte")
TESSEL_CHANNEL_KIND(SByte, int8_t, "SByte")
TESSEL_CHANNEL_KIND(Char, char16_t, "Char")
TESSEL_CHANNEL_KIND(Short, int16_t, "Int16")
TESSEL_CHANNEL_KIND(UShort, uint16_t, "UInt16")
TESSEL_CHANNEL_KIND(Int, int32_t, "Int32")
TESSEL_CHANNEL_KIND(UInt, uint32_t, "UInt32")
TESSEL_CHANNEL_KIND(Long, int64_t, "Int64")
TESSEL_CHANNEL_KIND(ULong, uint64_t, "UInt64")
TESSEL_CHANNEL_KIND(Float, float, "Single")
TESSEL_CHANNEL_KIND(Double, double, "Double")
TESSEL_CHANNEL_KIND(String, std::string, "String")
TESSEL_CHANNEL_KIND(Vector2, glm::vec2, "Vector2")
TESSEL_CHANNEL_KIND(Vector3, glm::vec3, "Vector3")
TESSEL_CHANNEL_KIND(Vector4, glm::vec4, "Vector4")
TESSEL_CHANNEL_KIND(Quaternion, glm::quat, "Quaternion")
TESSEL_CHANNEL_KIND(GameObject, Engine::Ref<Engine::SceneObject>, "GameObject")
TESSEL_CHANNEL_KIND(Object, Engine::Ref<Engine::Object>, "Object")
// The engine's transform lives inside its scene object, so a transform is named by its object.
TESSEL_CHANNEL_KIND(Transform, Engine::Ref<Engine::SceneObject>, "Transform")

#undef TESSEL_CHANNEL_KIND

}  // namespace Tessel
