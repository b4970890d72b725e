#pragma once
// The one reading of an http(s) address that every part of the game uses (the command line, the
// project setting, the requests themselves), so that an address is refused where it is given
// rather than accepted there and then never delivered to.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Why `url` cannot be requested: it does not start with http:// or https:// (in any case), holds
// a space or a control character (a line break would end a request line), names no host, or
// gives a port that is not 1 to 65535. Nothing when it can be.
std::optional<std::string> HttpAddressProblem(std::string_view url);

}  // namespace Engine
