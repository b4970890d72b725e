#pragma once
// The designer-configured tween: a component whose fields say what to animate, played by game
// code or by designer wiring, that runs its OnComplete response when it is done.
//
// It plays once. Asking it to play again, while it runs or after it has completed, changes
// nothing, so a panel button pressed twice or a bridge asked on every kill runs its animation and
// its response once. It keeps running while the component is disabled and is dropped silently,
// without the response, if the component or its target is destroyed.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/ResponseList.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {

enum class TweenAnimationKind { Fade, Move, Rotate, Scale };

inline constexpr EnumNames<TweenAnimationKind, 4> TweenAnimationKindNames{{
    {TweenAnimationKind::Fade, "Fade"},
    {TweenAnimationKind::Move, "Move"},
    {TweenAnimationKind::Rotate, "Rotate"},
    {TweenAnimationKind::Scale, "Scale"},
}};

constexpr std::string_view ToString(TweenAnimationKind kind) { return NameOf(TweenAnimationKindNames, kind); }
// The kind with exactly this name; throws std::invalid_argument otherwise.
TweenAnimationKind ParseTweenAnimationKind(std::string_view name);

class TweenAnimation : public Component {
public:
    OVERHEAD_TYPE("Engine.TweenAnimation")

    // Fade: the alpha of the first component on Target that implements IAlphaTarget, from
    // FromAlpha to ToAlpha (kept within 0…1 by overshooting curves).
    // Move, Rotate, Scale: Target's local position, local Euler angles (degrees; interpolated as
    // angles, so 0 to 360 is a full turn) or local scale, from From to To.
    // The From value is written when the delay is over, not when Play is asked.
    TweenAnimationKind Kind = TweenAnimationKind::Move;
    // The animated object; when never set, the component's own object.
    Ref<SceneObject> Target;
    float FromAlpha = 0.0f;
    float ToAlpha = 1.0f;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    float Duration = 1.0f;
    float Delay = 0.0f;
    Engine::Ease Ease = Tween::DefaultEase;
    // Plays when the component is first enabled.
    bool PlayOnEnable = false;
    ResponseList<> OnComplete;

    // Starts the animation unless it has started before. Throws MissingReferenceError when
    // Target was set but is gone, or when a fade's target has no IAlphaTarget; the animation then
    // counts as not started.
    void Play();
    // Runs the animation to its end at once (playing it first if it never was) and then its
    // response; nothing once it has completed or was dropped.
    void Complete();
    // Puts Target where the animation leaves it, without playing it or running the response, for
    // checks of a scene that is never live (a level's way with its bridges down). A fade has no
    // pose and changes nothing. Throws MissingReferenceError as Play does for a gone Target.
    void PoseAtEnd();
    // The object it animates: Target, or the own object when Target was never set.
    SceneObject& Animated() const { return ResolveTarget(); }
    // Started and neither complete nor dropped.
    bool IsPlaying() const { return tween.IsPlaying(); }
    bool IsComplete() const { return completed; }

    void OnEnable() override;

private:
    SceneObject& ResolveTarget() const;
    Tween StartFade(SceneObject& target);

    Tween tween;
    bool completed = false;
};

}  // namespace Engine
