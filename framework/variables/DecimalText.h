#pragma once
// The shortest decimal text of a floating-point number that reads back as the same number, in
// plain or exponent notation, whichever is shorter (plain on a tie): what std::to_chars writes
// without a format. For standard libraries without the floating-point std::to_chars (the
// browser build's); ValueText uses the library's own where it has it, and the two agree.

#include <string>

namespace Tessel {

std::string DecimalText(double value);
std::string DecimalText(float value);

}  // namespace Tessel
