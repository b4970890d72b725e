/*
 * Converts between pixels and units with one scale factor and a flip of y; a change of match mode
 * goes through pixels, which all modes share.
 */
#include "platform/screen/Screen.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace Engine {

float ScreenMapping::Scale() const {
    // At least one pixel a side keeps the scale above zero, as ToUnits divides by it; 540x1920
    // gives ratios 0.5 and 1, so Smaller scales by 0.5.
    const glm::vec2 ratio = glm::max(Pixels, glm::vec2(1.0f)) / ReferenceResolution;
    switch (Match) {
        case ScreenMatch::Width:
            return ratio.x;
        case ScreenMatch::Height:
            return ratio.y;
        case ScreenMatch::Smaller:
            break;
    }
    return std::min(ratio.x, ratio.y);
}

glm::vec2 ScreenMapping::ToUnits(const glm::vec2& pixel) const {
    return glm::vec2(pixel.x, Pixels.y - pixel.y) / Scale();
}

glm::vec2 ScreenMapping::ToPixels(const glm::vec2& units) const {
    const glm::vec2 p = units * Scale();
    return {p.x, Pixels.y - p.y};
}

Screen& Screen::Current() { return Runtime::Current().Service<Screen>(); }

void Screen::SetPixelSize(const glm::vec2& size) {
    if (size.x >= 1.0f && size.y >= 1.0f) pixels = size;
}

glm::vec2 Screen::ToMatch(const glm::vec2& units, ScreenMatch match) const {
    if (match == ScreenMatch::Smaller) return units;
    return Mapping(match).ToUnits(Mapping().ToPixels(units));
}

}  // namespace Engine
