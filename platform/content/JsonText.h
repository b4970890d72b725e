#pragma once
// Reading JSON text that comes from outside the program (content files, input scripts) without
// trusting its shape.
//
// The parser itself is iterative, but copying, comparing and printing a value recurse once per
// nesting level, and so does every reader that walks a tree. The text is therefore scanned before
// it is parsed: nesting deeper than the caller's limit is refused there, so nothing downstream
// ever meets an unbounded tree. Numbers that no double can hold are refused at the same point, so
// both problems are reported at the JSON pointer of the offending value.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class JsonTextError : public std::runtime_error {
public:
    JsonTextError(std::string pointer, const std::string& message)
        : std::runtime_error(message), pointer(std::move(pointer)) {}
    // RFC 6901 pointer of the offending value; empty when the problem is the text as a whole
    // (it is not JSON, or it ends early).
    const std::string& Pointer() const { return pointer; }

private:
    std::string pointer;
};

// Parses `text`, allowing at most `maxDepth` arrays and objects inside one another. Throws
// JsonTextError for text nested deeper, a number out of a double's range, a NUL byte anywhere, or
// text that is not JSON; the message is plain words for a person (no library prefix).
nlohmann::json ParseJsonText(std::string_view text, size_t maxDepth);

// A JSON pointer token for an object key ("~" and "/" escaped as RFC 6901 asks).
std::string EscapeJsonPointerToken(std::string_view key);

}  // namespace Engine
