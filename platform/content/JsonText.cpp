#include "platform/content/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace Engine {

namespace {

// A lenient pass over the text that knows only where values sit: it follows strings, brackets,
// commas and object keys, and leaves every question of syntax to the parser after it.
class ShapeScan {
public:
    ShapeScan(std::string_view text, size_t maxDepth) : text(text), maxDepth(maxDepth) {}

    void Run() {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                i = SkipString(i);
            } else if (c == '{' || c == '[') {
                if (levels.size() >= maxDepth) {
                    throw JsonTextError(
                        Pointer(), "nests deeper than " + std::to_string(maxDepth) + " arrays and objects");
                }
                levels.push_back(Level{c == '{', 0, {}, true});
            } else if (c == '}' || c == ']') {
                if (!levels.empty()) levels.pop_back();
            } else if (c == ',') {
                if (!levels.empty()) levels.back().NextMember();
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                i = CheckNumber(i);
            }
        }
    }

private:
    struct Level {
        bool object;
        size_t index = 0;
        std::string key;
        bool expectKey = true;

        void NextMember() {
            if (object) {
                expectKey = true;
            } else {
                ++index;
            }
        }
    };

    // The pointer of the value that starts at the scan position.
    std::string Pointer() const {
        std::string pointer;
        for (const Level& level : levels) {
            pointer += '/';
            pointer += level.object ? EscapeJsonPointerToken(level.key) : std::to_string(level.index);
        }
        return pointer;
    }

    // Returns the position of the closing quote (or the end of a text that stops inside a string).
    size_t SkipString(size_t open) {
        size_t i = open + 1;
        while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2u : 1u;
        if (!levels.empty() && levels.back().object && levels.back().expectKey) {
            levels.back().key = Unescaped(text.substr(open + 1, std::min(i, text.size()) - open - 1));
            levels.back().expectKey = false;
        }
        return i;
    }

    // Keys are rarely escaped; the escapes of the characters a key most likely holds are undone,
    // any other (\u…, \n) stays as written.
    static std::string Unescaped(std::string_view raw) {
        std::string key;
        for (size_t i = 0; i < raw.size(); ++i) {
            const bool simple = raw[i] == '\\' && i + 1 < raw.size() &&
                                std::string_view("\"\\/").find(raw[i + 1]) != std::string_view::npos;
            key += simple ? raw[++i] : raw[i];
        }
        return key;
    }

    size_t CheckNumber(size_t start) {
        size_t end = start;
        while (end < text.size() &&
               std::string_view("+-0123456789.eE").find(text[end]) != std::string_view::npos)
            ++end;
        const std::string number(text.substr(start, end - start));
        if (!std::isfinite(std::strtod(number.c_str(), nullptr))) {
            throw JsonTextError(Pointer(), "the number " + number + " is out of range");
        }
        return end - 1;
    }

    std::string_view text;
    size_t maxDepth;
    std::vector<Level> levels;
};

// The library's message without its "[json.exception.kind.id] " prefix.
std::string PlainMessage(const nlohmann::json::exception& error) {
    const std::string_view text = error.what();
    const auto close = text.find("] ");
    return std::string(text.starts_with("[json.exception.") && close != std::string_view::npos
                           ? text.substr(close + 2)
                           : text);
}

}  // namespace

std::string EscapeJsonPointerToken(std::string_view key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

nlohmann::json ParseJsonText(std::string_view text, size_t maxDepth) {
    // The parser takes a NUL byte for the end of the text and would quietly ignore what follows.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw JsonTextError(
            "", "holds a NUL byte (at byte " + std::to_string(nul + 1) + "), which JSON text never does");
    }
    ShapeScan(text, maxDepth).Run();
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw JsonTextError("", PlainMessage(error));
    }
}

}  // namespace Engine
