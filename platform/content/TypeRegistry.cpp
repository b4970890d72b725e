/*
 * Keeps the registered content types and finds them by content name or C++ type. Add creates an
 * entry that a TypeBuilder then fills; lookups return pointers into the registry, or nullptr when
 * nothing matches.
 */
#include "platform/content/TypeRegistry.h"

#include <stdexcept>

namespace Engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    // The first match wins, so a field registered before Inherits hides a base field of the same
    // name.
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& operation : operations) {
        if (operation.name == operationName) return &operation;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, TypeKind kind, std::type_index type) {
    if (byName.contains(name)) throw std::logic_error("The content type " + name + " is registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->type = type;
    TypeInfo& result = *info;
    // This pointer is not owning: byName owns the entry on the heap, so its address holds as the
    // maps grow.
    byType[type] = &result;
    byName.emplace(std::move(name), std::move(info));
    return result;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    const auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::AbsentReferences(Object& object) const {
    std::vector<std::string> absent;
    const TypeInfo* info = TypeOf(object);
    // Records have no cast, so they end here with an empty list.
    if (!info || !info->cast) return absent;
    // The field checks expect a pointer to the registered type, whose address may differ from that
    // of its Object base.
    const void* self = info->cast(object);
    for (const FieldInfo& field : info->fields) {
        if (field.isAbsentReference && field.isAbsentReference(self)) absent.push_back(field.name);
    }
    return absent;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> result;
    result.reserve(byName.size());
    for (const auto& [name, info] : byName) result.push_back(info.get());
    return result;
}

}  // namespace Engine
