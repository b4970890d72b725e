/*
 * Plays the animation set up in the component's fields as one virtual float tween. Play resolves
 * the target, builds either a fade or a transform tween, then adds ease, delay, links and the
 * completion handler, and keeps the handle. That handle and the completed flag together make the
 * animation run once.
 */
#include "platform/tween/TweenAnimation.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/tween/AlphaTarget.h"
#include "platform/tween/Tweens.h"

namespace Engine {

namespace {

glm::vec3 Mix(const glm::vec3& from, const glm::vec3& to, float eased) {
    // The end value is returned as is, since the sum could miss it by rounding. Overshoot passes
    // through: from 0 to 10 at 1.1 gives 11.
    return eased == 1.0f ? to : from + (to - from) * eased;
}

// Any kind other than Move and Rotate sets the scale, so callers must keep Fade out.
void Pose(Transform& transform, TweenAnimationKind kind, const glm::vec3& value) {
    if (kind == TweenAnimationKind::Move)
        transform.SetLocalPosition(value);
    else if (kind == TweenAnimationKind::Rotate)
        transform.SetLocalEulerAngles(value);
    else
        transform.SetLocalScale(value);
}

}  // namespace

TweenAnimationKind ParseTweenAnimationKind(std::string_view name) {
    if (const std::optional<TweenAnimationKind> kind = ValueOf(TweenAnimationKindNames, name)) return *kind;
    throw std::invalid_argument("Unknown tween animation kind '" + std::string(name) + "'");
}

void TweenAnimation::OnEnable() {
    if (PlayOnEnable) Play();
}

SceneObject& TweenAnimation::ResolveTarget() const {
    // Never set means the own object; set but destroyed is a broken reference, not a fallback.
    if (Target.Id() == ObjectId{}) return Owner();
    return *Target;
}

Tween TweenAnimation::StartFade(SceneObject& target) {
    for (const auto& component : target.Components()) {
        if (component->IsDestroyPending() || !dynamic_cast<IAlphaTarget*>(component.get())) continue;
        // The widget is linked as well as captured, so the tween ends if the component goes while
        // its object stays.
        const Ref<Component> widget(component.get());
        return Tweens::Float(FromAlpha, ToAlpha, Duration,
                             [widget](float alpha) {
                                 dynamic_cast<IAlphaTarget&>(*widget).SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
                             })
            .SetLink(*component);
    }
    throw MissingReferenceError("Fade animation on '" + Owner().Path() + "': '" + target.Path() +
                                "' has no component with an alpha");
}

void TweenAnimation::Play() {
    // The handle stays valid after a kill, so a dropped animation cannot be played again.
    if (tween.IsValid() || completed) return;
    // Resolving comes before the handle is stored; if it throws, Play can be tried again.
    SceneObject& target = ResolveTarget();
    Tween started;
    if (Kind == TweenAnimationKind::Fade) {
        started = StartFade(target);
    } else {
        Transform& transform = target.GetTransform();
        // Copies, so editing the fields after Play does not alter a running tween. The transform
        // is captured by reference, hence the link to the target.
        const TweenAnimationKind kind = Kind;
        const glm::vec3 from = From;
        const glm::vec3 to = To;
        started = Tweens::Float(0.0f, 1.0f, Duration, [kind, from, to, &transform](float eased) {
                      Pose(transform, kind, Mix(from, to, eased));
                  }).SetLink(target);
    }
    // The link to this component keeps `this` in the callbacks safe: once it is gone, so is the
    // tween.
    tween = started.SetEase(Ease).SetDelay(Delay).SetLink(*this).OnComplete([this] {
        // Set before the response runs, so a Play or Complete called from it does nothing.
        completed = true;
        OnComplete.Invoke();
    });
}

void TweenAnimation::PoseAtEnd() {
    if (Kind != TweenAnimationKind::Fade) Pose(ResolveTarget().GetTransform(), Kind, To);
}

void TweenAnimation::Complete() {
    if (completed) return;
    // Only a never-started animation is played here; for a dropped one the call below has no
    // effect.
    if (!tween.IsValid()) Play();
    tween.Complete();
}

}  // namespace Engine
