/*
 * Turns JSON values into registered C++ data: records field by field, enums by name, and
 * response-list entries into bound calls. ReadFields looks each key up in the type's TypeInfo and
 * runs that field's reader; FieldCodec comes back here for nested records, enums and call lists. A
 * bad value throws ValueProblem, which the nearest LoadContext::Guarded records, so neighbouring
 * fields and calls are still read. A call is read target first, because the operation found on the
 * target decides whether an argument is allowed or needed.
 */
#include "platform/content/FieldCodec.h"

#include "platform/content/TypeRegistry.h"

namespace Engine {

std::string JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        // The parser stores 5.0 as a float, so a whole-number field given 5.0 reports "expected a
        // whole number, found a number".
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

void ThrowExpected(std::string_view expected, const nlohmann::json& value) {
    throw ValueProblem("expected " + std::string(expected) + ", found " + JsonTypeName(value));
}

void ReadFields(void* self, const TypeInfo& type, const nlohmann::json& fields, LoadContext& context) {
    if (!fields.is_object()) ThrowExpected("an object of fields", fields);
    for (const auto& [key, value] : fields.items()) {
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            // The key has not been entered as a path scope yet, so it is passed along: an unknown
            // "Foo" inside "/a" is recorded at "/a/Foo".
            context.Problem(key, "unknown field '" + key + "' of " + type.name);
            continue;
        }
        // The scope must enclose Guarded: the exception is caught while the key is still on the
        // path, so the problem lands on this field and the loop moves on.
        JsonPathScope scope(context, key);
        context.Guarded([&, &value = value] { field->read(self, value, context); });
    }
}

// `record` must point to an object of exactly the type that `type` names, since the void pointer
// carries no type to check; FieldCodec passes the field's address with its typeid.
void ReadRecord(void* record, std::type_index type, const nlohmann::json& value, LoadContext& context) {
    const TypeInfo* info = context.Registry().Find(type);
    if (!info) throw ValueProblem("this value's type is not registered for content");
    ReadFields(record, *info, value, context);
}

int64_t ReadEnum(std::type_index type, const nlohmann::json& value, LoadContext& context) {
    const EnumInfo* info = context.Registry().FindEnum(type);
    if (!info) throw ValueProblem("this value's type is not registered for content");
    if (!value.is_string()) ThrowExpected("one of the names of " + info->name, value);
    const std::string name = value.get<std::string>();
    // Names match exactly, case included. The number goes back as int64_t, and FieldCodec casts it
    // to the enum.
    for (const auto& [text, number] : info->values) {
        if (text == name) return number;
    }
    std::string names;
    // The separator is added only once there is text: names A and B give "A, B".
    for (const auto& [text, number] : info->values) names += (names.empty() ? "" : ", ") + text;
    throw ValueProblem("'" + name + "' is not a " + info->name + " (" + names + ")");
}

namespace {

// The object a call runs on, and the registered type whose operation it names.
struct CallTarget {
    // Both pointers are set together or both stay null, so testing `object` alone tells whether an
    // operation was found.
    Object* object = nullptr;
    const OperationInfo* operation = nullptr;
};

CallTarget ResolveCallTarget(const nlohmann::json& target, const std::string& operation,
                             LoadContext& context) {
    const TypeRegistry& registry = context.Registry();
    auto withOperation = [&](Object& object) -> CallTarget {
        const TypeInfo* type = registry.TypeOf(object);
        const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
        return op ? CallTarget{&object, op} : CallTarget{};
    };
    if (target.is_string()) {
        Asset& asset = context.ResolveAsset(target);
        if (CallTarget found = withOperation(asset); found.object) return found;
        throw ValueProblem("'" + target.get<std::string>() + "' has no operation '" + operation + "'");
    }
    if (target.is_object() && target.contains("component")) {
        // The accept-all test leaves the choice to the "component" name; the first component of
        // that type is the only one asked for the operation.
        Component& component = context.ResolveComponent(target, [](Component&) { return true; }, "component");
        if (CallTarget found = withOperation(component); found.object) return found;
        throw ValueProblem(std::string(component.TypeName()) + " has no operation '" + operation + "'");
    }
    SceneObject& object = context.ResolveObject(target);
    if (CallTarget found = withOperation(object); found.object) return found;
    // With no component named, the first one in the object's order that has the operation takes
    // the call.
    for (const auto& component : object.Components()) {
        if (CallTarget found = withOperation(*component); found.object) return found;
    }
    throw ValueProblem("nothing on '" + object.Name() + "' has an operation '" + operation + "'");
}

}  // namespace

// Keeps the order of the array but leaves out each call that failed, so the result can be shorter
// than the JSON array.
std::vector<ParsedCall> ReadCalls(const nlohmann::json& value, LoadContext& context,
                                  std::optional<std::type_index> passed) {
    if (!value.is_array()) ThrowExpected("an array of calls", value);
    std::vector<ParsedCall> calls;
    for (size_t i = 0; i < value.size(); ++i) {
        JsonPathScope scope(context, i);
        context.Guarded([&] {
            const nlohmann::json& entry = value[i];
            if (!entry.is_object()) ThrowExpected("a call {\"target\", \"operation\"}", entry);
            for (const auto& [key, member] : entry.items()) {
                // Refusing unknown members matters most for "enabled", which defaults to true: a
                // misspelt one would otherwise leave the call switched on unnoticed.
                if (key != "target" && key != "operation" && key != "argument" && key != "enabled") {
                    throw ValueProblem("unknown member '" + key + "' of a call");
                }
            }
            if (!entry.contains("target")) throw ValueProblem("a call needs a \"target\"");
            if (!entry.contains("operation") || !entry["operation"].is_string()) {
                throw ValueProblem("a call needs an \"operation\" name");
            }
            const std::string operation = entry["operation"].get<std::string>();
            CallTarget target;
            {
                // This inner Guarded records a failed lookup at the target, for example
                // "/0/target" within the list, and leaves `target` empty. Without it the exception
                // would reach the outer Guarded and be recorded at "/0".
                JsonPathScope targetScope(context, "target");
                context.Guarded([&] { target = ResolveCallTarget(entry["target"], operation, context); });
            }
            if (!target.object) return;  // recorded at the target
            const OperationInfo& op = *target.operation;
            const nlohmann::json* argument = entry.contains("argument") ? &entry["argument"] : nullptr;
            if (argument && !op.parameter) throw ValueProblem("'" + operation + "' takes no argument");
            // An argument may be left out only if the list passes exactly the operation's
            // parameter type. A bool operation on a list passing bool needs none; on a list
            // passing int, or nothing, it does.
            if (!argument && op.parameter && op.parameter != passed) {
                throw ValueProblem("'" + operation + "' needs an \"argument\"");
            }
            ParsedCall call;
            call.target = target.object;
            call.operation = operation;
            if (entry.contains("enabled")) {
                if (!entry["enabled"].is_boolean()) throw ValueProblem("\"enabled\" must be true or false");
                call.enabled = entry["enabled"].get<bool>();
            }
            if (argument) {
                JsonPathScope argumentScope(context, "argument");
                call.call = op.bind(argument, context);
            } else {
                call.call = op.bind(nullptr, context);
            }
            // Added last, so a call that throws at an earlier step never enters the list half
            // filled.
            calls.push_back(std::move(call));
        });
    }
    return calls;
}

}  // namespace Engine
