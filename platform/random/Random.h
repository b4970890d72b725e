#pragma once
// The game's one seeded random number generator.
//
// A PCG32 generator (64-bit state, 32-bit output) with distributions written here rather than
// taken from the standard library, whose distributions differ between implementations: the same
// seed yields the same sequence of every kind of draw on every platform and compiler, which is
// what makes headless runs reproducible.

#include <cstdint>
#include <glm/vec3.hpp>

namespace Engine {

class Random {
public:
    explicit Random(uint64_t seed) { Seed(seed); }

    // Restarts the sequence: after Seed(s) the draws equal those of a fresh Random(s).
    void Seed(uint64_t seed);

    // The raw generator output; every other draw is built from these.
    uint32_t NextUInt();

    // Uniform in [0, 1], both ends included.
    float Value();

    // Uniform between min and max, both ends included. Swapped bounds are allowed (the result
    // lies between them); equal bounds return that value. Bounds must be finite.
    float Range(float min, float max);

    // Uniform integer in [min, maxExclusive), without modulo bias. Returns min when
    // maxExclusive <= min. Consumes a varying number of draws.
    int Range(int min, int maxExclusive);

    // A point in the unit ball (length <= 1), uniform in volume. Consumes a varying number of draws.
    glm::vec3 InsideUnitSphere();

    // The exact mappings behind Value and Range(float), exposed so their end points can be checked
    // without hunting for a draw that hits them.
    // The top 24 bits of draw, mapped onto [0, 1]: 0 gives 0.0f, 2^24 - 1 gives 1.0f.
    static float UnitFromDraw(uint32_t draw);
    // unit 0 gives min and unit 1 gives max exactly; the result never leaves [min, max].
    static float ScaleUnit(float unit, float min, float max);

private:
    uint64_t state = 0;
};

}  // namespace Engine
