#pragma once
// Starting tweens: one factory per kind, each registering with the current runtime's
// TweenRunner and returning the playing tween (see Tween.h for its life).
//
// Tweens of a scene object keep a reference to it and are killed silently once it is gone. A
// virtual float has no object; link it (Tween::SetLink) to whatever its callbacks touch.
// Start values are read when the delay is over, not when the factory is called.

#include <functional>
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

namespace Engine {

class SceneObject;

namespace Tweens {

// Passes the eased value between `from` and `to` to `onValue` on every advance, before the
// update callback.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

// World position to `target`.
Tween Move(SceneObject& object, const glm::vec3& target, float duration);
// Local position (relative to the parent) to `target`.
Tween MoveLocal(SceneObject& object, const glm::vec3& target, float duration);

// World position to `target` in `jumpCount` hops (at least one) along world up, each rising
// `jumpPower` above the straight line from the start to the target; the ease shapes the progress
// along that whole path. With `snapping` every written coordinate is rounded to a whole number.
Tween Jump(SceneObject& object, const glm::vec3& target, float jumpPower, int jumpCount, float duration,
           bool snapping = false);

// Pushes the local scale towards scale + `punch` and lets it swing back to where it was when the
// punch started, which is also where it ends. `vibrato` counts the swings (at least one);
// `elasticity` (0…1) scales the swings that go past the original scale the other way: 0 never
// shrinks below it, 1 swings as far either way.
Tween PunchScale(SceneObject& object, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// PunchScale that first completes the punch kept in `last` if it still runs, so punches in quick
// succession swing about the resting scale instead of creeping from mid-swing; keeps the new
// punch in `last`.
void Repunch(Tween& last, SceneObject& object, const glm::vec3& punch, float duration, int vibrato = 10,
             float elasticity = 1.0f);

// World rotation to the rotation of `eulerDegrees`, along the shortest arc.
Tween Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration);
// Local rotation to the rotation of `eulerDegrees`, along the shortest arc.
Tween RotateLocal(SceneObject& object, const glm::vec3& eulerDegrees, float duration);

// Local scale to `target`.
Tween Scale(SceneObject& object, const glm::vec3& target, float duration);

}  // namespace Tweens
}  // namespace Engine
