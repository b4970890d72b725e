/*
 * Writes a number by searching for its shortest digits and then laying them out. Shortest first
 * answers NaN, infinity and zero, then tries digit counts in exponent notation until the text
 * reads back exactly, and rebuilds those digits in plain notation to compare lengths. The sign is
 * set aside at the start and put back at the end.
 */
#include "framework/variables/DecimalText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Tessel {

namespace {

// The unnamed parameter only picks the overload, so a float is tested with float rounding and
// stops at fewer digits.
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

template <typename T>
std::string Shortest(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const std::string sign = value < 0 ? "-" : "";
    const T magnitude = std::fabs(value);
    // The fewest significant digits that read back exactly, in exponent notation: d.ddde±XX.
    char text[64];
    // max_digits10 digits (9 for float, 17 for double) always read back exactly, so the loop ends
    // on a usable text.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
        if (ReadBack(text, T{}) == magnitude) break;
    }
    const std::string scientific(text);
    const size_t e = scientific.find('e');
    std::string significand;
    for (size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.') significand += scientific[i];
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(significand.size());
    std::string plain;
    if (exponent >= count - 1) {
        // A whole number: as long as the shortest digits padded with zeros, but written exactly,
        // as the library writes it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        plain = whole;
    } else if (exponent >= 0) {
        // 12.5 gives digits 125 and exponent 1, so the point goes after two digits.
        plain = significand.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                significand.substr(static_cast<size_t>(exponent + 1));
    } else {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + significand;
    }
    // A tie goes to plain: 0.001 and 1e-03 both take five characters, while 100000 loses to 1e+05.
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace

std::string DecimalText(double value) { return Shortest(value); }
std::string DecimalText(float value) { return Shortest(value); }

}  // namespace Tessel
