/*
 * Describes the raisers and small utility components to the type registry, tying a name to each
 * member pointer so that content files can address fields and operations by that name. Two helper
 * templates cover the families whose members are alike, and the entry point registers the
 * remaining types one by one. No component is created here.
 */
#include "framework/raisers/RaiserTypes.h"

#include "framework/raisers/ContactRaisers.h"
#include "framework/raisers/RandomRaisers.h"
#include "framework/raisers/SceneLoaded.h"
#include "framework/utilities/Utilities.h"

namespace VornFramework {

namespace {

// Fits any raiser whose one content-visible member is a list called onHappened; a type without
// that member fails to compile.
template <typename Raiser>
void RegisterLifecycleRaiser(Engine::TypeRegistry& registry) {
    registry.Component<Raiser>().Field("onHappened", &Raiser::onHappened);
}

// The members named here are inherited from ContactEventRaiser, where onHappened carries a
// collider reference for triggers and a Collision for collisions. Going through Raiser lets the
// compiler pick the matching list type for each.
template <typename Raiser>
void RegisterContactRaiser(Engine::TypeRegistry& registry) {
    registry.Component<Raiser>()
        .Field("isEnable", &Raiser::isEnable)
        .Field("startDuration", &Raiser::startDuration)
        .Field("onHappened", &Raiser::onHappened)
        .Field("tag", &Raiser::tag)
        .Operation("EnableEvent", &Raiser::EnableEvent)
        .Operation("DisableEvent", &Raiser::DisableEvent);
}

}  // namespace

void RegisterRaiserTypes(Engine::TypeRegistry& registry) {
    registry.Component<GameEventRaiser>()
        .Field("onHappened", &GameEventRaiser::onHappened)
        .Operation("Raise", &GameEventRaiser::Raise);
    RegisterLifecycleRaiser<AwakeRaiser>(registry);
    RegisterLifecycleRaiser<StartRaiser>(registry);
    RegisterLifecycleRaiser<OnEnableRaiser>(registry);
    RegisterLifecycleRaiser<OnDisableRaiser>(registry);
    RegisterContactRaiser<TriggerEnter>(registry);
    RegisterContactRaiser<TriggerStay>(registry);
    RegisterContactRaiser<CollisionEnter>(registry);
    RegisterContactRaiser<CollisionExit>(registry);
    RegisterContactRaiser<CollisionStay>(registry);
    // This list carries a SceneLoadInfo. The component's subscription is not registered, since
    // OnEnable makes it anew.
    registry.Component<SceneLoaded>().Field("onHappened", &SceneLoaded::onHappened);
    // RaiseRandomResponse also has a static overload that takes a list, so the cast is needed to
    // select the parameterless member as the operation.
    registry.Component<RandomGameEventProxy>()
        .Field("delay", &RandomGameEventProxy::delay)
        .Field("eventCountToTrigger", &RandomGameEventProxy::eventCountToTrigger)
        .Field("raiseOnce", &RandomGameEventProxy::raiseOnce)
        .Field("gameEvent", &RandomGameEventProxy::gameEvent)
        .Field("onGameEventTriggered", &RandomGameEventProxy::onGameEventTriggered)
        .Operation("RaiseRandomResponse",
                   static_cast<void (RandomGameEventProxy::*)()>(&RandomGameEventProxy::RaiseRandomResponse));
    // No operation is registered here, so this component reacts through the channel set in
    // gameEvent.
    registry.Component<RandomTextEventRaiser>()
        .Field("randomTexts", &RandomTextEventRaiser::randomTexts)
        .Field("richTextField", &RandomTextEventRaiser::richTextField)
        .Field("plainTextField", &RandomTextEventRaiser::plainTextField)
        .Field("raiseOnce", &RandomTextEventRaiser::raiseOnce)
        .Field("gameEvent", &RandomTextEventRaiser::gameEvent);
    registry.Component<StartAfter>()
        .Field("delay", &StartAfter::delay)
        .Field("onDelayPassed", &StartAfter::onDelayPassed);
    registry.Component<OnClick>().Field("onClicked", &OnClick::onClicked);
    registry.Component<DestroyComponent>()
        .Field("componentToDestroy", &DestroyComponent::componentToDestroy)
        .Operation("Destroy", &DestroyComponent::Destroy);
    registry.Component<DestroySceneObject>().Operation("Destroy", &DestroySceneObject::Destroy);
    registry.Component<SceneSwitch>()
        .Field("sceneName", &SceneSwitch::sceneName)
        .Operation("Load", &SceneSwitch::Load);
    // One operation name per parameter type: a number channel's listener calls SetNumber.
    registry.Component<UiText>()
        .Field("text", &UiText::text)
        .Operation("SetText", static_cast<void (UiText::*)(const std::string&)>(&UiText::SetText))
        .Operation("SetNumber", static_cast<void (UiText::*)(int)>(&UiText::SetText));
}

}  // namespace VornFramework
