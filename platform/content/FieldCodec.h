#pragma once
// How each kind of field value is read from JSON. A wrong JSON type throws ValueProblem naming
// what was expected; the field reader records it at the field's path.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/content/ContentTypes.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Object.h"
#include "platform/core/ResponseList.h"
#include "platform/core/Transform.h"

namespace Engine {

std::string JsonTypeName(const nlohmann::json& value);
[[noreturn]] void ThrowExpected(std::string_view expected, const nlohmann::json& value);

struct TypeInfo;

// Reads {"field": value, …} into `self`, an object of the registered `type`; unknown fields and
// bad values are recorded as problems and reading goes on.
void ReadFields(void* self, const TypeInfo& type, const nlohmann::json& fields, LoadContext& context);
// Records and enums registered with the registry (see TypeRegistry.h).
void ReadRecord(void* record, std::type_index type, const nlohmann::json& value, LoadContext& context);
int64_t ReadEnum(std::type_index type, const nlohmann::json& value, LoadContext& context);
// A response list's designer calls: [{"target": …, "operation": "Name", "argument": …, "enabled": true}].
// `passed` is the type of the value the list passes, if it passes one.
struct ParsedCall {
    Ref<Object> target;
    std::string operation;
    BoundCall call;
    bool enabled = true;
};
std::vector<ParsedCall> ReadCalls(const nlohmann::json& value, LoadContext& context,
                                  std::optional<std::type_index> passed);

template <typename T, typename Enable>
struct FieldCodec {
    static void Read(T& field, const nlohmann::json& value, LoadContext& context) {
        if constexpr (std::is_enum_v<T>) {
            field = static_cast<T>(ReadEnum(typeid(T), value, context));
        } else {
            ReadRecord(&field, typeid(T), value, context);
        }
    }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& field, const nlohmann::json& value, LoadContext&) {
        if (!value.is_boolean()) ThrowExpected("true or false", value);
        field = value.get<bool>();
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& field, const nlohmann::json& value, LoadContext&) {
        if constexpr (std::is_same_v<T, char16_t>) {
            if (value.is_string() && value.get<std::string>().size() == 1) {
                field = static_cast<char16_t>(value.get<std::string>()[0]);
                return;
            }
        }
        if (!value.is_number_integer()) ThrowExpected("a whole number", value);
        if constexpr (std::is_signed_v<T>) {
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                throw ValueProblem("the number " + value.dump() + " is out of range");
            }
            const auto v = value.get<int64_t>();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                throw ValueProblem("the number " + value.dump() + " is out of range");
            }
            field = static_cast<T>(v);
        } else {
            if (value.is_number_unsigned() || value.get<int64_t>() >= 0) {
                const auto v = value.get<uint64_t>();
                if (v > std::numeric_limits<T>::max())
                    throw ValueProblem("the number " + value.dump() + " is out of range");
                field = static_cast<T>(v);
            } else {
                throw ValueProblem("expected a number of 0 or more, found " + value.dump());
            }
        }
    }
};

// A number that the field's type cannot hold is refused rather than turned into an infinity.
template <typename T>
T ReadFiniteNumber(const nlohmann::json& value) {
    if (!value.is_number()) ThrowExpected("a number", value);
    const double number = value.get<double>();
    if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max()))) {
        throw ValueProblem("the number " + value.dump() + " is out of range");
    }
    return static_cast<T>(number);
}

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& field, const nlohmann::json& value, LoadContext&) {
        field = ReadFiniteNumber<T>(value);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& field, const nlohmann::json& value, LoadContext&) {
        if (!value.is_string()) ThrowExpected("a text", value);
        field = value.get<std::string>();
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(glm::vec<N, float, glm::defaultp>& field, const nlohmann::json& value, LoadContext&) {
        if (!value.is_array() || value.size() != N)
            ThrowExpected("an array of " + std::to_string(N) + " numbers", value);
        for (glm::length_t i = 0; i < N; ++i) {
            if (!value[static_cast<size_t>(i)].is_number()) ThrowExpected("an array of numbers", value);
            field[i] = ReadFiniteNumber<float>(value[static_cast<size_t>(i)]);
        }
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static void Read(glm::quat& field, const nlohmann::json& value, LoadContext& context) {
        glm::vec3 euler{0.0f};
        FieldCodec<glm::vec3>::Read(euler, value, context);
        field = EulerToQuat(euler);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& field, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_array()) ThrowExpected("an array", value);
        field.clear();
        field.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            JsonPathScope scope(context, i);
            context.Guarded([&] { FieldCodec<T>::Read(field[i], value[i], context); });
        }
    }
};

// A map of names to values: {"name": value, …}.
template <typename V, typename Compare>
struct FieldCodec<std::map<std::string, V, Compare>> {
    static void Read(std::map<std::string, V, Compare>& field, const nlohmann::json& value,
                     LoadContext& context) {
        if (!value.is_object()) ThrowExpected("an object of named values", value);
        field.clear();
        for (const auto& [key, item] : value.items()) {
            JsonPathScope scope(context, key);
            context.Guarded(
                [&, &key = key, &item = item] { FieldCodec<V>::Read(field[key], item, context); });
        }
    }
};

// References: an asset by its path ("assets/channels/GameStart"); a scene object by
// {"object": "Path/To/Object"}; a component by {"object": …, "component": "Type"} ("component" is
// needed only when the object carries several components the field could take).
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& field, const nlohmann::json& value, LoadContext& context) {
        if (value.is_null()) {
            field = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            field = &context.ResolveObject(value);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            // Any component will do for a plain component reference (a cast to the same type
            // would be a test that cannot fail).
            field = &dynamic_cast<T&>(context.ResolveComponent(
                value,
                [](Component& c) {
                    if constexpr (std::is_same_v<T, Component>)
                        return true;
                    else
                        return dynamic_cast<T*>(&c) != nullptr;
                },
                T::StaticTypeName));
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            Asset& asset = context.ResolveAsset(value);
            T* typed = dynamic_cast<T*>(&asset);
            if (!typed) {
                throw ValueProblem("'" + value.get<std::string>() + "' is a " +
                                   std::string(asset.TypeName()) + ", not a " +
                                   std::string(T::StaticTypeName));
            }
            field = typed;
        } else {
            static_assert(std::is_same_v<T, Object>, "references name assets, scene objects or components");
            if (value.is_string()) {
                field = &context.ResolveAsset(value);
            } else if (value.is_object() && value.contains("component")) {
                field = &context.ResolveComponent(value, [](Component&) { return true; }, "component");
            } else {
                field = &context.ResolveObject(value);
            }
        }
    }
};

template <typename... Args>
struct FieldCodec<ResponseList<Args...>> {
    static void Read(ResponseList<Args...>& field, const nlohmann::json& value, LoadContext& context) {
        std::optional<std::type_index> passed;
        if constexpr (sizeof...(Args) == 1) {
            passed =
                std::type_index(typeid(std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>));
        }
        for (ParsedCall& parsed : ReadCalls(value, context, passed)) {
            typename ResponseList<Args...>::Call call;
            call.target = parsed.target;
            call.operation = parsed.operation;
            call.enabled = parsed.enabled;
            call.invoke = [bound = std::move(parsed.call)](Object& target, Args... args) {
                if constexpr (sizeof...(Args) == 1) {
                    bound(target, static_cast<const void*>(&args)...);
                } else {
                    bound(target, nullptr);
                }
            };
            field.AddCall(std::move(call));
        }
    }
};

}  // namespace Engine
