#include "platform/tween/TweenTypes.h"

#include "platform/tween/TweenAnimation.h"

namespace Engine {

void RegisterTweenTypes(TypeRegistry& registry) {
    std::vector<std::pair<std::string, Engine::Ease>> eases;
    for (Engine::Ease ease : AllEases()) eases.emplace_back(std::string(ToString(ease)), ease);
    registry.Enum<Engine::Ease>("Engine.Ease", eases);
    std::vector<std::pair<std::string, TweenAnimationKind>> kinds;
    for (auto kind : {TweenAnimationKind::Fade, TweenAnimationKind::Move, TweenAnimationKind::Rotate,
                      TweenAnimationKind::Scale}) {
        kinds.emplace_back(std::string(ToString(kind)), kind);
    }
    registry.Enum<TweenAnimationKind>("Engine.TweenAnimationKind", kinds);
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
