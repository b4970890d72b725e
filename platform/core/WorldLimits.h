#pragma once
// How far content may place things and how large it may make them. Physics and navigation take
// time and memory in proportion to what content spans (a navigation bake's grid grows with the
// area of its geometry, a shape's contacts with its size), so a value beyond these limits is
// refused where it is set (a problem at its file and JSON path when content sets it) instead of
// stalling a bake or a search later. Each limit holds the shipped levels many times over.

#include <cstdio>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>

namespace Engine::WorldLimits {

// Each axis of an object's position, as content writes it (relative to its parent).
inline constexpr float MaxCoordinate = 5000.0f;
// Each axis of an object's scale, as content writes it.
inline constexpr float MaxScale = 1000.0f;
// A collider's or an agent's size, radius, height and centre offset.
inline constexpr float MaxShapeExtent = 1000.0f;

// Throws std::invalid_argument, naming `what`, unless low ≤ value ≤ high (NaN never is).
inline void CheckWithin(float value, float low, float high, const std::string& what) {
    if (value >= low && value <= high) return;
    char text[96];
    std::snprintf(text, sizeof text, " must lie within %g to %g, not %g", low, high, value);
    throw std::invalid_argument(what + text);
}

// The same for each axis, named "`what` x" and so on.
inline void CheckWithin(const glm::vec3& value, float low, float high, const std::string& what) {
    static constexpr const char* Axes[] = {" x", " y", " z"};
    for (int axis = 0; axis < 3; ++axis) CheckWithin(value[axis], low, high, what + Axes[axis]);
}

}  // namespace Engine::WorldLimits
