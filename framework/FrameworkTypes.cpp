/*
 * Registers the framework's channels, listeners and manager list under the names content files
 * use. Two helper templates bind what all channels or all listeners share and return the type
 * builder, so that RegisterKind can chain the typed members onto it. RegisterFrameworkTypes goes
 * through the kinds one by one, then passes the same registry on to the variable and raiser
 * registrations.
 */
#include "framework/FrameworkTypes.h"

#include "framework/events/GameEvents.h"
#include "framework/raisers/RaiserTypes.h"
#include "framework/singletons/Managers.h"
#include "framework/variables/VariableTypes.h"

namespace Tessel {

namespace {

// Every asset of this package carries the designers' note.
template <typename Channel>
Engine::TypeBuilder<Channel> ChannelAsset(Engine::TypeRegistry& registry) {
    // Raise is taken from GameEventBase, so on a typed channel too this operation is the raise
    // without a value, which typed listeners and callbacks do not hear.
    return registry.Asset<Channel>()
        .Field("DeveloperDescription", &TesselBaseAsset::DeveloperDescription)
        .Operation("Raise", static_cast<void (GameEventBase::*)()>(&GameEventBase::Raise));
}

// The fields both listener shapes share, the designers' note among them.
template <typename Listener>
Engine::TypeBuilder<Listener> ListenerComponent(Engine::TypeRegistry& registry) {
    // The two listener templates declare startDuration, _event and _response separately, so these
    // are reached through Listener. _previouslyRegisteredEvent is not bound: it is run-time state
    // that OnEnable fills in.
    return registry.Component<Listener>()
        .Field("DeveloperDescription", &TesselBaseComponent::DeveloperDescription)
        .Field("startDuration", &Listener::startDuration)
        .Field("_event", &Listener::_event)
        .Field("_response", &Listener::_response)
        .Field("_enableGizmoDebugging", &Listener::_enableGizmoDebugging)
        .Field("_debugColor", &Listener::_debugColor);
}

// One typed channel kind: the channel asset and its listener component.
template <typename Channel, typename Listener>
void RegisterKind(Engine::TypeRegistry& registry) {
    using Value = typename Channel::ValueType;
    // A typed channel has two Raise overloads, and the cast picks the one that takes a value. It
    // gets its own name, RaiseValue, because Raise is already bound to the other one.
    ChannelAsset<Channel>(registry)
        .Field("_debugValue", &Channel::_debugValue)
        .Operation("RaiseValue", static_cast<void (TypedGameEventBase<Value>::*)(Value)>(
                                     &TypedGameEventBase<Value>::Raise));
    // A typed listener has two response lists that differ in name only by the underscore:
    // _response, bound by the helper, runs first, then response. Both receive the raised value.
    ListenerComponent<Listener>(registry)
        .Field("_debugValue", &Listener::_debugValue)
        .Field("response", &Listener::response);
}

}  // namespace

void RegisterFrameworkTypes(Engine::TypeRegistry& registry) {
    registry.Record<DeveloperDescription>("Tessel.DeveloperDescription")
        .Field("_value", &DeveloperDescription::_value);
    // The plain event uses the helpers directly, as it has no ValueType, _debugValue or second
    // response list for RegisterKind to bind.
    ChannelAsset<GameEvent>(registry);
    ListenerComponent<GameEventListener>(registry);
    // Each line must pair a channel with the listener of the same value type; a new kind needs a
    // line of its own here.
    RegisterKind<BoolGameEvent, BoolGameEventListener>(registry);
    RegisterKind<ByteGameEvent, ByteGameEventListener>(registry);
    RegisterKind<SByteGameEvent, SByteGameEventListener>(registry);
    RegisterKind<CharGameEvent, CharGameEventListener>(registry);
    RegisterKind<ShortGameEvent, ShortGameEventListener>(registry);
    RegisterKind<UShortGameEvent, UShortGameEventListener>(registry);
    RegisterKind<IntGameEvent, IntGameEventListener>(registry);
    RegisterKind<UIntGameEvent, UIntGameEventListener>(registry);
    RegisterKind<LongGameEvent, LongGameEventListener>(registry);
    RegisterKind<ULongGameEvent, ULongGameEventListener>(registry);
    RegisterKind<FloatGameEvent, FloatGameEventListener>(registry);
    RegisterKind<DoubleGameEvent, DoubleGameEventListener>(registry);
    RegisterKind<StringGameEvent, StringGameEventListener>(registry);
    RegisterKind<Vector2GameEvent, Vector2GameEventListener>(registry);
    RegisterKind<Vector3GameEvent, Vector3GameEventListener>(registry);
    RegisterKind<Vector4GameEvent, Vector4GameEventListener>(registry);
    RegisterKind<QuaternionGameEvent, QuaternionGameEventListener>(registry);
    RegisterKind<GameObjectGameEvent, GameObjectGameEventListener>(registry);
    RegisterKind<ObjectGameEvent, ObjectGameEventListener>(registry);
    RegisterKind<TransformGameEvent, TransformGameEventListener>(registry);
    registry.Asset<VornFramework::Managers>().Field("managers", &VornFramework::Managers::managers);
    RegisterVariableTypes(registry);
    VornFramework::RegisterRaiserTypes(registry);
}

}  // namespace Tessel
