#pragma once
// The registry of content types: which components, assets, records and enums content files may
// name, the fields the loader may set on them, and the operations designers may call from
// response lists. Each game folder registers its own types (see the Register* functions).
//
//   registry.Component<EventManager>().Field("events", &EventManager::events);
//   registry.Asset<GameManager>().Operation("WinGame", &GameManager::WinGame);
//   registry.Record<GameEvents>("GameAssets.Scripts.GameEvents").Field("gameEvent", &GameEvents::gameEvent);
//   registry.Enum<GameEventType>({{"GameStart", GameEventType::GameStart}, …});
//   registry.Component<RigidBody>().Property("Mass", &RigidBody::SetMass);
//
// A derived type lists its base's fields and operations with Inherits<Base>() (the base must be
// registered first, abstract bases with Abstract<Base>()).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/ContentTypes.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/SceneObject.h"

namespace Engine {

class LoadContext;

enum class TypeKind { Component, Asset, Record };

struct FieldInfo {
    std::string name;
    // Reads the JSON value into the field of `self` (a pointer to the registered type).
    std::function<void(void* self, const nlohmann::json& value, LoadContext& context)> read;
    // For a reference field: whether it is absent in `self` (never set, or its object gone).
    std::function<bool(const void* self)> isAbsentReference;
    // A reference the type cannot work without: content that leaves it unset is a problem
    // (RequiredReferencesRule), not an error in play.
    bool required = false;
};

template <typename M>
struct IsReference : std::false_type {};
template <typename U>
struct IsReference<Ref<U>> : std::true_type {};

struct OperationInfo {
    std::string name;
    std::optional<std::type_index> parameter;  // none for a parameterless operation
    // Binds the call: with a fixed argument it is decoded now; without one a one-parameter
    // operation takes the value the response list passes.
    std::function<BoundCall(const nlohmann::json* fixedArgument, LoadContext& context)> bind;
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);
    bool isAbstract = false;
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::function<Component&(SceneObject&)> addComponent;
    // Casts an engine object to the registered type; nullptr when it is not one.
    std::function<void*(Object&)> cast;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

class TypeRegistry;

// What an operation's method pointer takes: its class and its parameter, if any.
template <typename Method>
struct OperationTraits;
template <typename C>
struct OperationTraits<void (C::*)()> {
    using Class = C;
    static constexpr int Arity = 0;
};
template <typename C>
struct OperationTraits<void (C::*)() const> : OperationTraits<void (C::*)()> {};
template <typename C, typename P>
struct OperationTraits<void (C::*)(P)> {
    using Class = C;
    using Value = std::remove_cvref_t<P>;
    static constexpr int Arity = 1;
};
template <typename C, typename P>
struct OperationTraits<void (C::*)(P) const> : OperationTraits<void (C::*)(P)> {};

template <typename T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry(registry), info(info) {}

    template <typename C, typename M>
    TypeBuilder& Field(std::string name, M C::* member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        std::function<bool(const void*)> absent;
        if constexpr (IsReference<M>::value) {
            absent = [member](const void* self) { return !(static_cast<const T*>(self)->*member).IsAlive(); };
        }
        info.fields.push_back({std::move(name),
                               [member](void* self, const nlohmann::json& value, LoadContext& context) {
                                   FieldCodec<M>::Read(static_cast<T*>(self)->*member, value, context);
                               },
                               std::move(absent), false});
        return *this;
    }

    // A value the type keeps behind a setter (so that it can check or apply it): read, then set.
    // An error the setter throws is recorded as a problem at the field.
    template <typename C, typename V>
    TypeBuilder& Property(std::string name, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        using Value = std::remove_cvref_t<V>;
        info.fields.push_back({std::move(name),
                               [setter](void* self, const nlohmann::json& value, LoadContext& context) {
                                   Value read{};
                                   FieldCodec<Value>::Read(read, value, context);
                                   (static_cast<T*>(self)->*setter)(read);
                               },
                               {},
                               false});
        return *this;
    }

    // A designer-callable method with no parameter or one; const or not. A one-parameter call
    // takes the fixed argument of the content, or else the value its response list passes.
    template <typename Method>
    TypeBuilder& Operation(std::string name, Method method) {
        using Traits = OperationTraits<Method>;
        static_assert(std::is_base_of_v<typename Traits::Class, T> ||
                      std::is_same_v<typename Traits::Class, T>);
        if constexpr (Traits::Arity == 0) {
            return AddOperation(
                std::move(name), std::nullopt, [method](const nlohmann::json*, LoadContext&) -> BoundCall {
                    return [method](Object& target, const void*) { (Self(target).*method)(); };
                });
        } else {
            using Value = typename Traits::Value;
            return AddOperation(std::move(name), std::type_index(typeid(Value)),
                                [method](const nlohmann::json* fixed, LoadContext& context) -> BoundCall {
                                    if (!fixed) {
                                        return [method](Object& target, const void* passed) {
                                            (Self(target).*method)(*static_cast<const Value*>(passed));
                                        };
                                    }
                                    Value value{};
                                    FieldCodec<Value>::Read(value, *fixed, context);
                                    return [method, value](Object& target, const void*) {
                                        (Self(target).*method)(value);
                                    };
                                });
        }
    }

    // Marks reference fields registered so far as required (see FieldInfo::required).
    TypeBuilder& Required(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            const auto field = std::find_if(info.fields.begin(), info.fields.end(),
                                            [&](const FieldInfo& f) { return f.name == name; });
            if (field == info.fields.end() || !field->isAbsentReference) {
                throw std::logic_error(info.name + " has no reference field '" + std::string(name) +
                                       "' to require");
            }
            field->required = true;
        }
        return *this;
    }

    // Lists the base type's fields and operations as this type's own.
    template <typename Base>
    TypeBuilder& Inherits();

private:
    static T& Self(Object& target) { return dynamic_cast<T&>(target); }
    TypeBuilder& AddOperation(std::string name, std::optional<std::type_index> parameter,
                              std::function<BoundCall(const nlohmann::json*, LoadContext&)> bind) {
        info.operations.push_back({std::move(name), parameter, std::move(bind)});
        return *this;
    }

    TypeRegistry& registry;
    TypeInfo& info;
};

class TypeRegistry {
public:
    template <typename T>
    TypeBuilder<T> Component() {
        static_assert(std::is_base_of_v<Engine::Component, T>);
        TypeInfo& info = Add(std::string(T::StaticTypeName), TypeKind::Component, typeid(T));
        if constexpr (!std::is_abstract_v<T>) {
            info.addComponent = [](SceneObject& object) -> Engine::Component& {
                return object.AddComponent<T>();
            };
        } else {
            info.isAbstract = true;
        }
        info.cast = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
        return TypeBuilder<T>(*this, info);
    }
    template <typename T>
    TypeBuilder<T> Asset() {
        static_assert(std::is_base_of_v<Engine::Asset, T>);
        TypeInfo& info = Add(std::string(T::StaticTypeName), TypeKind::Asset, typeid(T));
        if constexpr (!std::is_abstract_v<T>) {
            info.createAsset = [] { return std::unique_ptr<Engine::Asset>(std::make_unique<T>()); };
        } else {
            info.isAbstract = true;
        }
        info.cast = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
        return TypeBuilder<T>(*this, info);
    }
    template <typename T>
    TypeBuilder<T> Record(std::string name) {
        return TypeBuilder<T>(*this, Add(std::move(name), TypeKind::Record, typeid(T)));
    }
    template <typename E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
        EnumInfo info{std::move(name), {}};
        for (auto& [text, value] : values)
            info.values.emplace_back(std::move(text), static_cast<int64_t>(value));
        enums.emplace(std::type_index(typeid(E)), std::move(info));
    }
    template <typename E, std::size_t N>
    void Enum(std::string name, const EnumNames<E, N>& names) {
        std::vector<std::pair<std::string, E>> values;
        for (const EnumName<E>& entry : names) values.emplace_back(std::string(entry.name), entry.value);
        Enum<E>(std::move(name), std::move(values));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // The registered type of an engine object: its most derived registered type.
    const TypeInfo* TypeOf(const Object& object) const { return Find(object.TypeName()); }
    std::vector<const TypeInfo*> All() const;
    // The names of the reference fields of `object` that are absent, in registration order.
    std::vector<std::string> AbsentReferences(Object& object) const;

private:
    TypeInfo& Add(std::string name, TypeKind kind, std::type_index type);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
    std::map<std::type_index, EnumInfo> enums;
};

template <typename T>
template <typename Base>
TypeBuilder<T>& TypeBuilder<T>::Inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo* base = registry.Find(std::type_index(typeid(Base)));
    if (!base)
        throw std::logic_error("Register " + std::string(Base::StaticTypeName) + " before its derived types");
    for (const FieldInfo& field : base->fields) {
        // The base's reader expects a Base*; hand it the Base part of this object.
        std::function<bool(const void*)> absent;
        if (field.isAbsentReference) {
            absent = [base = field.isAbsentReference](const void* self) {
                return base(static_cast<const Base*>(static_cast<const T*>(self)));
            };
        }
        info.fields.push_back({field.name,
                               [read = field.read](void* self, const nlohmann::json& v, LoadContext& c) {
                                   read(static_cast<Base*>(static_cast<T*>(self)), v, c);
                               },
                               std::move(absent), field.required});
    }
    for (const OperationInfo& operation : base->operations) info.operations.push_back(operation);
    return *this;
}

}  // namespace Engine

#include "platform/content/FieldCodec.h"
