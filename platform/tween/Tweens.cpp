#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/core/SceneObject.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/TweenState.h"

namespace Engine::Tweens {

namespace {

// Exact at both ends, so a finished tween leaves precisely its target value.
template <typename T>
T Lerp(const T& from, const T& to, float eased) {
    if (eased == 0.0f) return from;
    if (eased == 1.0f) return to;
    return from + (to - from) * eased;
}

std::shared_ptr<TweenState> NewState(float duration) {
    auto state = std::make_shared<TweenState>();
    state->duration = std::max(duration, 0.0f);
    return state;
}

// A tween of one transform value of `object`: `read` gives the start value when the tween starts,
// `write` is handed the start value and the eased fraction on every advance.
template <typename Value, typename Read, typename Write>
Tween OfObject(SceneObject& object, float duration, Read read, Write write) {
    auto state = NewState(duration);
    state->target = Ref<SceneObject>(object);
    auto start = std::make_shared<Value>();
    state->begin = [ref = state->target, start, read] { *start = read(ref->GetTransform()); };
    state->apply = [ref = state->target, start, write](float eased) {
        write(ref->GetTransform(), *start, eased);
    };
    return TweenRunner::Current().Add(std::move(state));
}

}  // namespace

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    auto state = NewState(duration);
    state->apply = [from, to, onValue = std::move(onValue)](float eased) {
        if (onValue) onValue(Lerp(from, to, eased));
    };
    return TweenRunner::Current().Add(std::move(state));
}

Tween Move(SceneObject& object, const glm::vec3& target, float duration) {
    return OfObject<glm::vec3>(
        object, duration, [](const Transform& t) { return t.Position(); },
        [target](Transform& t, const glm::vec3& start, float eased) {
            t.SetPosition(Lerp(start, target, eased));
        });
}

Tween MoveLocal(SceneObject& object, const glm::vec3& target, float duration) {
    return OfObject<glm::vec3>(
        object, duration, [](const Transform& t) { return t.LocalPosition(); },
        [target](Transform& t, const glm::vec3& start, float eased) {
            t.SetLocalPosition(Lerp(start, target, eased));
        });
}

Tween Jump(SceneObject& object, const glm::vec3& target, float jumpPower, int jumpCount, float duration,
           bool snapping) {
    const float hops = static_cast<float>(std::max(jumpCount, 1));
    return OfObject<glm::vec3>(
        object, duration, [](const Transform& t) { return t.Position(); },
        [=](Transform& t, const glm::vec3& start, float eased) {
            glm::vec3 position = Lerp(start, target, eased);
            // Each hop is a parabola over its share of the path, 0 at both feet and 1 at the top.
            const float along = std::clamp(eased, 0.0f, 1.0f) * hops;
            const float hop = along - std::floor(along);
            if (eased < 1.0f) position.y += jumpPower * 4.0f * hop * (1.0f - hop);
            if (snapping) position = glm::round(position);
            t.SetPosition(position);
        });
}

Tween PunchScale(SceneObject& object, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    const int swings = std::max(vibrato, 1);
    const float backSwing = std::clamp(elasticity, 0.0f, 1.0f);
    return OfObject<glm::vec3>(
        object, duration, [](const Transform& t) { return t.LocalScale(); },
        [=](Transform& t, const glm::vec3& original, float eased) {
            const float progress = std::clamp(eased, 0.0f, 1.0f);
            if (progress >= 1.0f) {
                t.SetLocalScale(original);
                return;
            }
            // Swing k covers [k, k+1) of `along`: a half sine whose height falls off linearly
            // from the full punch, the odd (backward) swings scaled by the elasticity.
            const float along = progress * static_cast<float>(swings);
            const int swing = std::min(static_cast<int>(along), swings - 1);
            float height = static_cast<float>(swings - swing) / static_cast<float>(swings);
            if (swing % 2 == 1) height *= backSwing;
            const float wave = std::sin(std::numbers::pi_v<float> * along);
            t.SetLocalScale(original + punch * (wave * height));
        });
}

Tween Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration) {
    const glm::quat target = EulerToQuat(eulerDegrees);
    return OfObject<glm::quat>(
        object, duration, [](const Transform& t) { return t.Rotation(); },
        [target](Transform& t, const glm::quat& start, float eased) {
            // glm::slerp takes the shorter arc and, unlike the engine's Slerp, does not clamp, so
            // overshooting curves overshoot the rotation too.
            t.SetRotation(eased == 1.0f ? target : glm::slerp(start, target, eased));
        });
}

Tween RotateLocal(SceneObject& object, const glm::vec3& eulerDegrees, float duration) {
    const glm::quat target = EulerToQuat(eulerDegrees);
    return OfObject<glm::quat>(
        object, duration, [](const Transform& t) { return t.LocalRotation(); },
        [target](Transform& t, const glm::quat& start, float eased) {
            t.SetLocalRotation(eased == 1.0f ? target : glm::slerp(start, target, eased));
        });
}

Tween Scale(SceneObject& object, const glm::vec3& target, float duration) {
    return OfObject<glm::vec3>(
        object, duration, [](const Transform& t) { return t.LocalScale(); },
        [target](Transform& t, const glm::vec3& start, float eased) {
            t.SetLocalScale(Lerp(start, target, eased));
        });
}

void Repunch(Tween& last, SceneObject& object, const glm::vec3& punch, float duration, int vibrato,
             float elasticity) {
    if (last.IsValid() && last.IsActive()) last.Complete();
    last = PunchScale(object, punch, duration, vibrato, elasticity);
}

}  // namespace Engine::Tweens
