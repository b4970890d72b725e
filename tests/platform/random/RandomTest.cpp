/*
 * Checks the random generator from its raw 32-bit output up to the values built on it: unit
 * floats, float and int ranges, and points in the unit ball. Every test seeds its own generator
 * with a fixed number, so each run sees the same draws and a statistical bound either holds every
 * time or fails every time. Exact comparisons pin the sequence and the edges of the mappings,
 * while the wide bounds on counts and means check the spread.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/random/Random.h"

namespace {

using Engine::Random;

TEST(RandomTest, MatchesReferenceGeneratorOutput) {
    // The published PCG32 demo output for seed 42 on stream 54: pins the generator itself, so
    // saved replays and headless expectations stay valid across compilers and refactors.
    Random random(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(random.NextUInt(), value);
}

TEST(RandomTest, SameSeedGivesSameSequenceOfEveryDraw) {
    // Takes the generator by reference so its state advances across rounds. Mixing every kind of
    // draw means that one consuming a different number of outputs shifts all the values after it.
    auto draw = [](Random& random) {
        std::vector<float> values;
        for (int i = 0; i < 300; ++i) {
            values.push_back(random.Value());
            values.push_back(random.Range(-3.0f, 8.0f));
            values.push_back(static_cast<float>(random.Range(-10, 1000)));
            const glm::vec3 point = random.InsideUnitSphere();
            values.insert(values.end(), {point.x, point.y, point.z});
        }
        return values;
    };
    Random first(7);
    Random second(7);
    const auto sequence = draw(first);
    EXPECT_EQ(sequence, draw(second));

    first.Seed(7);  // restarts a used generator
    EXPECT_EQ(sequence, draw(first));

    Random other(8);
    EXPECT_NE(sequence, draw(other));
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromDraw(0), 0.0f);
    EXPECT_EQ(Random::UnitFromDraw(0xFF), 0.0f);  // only the top 24 bits count
    // Dropping the low 8 bits leaves 0xFFFFFF, the largest 24-bit value, which has to map to
    // exactly 1. One step lower, 0xFFFFFE, must not round up to it.
    EXPECT_EQ(Random::UnitFromDraw(0xFFFFFF00), 1.0f);
    EXPECT_EQ(Random::UnitFromDraw(0xFFFFFFFF), 1.0f);
    EXPECT_LT(Random::UnitFromDraw(0xFFFFFE00), 1.0f);
    EXPECT_GT(Random::UnitFromDraw(0x00000100), 0.0f);

    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    struct Case {
        float min, max;
    };
    // Each pair strains the float arithmetic differently. For the widest one, max - min overflows
    // to infinity, so a plain min + unit * (max - min) would leave the bounds.
    const Case cases[] = {
        {0.1f, 0.3f},    {-2.5f, 4.0f},
        {1e-30f, 1e30f}, {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {5.0f, 5.0f},    {3.0f, -2.0f},  // swapped bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        EXPECT_EQ(Random::ScaleUnit(0.0f, c.min, c.max), c.min);
        EXPECT_EQ(Random::ScaleUnit(1.0f, c.min, c.max), c.max);
        for (float unit : {justBelowOne, 0.5f, 1e-7f}) {
            const float value = Random::ScaleUnit(unit, c.min, c.max);
            EXPECT_GE(value, std::min(c.min, c.max));
            EXPECT_LE(value, std::max(c.min, c.max));
        }
    }
}

TEST(RandomTest, FloatDrawsStayInBoundsAndSpreadEvenly) {
    Random random(1234);
    double sum = 0.0;
    constexpr int Count = 20000;
    for (int i = 0; i < Count; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        const float ranged = random.Range(-2.5f, 4.0f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 4.0f);
    }
    // The mean of 20000 uniform draws has a standard error of about 0.002, so 0.01 allows roughly
    // five of them.
    EXPECT_NEAR(sum / Count, 0.5, 0.01);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
    Random random(99);
    std::array<int, 7> counts{};
    for (int i = 0; i < 6000; ++i) {
        const int value = random.Range(0, 6);
        // These assertions leave the test on failure, so a bad value never reaches the array index
        // below.
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        ++counts[static_cast<std::size_t>(value)];
    }
    for (int face = 0; face < 6; ++face) {
        // 6000 draws over 6 values average 1000 each with a deviation near 29, so a margin of 150
        // catches real bias.
        EXPECT_GT(counts[static_cast<std::size_t>(face)], 850) << face;
        EXPECT_LT(counts[static_cast<std::size_t>(face)], 1150) << face;
    }

    struct Case {
        int min, maxExclusive, low, high;  // every draw must lie in [low, high]
    };
    // The last row spans 4294967295 values, more than an int can hold, so computing the width in
    // int would overflow.
    const Case cases[] = {
        {5, 5, 5, 5},  // empty range gives min
        {5, 2, 5, 5},  // reversed range gives min
        {-3, -1, -3, -2},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.maxExclusive);
        for (int i = 0; i < 200; ++i) {
            const int value = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(value, c.low);
            ASSERT_LE(value, c.high);
        }
    }
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
    Random random(5);
    std::array<int, 8> octants{};
    int nearSurface = 0;
    glm::vec3 sum(0.0f);
    constexpr int Count = 8000;
    for (int i = 0; i < Count; ++i) {
        const glm::vec3 point = random.InsideUnitSphere();
        const float length = glm::length(point);
        ASSERT_LE(length, 1.0f);
        if (length > 0.9f) ++nearSurface;
        // One bit per negative axis: signs (-, +, -) give 1 | 4 = octant 5.
        ++octants[(point.x < 0 ? 1U : 0U) | (point.y < 0 ? 2U : 0U) | (point.z < 0 ? 4U : 0U)];
        sum += point;
    }
    for (int count : octants) EXPECT_GT(count, Count / 8 - 200);
    // A uniform ball has 27% of its volume beyond radius 0.9.
    EXPECT_NEAR(static_cast<double>(nearSurface) / Count, 0.271, 0.03);
    // Opposite points cancel out in a centred ball, so a mean far from zero shows a lopsided draw.
    EXPECT_LT(glm::length(sum / static_cast<float>(Count)), 0.05f);
}

}  // namespace
