#pragma once
// Layout of a widget in screen units: the 1080x1920 reference screen of a screen-space canvas,
// (0,0) at the bottom left, +Y up (the same convention as Camera's screen points).
//
// A widget's rectangle is placed inside its parent rectangle: the nearest ancestor with a UiRect,
// or the canvas when a Canvas comes first. The object that carries the Canvas fills the canvas
// whatever its own UiRect says.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

struct Rect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    // Edges included, so a finger on the border of two touching widgets hits both.
    bool Contains(const glm::vec2& point) const {
        return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y;
    }
};

class UiRect final : public Component {
public:
    OVERHEAD_TYPE("Engine.UiRect")

    // Point of the parent rectangle the position is measured from, 0…1 on each axis.
    glm::vec2 Anchor{0.5f};
    // Point of this rectangle that sits at the position, 0…1 on each axis.
    glm::vec2 Pivot{0.5f};
    // Offset of the pivot from the anchor point.
    glm::vec2 Position{0.0f};
    glm::vec2 Size{100.0f};

    // This rectangle placed inside `parent`.
    Rect PlaceIn(const Rect& parent) const;
    // This rectangle on a canvas of `canvasSize` units, following the parent chain.
    Rect ScreenRect(const glm::vec2& canvasSize) const;
};

}  // namespace Engine
