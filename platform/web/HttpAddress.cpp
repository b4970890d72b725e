/*
 * Checks the text of an http(s) address and words the first problem found, without any network
 * access. The checks narrow one view step by step: scheme off, then path, query and fragment off,
 * then user details off, then host and port apart. Each cut relies on the one before it.
 */
#include "platform/web/HttpAddress.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::optional<std::string> HttpAddressProblem(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(url, scheme)) rest = url.substr(scheme.size());
    }
    if (rest.data() == nullptr) return "expected an http:// or https:// address";
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; })) {
        return "the address holds a space or a control character (a line break, say)";
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    const size_t close = authority.starts_with('[') ? authority.find(']') : std::string_view::npos;
    // For "[::1]:8080" the search starts at the bracket, so the colons inside it are passed over:
    // host "[::1]", port "8080".
    const size_t colon = authority.find(':', close == std::string_view::npos ? 0 : close);
    if (colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty()) return "the address gives an empty port";
    }
    if (host.empty() || host == "[]") return "the address names no host";
    if (!port.empty()) {
        const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(),
                                                            [](char c) { return c >= '0' && c <= '9'; });
        // Five digits at most keep stol in range; a longer or non-numeric port becomes 0 and is
        // refused below.
        const long number = digits ? std::stol(std::string(port)) : 0;
        if (number < 1 || number > 65535)
            return "the address's port '" + std::string(port) + "' is not 1 to 65535";
    }
    return std::nullopt;
}

}  // namespace Engine
