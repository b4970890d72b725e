#pragma once
// Layout of a widget in the units of its canvas (see Canvas.h), (0,0) at the bottom left, +Y up
// (the same convention as Camera's screen points).
//
// A widget's rectangle is placed inside its parent rectangle: the nearest ancestor with a UiRect,
// or the canvas when a Canvas comes first. The object that carries the Canvas fills the canvas
// whatever its own UiRect says. Since the canvas keeps the reference layout's scale and grows
// along the side the window has to spare, widgets keep their size and shape at every window
// shape; the anchors decide where they go: a widget anchored to a corner or an edge stays by it,
// one anchored to the centre stays centred, and a stretched axis follows the parent's extent.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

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

enum class UiStretch { None, Horizontal, Vertical, Both };

inline constexpr EnumNames<UiStretch, 4> UiStretchNames{{{UiStretch::None, "None"},
                                                         {UiStretch::Horizontal, "Horizontal"},
                                                         {UiStretch::Vertical, "Vertical"},
                                                         {UiStretch::Both, "Both"}}};

constexpr std::string_view ToString(UiStretch stretch) { return NameOf(UiStretchNames, stretch); }

class UiRect final : public Component {
public:
    OVERHEAD_TYPE("Engine.UiRect")

    // Point of the parent rectangle the position is measured from, 0…1 on each axis.
    glm::vec2 Anchor{0.5f};
    // Point of this rectangle that sits at the position, 0…1 on each axis.
    glm::vec2 Pivot{0.5f};
    // Offset of the pivot from the anchor point.
    glm::vec2 Position{0.0f};
    // On an axis that is not stretched, the extent; on a stretched one, what is added to the
    // parent's extent (0 fills it, -80 leaves 40 at each side when the pivot is centred).
    glm::vec2 Size{100.0f};
    // Axes on which the rectangle follows its parent's extent instead of keeping its own; the
    // pivot, not the anchor, then places it on that axis.
    UiStretch Stretch = UiStretch::None;
    // Keeps the rectangle inside the canvas's safe rectangle (clear of the screen's edges by the
    // canvas's SafeMargin): the parent rectangle it is placed in is cut to it first.
    bool SafeArea = false;

    // This rectangle placed inside `parent`, on a canvas whose safe rectangle is `safe`.
    Rect PlaceIn(const Rect& parent, const Rect& safe) const;
    // This rectangle on its canvas (the reference screen when there is none), following the
    // parent chain.
    Rect ScreenRect() const;

private:
    // ScreenRect for a widget below the canvas object, whose rectangles are `full` and `safe`.
    Rect RectWithin(const Rect& full, const Rect& safe) const;
};

}  // namespace Engine
