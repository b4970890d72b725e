#pragma once
// The concrete variable, reference and collection of every value kind. Numeric kinds clamp;
// the others ignore `_isClamped`. The game's own code reads one float variable (a camera's
// aspect); the rest exists for designer wiring.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "framework/variables/AnimationCurve.h"
#include "framework/variables/BaseReference.h"
#include "framework/variables/BaseVariable.h"
#include "framework/variables/Collection.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneObject.h"

namespace Tessel {

// A scene of the build: its name, its build position and whether the build includes it. What
// keeps the position up to date is the designer's business; nothing in the game reads one.
struct SceneDescription {
    std::string sceneName;
    int32_t buildIndex = -1;
    bool enabled = true;

    friend bool operator==(const SceneDescription&, const SceneDescription&) = default;
    std::string ToString() const { return sceneName; }
};

// Base names a class template, which parentheses would not allow.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TESSEL_VARIABLE_KIND(Kind, Value, Base, valueName)                              \
    class Kind##Variable final : public Base<Value> {                                   \
    public:                                                                             \
        OVERHEAD_TYPE("Tessel." #Kind "Variable")                                       \
    };                                                                                  \
    class Kind##Reference final : public BaseReferenceOf<Value, Kind##Variable> {       \
    public:                                                                             \
        using BaseReferenceOf::BaseReferenceOf;                                         \
        static constexpr std::string_view StaticTypeName = "Tessel." #Kind "Reference"; \
        /* A new reference in the same mode, sharing (not copying) the variable. */     \
        Kind##Reference CreateCopy() const { return *this; }                            \
    };                                                                                  \
    class Kind##Collection final : public Collection<Value> {                           \
    public:                                                                             \
        OVERHEAD_TYPE("Tessel." #Kind "Collection")                                     \
        std::string_view ValueTypeName() const override { return valueName; }           \
    };
// NOLINTEND(bugprone-macro-parentheses)

#define TESSEL_KIND(Kind, Value, valueName) TESSEL_VARIABLE_KIND(Kind, Value, BaseVariableOf, valueName)
#define TESSEL_NUMERIC_KIND(Kind, Value, valueName) \
    TESSEL_VARIABLE_KIND(Kind, Value, ClampedVariable, valueName)

TESSEL_KIND(Bool, bool, "Boolean")
TESSEL_NUMERIC_KIND(Byte, uint8_t, "Byte")
TESSEL_NUMERIC_KIND(SByte, int8_t, "SByte")
TESSEL_KIND(Char, char16_t, "Char")
TESSEL_NUMERIC_KIND(Short, int16_t, "Int16")
TESSEL_NUMERIC_KIND(UShort, uint16_t, "UInt16")
TESSEL_NUMERIC_KIND(Int, int32_t, "Int32")
TESSEL_NUMERIC_KIND(UInt, uint32_t, "UInt32")
TESSEL_NUMERIC_KIND(Long, int64_t, "Int64")
TESSEL_NUMERIC_KIND(ULong, uint64_t, "UInt64")
TESSEL_NUMERIC_KIND(Float, float, "Single")
TESSEL_NUMERIC_KIND(Double, double, "Double")
TESSEL_KIND(String, std::string, "String")
TESSEL_KIND(Color, glm::vec4, "Color")
TESSEL_KIND(Color32, glm::u8vec4, "Color32")
TESSEL_KIND(Vector2, glm::vec2, "Vector2")
TESSEL_KIND(Vector3, glm::vec3, "Vector3")
TESSEL_KIND(Vector4, glm::vec4, "Vector4")
TESSEL_KIND(Quaternion, glm::quat, "Quaternion")
TESSEL_KIND(AnimationCurve, AnimationCurve, "AnimationCurve")
TESSEL_KIND(AudioClip, Engine::Ref<Engine::AudioClip>, "AudioClip")
TESSEL_KIND(GameObject, Engine::Ref<Engine::SceneObject>, "GameObject")
TESSEL_KIND(Object, Engine::Ref<Engine::Object>, "Object")
// The engine's transform lives inside its scene object, so a transform is named by its object.
TESSEL_KIND(Transform, Engine::Ref<Engine::SceneObject>, "Transform")

#undef TESSEL_NUMERIC_KIND
#undef TESSEL_KIND
#undef TESSEL_VARIABLE_KIND

// The scene kind: its collection holds scene variables rather than descriptions.
class SceneVariable final : public BaseVariableOf<SceneDescription> {
public:
    OVERHEAD_TYPE("Tessel.SceneVariable")
};
class SceneReference final : public BaseReferenceOf<SceneDescription, SceneVariable> {
public:
    using BaseReferenceOf::BaseReferenceOf;
    static constexpr std::string_view StaticTypeName = "Tessel.SceneReference";
    SceneReference CreateCopy() const { return *this; }
};
class SceneCollection final : public Collection<Engine::Ref<SceneVariable>> {
public:
    OVERHEAD_TYPE("Tessel.SceneCollection")
    std::string_view ValueTypeName() const override { return "SceneVariable"; }
};

}  // namespace Tessel
