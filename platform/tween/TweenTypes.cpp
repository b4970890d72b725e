/*
 * Describes the tween component and its two enumerations to a type registry, so that content can
 * refer to them by name. The caller passes in the registry, and nothing is kept here.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/tween/TweenAnimation.h"

namespace Engine {

void RegisterTweenTypes(TypeRegistry& registry) {
    registry.Enum<Engine::Ease>("Engine.Ease", EaseNames);
    registry.Enum<TweenAnimationKind>("Engine.TweenAnimationKind", TweenAnimationKindNames);
    // Each string is the name paired with a member pointer, so content depends on the string and
    // not on the C++ identifier.
    registry.Component<TweenAnimation>()
        .Field("Kind", &TweenAnimation::Kind)
        .Field("Target", &TweenAnimation::Target)
        .Field("FromAlpha", &TweenAnimation::FromAlpha)
        .Field("ToAlpha", &TweenAnimation::ToAlpha)
        .Field("From", &TweenAnimation::From)
        .Field("To", &TweenAnimation::To)
        .Field("Duration", &TweenAnimation::Duration)
        .Field("Delay", &TweenAnimation::Delay)
        .Field("Ease", &TweenAnimation::Ease)
        .Field("PlayOnEnable", &TweenAnimation::PlayOnEnable)
        .Field("OnComplete", &TweenAnimation::OnComplete)
        .Operation("Play", &TweenAnimation::Play)
        .Operation("Complete", &TweenAnimation::Complete);
}

}  // namespace Engine
