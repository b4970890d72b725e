#pragma once
// The one mapping between window pixels and screen units, used alike by the window (fingers),
// the UI drawing and hit tests, and pointer raycasts.
//
// Screen units are those of the 1080x1920 reference layout, (0,0) at the bottom left, +Y up.
// Pixels are window or drawable pixels, (0,0) at the top left, +Y down. The scale is uniform: one
// factor for both axes, so a square stays square and a drag of equal pixels right and up is
// equal in units. How the factor is chosen is the match mode; with the default (the smaller of
// the two ratios) the whole reference layout always fits, and the screen in units is the
// reference grown along the axis the window has to spare.
//
// Headless there is no window: the screen is the reference resolution, one pixel per unit.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/EnumNames.h"

namespace Engine {

inline constexpr glm::vec2 ReferenceResolution{1080.0f, 1920.0f};

// Which side of the reference the window's side is matched to.
enum class ScreenMatch {
    Smaller,  // the smaller of the width and height ratios: the reference always fits
    Width,    // the reference width fills the window's width
    Height,   // the reference height fills the window's height
};

inline constexpr EnumNames<ScreenMatch, 3> ScreenMatchNames{
    {{ScreenMatch::Smaller, "Smaller"}, {ScreenMatch::Width, "Width"}, {ScreenMatch::Height, "Height"}}};

constexpr std::string_view ToString(ScreenMatch match) { return NameOf(ScreenMatchNames, match); }

struct ScreenMapping {
    glm::vec2 Pixels = ReferenceResolution;
    ScreenMatch Match = ScreenMatch::Smaller;

    // Pixels per screen unit, on both axes.
    float Scale() const;
    // The screen in units.
    glm::vec2 Size() const { return Pixels / Scale(); }
    glm::vec2 ToUnits(const glm::vec2& pixel) const;
    glm::vec2 ToPixels(const glm::vec2& units) const;
};

// A runtime service (Runtime::Service<Screen>()): the size of the surface being drawn on. The
// window sets it before each frame's input; it stays at the reference resolution headless.
class Screen {
public:
    static Screen& Current();

    // Ignores an empty size (a minimised window), which keeps the last one.
    void SetPixelSize(const glm::vec2& pixels);
    glm::vec2 PixelSize() const { return pixels; }
    ScreenMapping Mapping(ScreenMatch match = ScreenMatch::Smaller) const { return {pixels, match}; }
    // The screen in units of the default mapping: what fingers and camera rays are measured in.
    glm::vec2 Size() const { return Mapping().Size(); }
    // A point in the default mapping's units (a finger) in the units of `match`.
    glm::vec2 ToMatch(const glm::vec2& units, ScreenMatch match) const;

private:
    glm::vec2 pixels = ReferenceResolution;
};

}  // namespace Engine
