/*
 * Makes the variable kinds known to the type registry, so content files can fill their fields and
 * wiring can call their operations by name. RegisterVariableTypes first registers the plain
 * structs that some kinds hold, then runs RegisterKind once per kind for its variable, reference
 * and collection. The two codecs stand above that code because a specialisation must be declared
 * before the first use that would instantiate the general template.
 */
#include "framework/variables/VariableTypes.h"

#include "framework/variables/Variables.h"
#include "platform/content/LoadContext.h"

namespace Engine {

// A 32-bit colour is written as four whole numbers 0…255, [r, g, b, a].
template <>
struct FieldCodec<glm::u8vec4> {
    static void Read(glm::u8vec4& field, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_array() || value.size() != 4) ThrowExpected("an array of 4 whole numbers 0…255", value);
        // Components are stored one by one, so if the reader throws on the third, the first two
        // have already changed.
        for (glm::length_t i = 0; i < 4; ++i)
            FieldCodec<uint8_t>::Read(field[i], value[static_cast<size_t>(i)], context);
    }
};

// The standard library packs a list of flags into bits, which the list reader cannot bind to.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Read(std::vector<bool>& field, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_array()) ThrowExpected("an array", value);
        // Emptied only after the array check, so the file's list replaces what the field held
        // instead of adding to it.
        field.clear();
        for (const nlohmann::json& item : value) {
            bool flag = false;
            FieldCodec<bool>::Read(flag, item, context);
            field.push_back(flag);
        }
    }
};

}  // namespace Engine

namespace Tessel {

namespace {

template <typename Variable, typename Reference, typename TCollection>
void RegisterKind(Engine::TypeRegistry& registry) {
    using Value = typename Variable::ValueType;
    using Base = BaseVariableOf<Value>;
    // The members belong to the base template, hence the pointers through Base. The `_value` field
    // binds to the stored member itself, while the cast picks the writing overload of Value, so a
    // wired write is refused or clamped as usual and then raises.
    registry.Asset<Variable>()
        .Field("_value", &Base::_value)
        .Field("_readOnly", &Base::_readOnly)
        .Field("_raiseWarning", &Base::_raiseWarning)
        .Field("_isClamped", &Base::_isClamped)
        .Field("_minClampedValue", &Base::_minClampedValue)
        .Field("_maxClampedValue", &Base::_maxClampedValue)
        .Operation("Value", static_cast<void (Base::*)(const Value&)>(&Base::Value))
        .Operation("Raise", static_cast<void (GameEventBase::*)()>(&GameEventBase::Raise));
    registry.Record<Reference>(std::string(Reference::StaticTypeName))
        .Field("_useConstant", &Reference::_useConstant)
        .Field("_constantValue", &Reference::_constantValue)
        .Field("_variable", &Reference::_variable);
    using Items = Collection<typename TCollection::ValueType>;
    // The item type comes from the collection, not from the variable: the two differ for Scene,
    // whose collection holds references to scene variables.
    registry.Asset<TCollection>()
        .Field("_list", &Items::_list)
        .Operation("Add", &Items::Add)
        .Operation("Remove", &Items::Remove)
        .Operation("Clear", &Items::Clear);
}

}  // namespace

void RegisterVariableTypes(Engine::TypeRegistry& registry) {
    registry.Record<Keyframe>("Tessel.Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value);
    // Keys must be listed in rising time, since Evaluate takes the first key at or after the asked
    // time.
    registry.Record<AnimationCurve>("Tessel.AnimationCurve").Field("keys", &AnimationCurve::keys);
    registry.Record<SceneDescription>("Tessel.SceneDescription")
        .Field("sceneName", &SceneDescription::sceneName)
        .Field("buildIndex", &SceneDescription::buildIndex)
        .Field("enabled", &SceneDescription::enabled);
// Pastes the kind's name into its three class names, so Bool registers BoolVariable, BoolReference
// and BoolCollection; a kind added to Variables.h needs its own line below.
#define TESSEL_REGISTER(Kind) RegisterKind<Kind##Variable, Kind##Reference, Kind##Collection>(registry);
    TESSEL_REGISTER(Bool)
    TESSEL_REGISTER(Byte)
    TESSEL_REGISTER(SByte)
    TESSEL_REGISTER(Char)
    TESSEL_REGISTER(Short)
    TESSEL_REGISTER(UShort)
    TESSEL_REGISTER(Int)
    TESSEL_REGISTER(UInt)
    TESSEL_REGISTER(Long)
    TESSEL_REGISTER(ULong)
    TESSEL_REGISTER(Float)
    TESSEL_REGISTER(Double)
    TESSEL_REGISTER(String)
    TESSEL_REGISTER(Color)
    TESSEL_REGISTER(Color32)
    TESSEL_REGISTER(Vector2)
    TESSEL_REGISTER(Vector3)
    TESSEL_REGISTER(Vector4)
    TESSEL_REGISTER(Quaternion)
    TESSEL_REGISTER(AnimationCurve)
    TESSEL_REGISTER(AudioClip)
    TESSEL_REGISTER(GameObject)
    TESSEL_REGISTER(Object)
    TESSEL_REGISTER(Transform)
    TESSEL_REGISTER(Scene)
#undef TESSEL_REGISTER
}

}  // namespace Tessel
