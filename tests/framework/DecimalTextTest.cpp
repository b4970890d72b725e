/*
 * Compares DecimalText with a table of expected texts and, where the standard library offers
 * floating-point std::to_chars, with that function's output over many values. The table runs on
 * every build, so it still covers platforms without the library function.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "framework/variables/DecimalText.h"

namespace {

using Tessel::DecimalText;

#ifdef __cpp_lib_to_chars
// The browser build prints numbers through DecimalText; it must write what std::to_chars writes
// on the desktop, character for character.
template <typename T>
std::string LibraryText(T value) {
    char buffer[64];
    // std::to_chars writes no terminating zero, so the string is built from the returned end
    // pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
#endif

// The shorter notation wins and a tie goes to the plain one: 100000 takes 6 characters against 5
// for 1e+05, while 0.001 and 1e-03 both take 5.
TEST(DecimalText, WritesTheShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {123000.0, "123000"},
        {1e5, "1e+05"},
        {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"},
        {0.001, "0.001"},
        {1e-4, "1e-04"},
        {1.25e-5, "1.25e-05"},
        {123.456, "123.456"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
    // Floats need their own digits: 0.1f widened to double would print as 0.10000000149011612.
    EXPECT_EQ(DecimalText(0.1f), "0.1");
    EXPECT_EQ(DecimalText(16777216.0f), "16777216");
    EXPECT_EQ(DecimalText(std::numeric_limits<float>::infinity()), "inf");
}

#ifdef __cpp_lib_to_chars
TEST(DecimalText, AgreesWithTheLibraryAcrossMagnitudes) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(DecimalText(value), LibraryText(value)) << value;
        const auto single = static_cast<float>(value);
        ASSERT_EQ(DecimalText(single), LibraryText(single)) << single;
    }
    // Game-sized numbers: the designers' tuning, positions and times.
    for (int i = -2000; i <= 2000; ++i) {
        const float value = static_cast<float>(i) * 0.05f;
        ASSERT_EQ(DecimalText(value), LibraryText(value)) << value;
    }
}
#endif

}  // namespace
