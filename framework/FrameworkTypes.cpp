#include "framework/FrameworkTypes.h"

#include "framework/events/GameEvents.h"
#include "framework/raisers/RaiserTypes.h"
#include "framework/singletons/Managers.h"
#include "framework/variables/VariableTypes.h"

namespace Tessel {

namespace {

// One typed channel kind: the channel asset and its listener component.
template <typename Channel, typename Listener>
void RegisterKind(Engine::TypeRegistry& registry) {
    using Value = typename Channel::ValueType;
    registry.Asset<Channel>()
        .Field("_debugValue", &Channel::_debugValue)
        .Operation("Raise", static_cast<void (TypedGameEventBase<Value>::*)()>(&TypedGameEventBase<Value>::Raise))
        .Operation("RaiseValue", static_cast<void (TypedGameEventBase<Value>::*)(Value)>(&TypedGameEventBase<Value>::Raise));
    registry.Component<Listener>()
        .Field("startDuration", &Listener::startDuration)
        .Field("_event", &Listener::_event)
        .Field("_debugValue", &Listener::_debugValue)
        .Field("_response", &Listener::_response)
        .Field("response", &Listener::response)
        .Field("_enableGizmoDebugging", &Listener::_enableGizmoDebugging)
        .Field("_debugColor", &Listener::_debugColor);
}

}  // namespace

void RegisterFrameworkTypes(Engine::TypeRegistry& registry) {
    registry.Asset<GameEvent>().Operation("Raise", static_cast<void (GameEventBase::*)()>(&GameEventBase::Raise));
    registry.Component<GameEventListener>()
        .Field("startDuration", &GameEventListener::startDuration)
        .Field("_event", &GameEventListener::_event)
        .Field("_response", &GameEventListener::_response)
        .Field("_enableGizmoDebugging", &GameEventListener::_enableGizmoDebugging)
        .Field("_debugColor", &GameEventListener::_debugColor);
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
