#include "platform/random/Random.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr uint64_t Multiplier = 6364136223846793005ULL;
// Any odd increment selects a stream. This one is the stream of PCG's published demo output,
// so the generator can be checked against those reference values.
constexpr uint64_t Increment = (54ULL << 1) | 1ULL;

constexpr uint32_t UnitSteps = (1U << 24) - 1U;

}  // namespace

void Random::Seed(uint64_t seed) {
    // PCG's standard seeding: the seed is folded in between two steps so nearby seeds still give
    // unrelated first outputs.
    state = 0;
    NextUInt();
    state += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state;
    state = old * Multiplier + Increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

float Random::UnitFromDraw(uint32_t draw) {
    // 24 bits fit a float's mantissa exactly, and dividing by 2^24 - 1 (not 2^24) makes 1.0f
    // reachable.
    return static_cast<float>(draw >> 8U) / static_cast<float>(UnitSteps);
}

float Random::ScaleUnit(float unit, float min, float max) {
    if (unit >= 1.0f) return max;
    // In double so that max - min cannot overflow for bounds near the float limits.
    const double scaled = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
    return std::clamp(static_cast<float>(scaled), std::min(min, max), std::max(min, max));
}

float Random::Value() { return UnitFromDraw(NextUInt()); }

float Random::Range(float min, float max) { return ScaleUnit(Value(), min, max); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Draws below 2^32 mod bound would make the low results more likely; reject them.
    const uint32_t threshold = (0U - bound) % bound;
    uint32_t draw = NextUInt();
    while (draw < threshold) draw = NextUInt();
    return static_cast<int>(static_cast<int64_t>(min) + draw % bound);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f) return point;
    }
}

}  // namespace Engine
