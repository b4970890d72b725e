#pragma once
// Which widgets lie under a point of the screen, in screen units (those of fingers; a canvas with
// another match mode is hit through the same pixels). Only widgets with a UiRect on an enabled
// screen-space canvas can be under a point. Among several, the last one in hierarchy
// order is on top (scenes in load order, then objects in hierarchy order), as it is drawn last.

#include <glm/glm.hpp>
#include <optional>

#include "platform/ui/UiRect.h"

namespace Engine {

class Button;
class SceneObject;

// The rectangle of `object`'s UiRect on its screen-space canvas, in the canvas's units; none when
// the object has no UiRect or is not on an enabled screen-space canvas.
std::optional<Rect> ScreenRectOf(const SceneObject& object);
// Whether `object`'s rectangle holds the screen point `point`.
bool ScreenRectHolds(const SceneObject& object, const glm::vec2& point);

// The topmost button under `point` that can be clicked (Button::CanBeClicked), or nullptr.
// Buttons that cannot be clicked are passed over, never in the way.
Button* FindButtonAt(const glm::vec2& point);

// Whether `point` is over UI: a clickable button, or an enabled image that is a raycast target.
bool IsPointOverUi(const glm::vec2& point);

}  // namespace Engine
