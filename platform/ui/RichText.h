#pragma once
// The small markup of rich-text labels: <color=#RRGGBB>…</color> (also #RRGGBBAA, #RGB, a few
// colour names such as "red", and the shorthand <#RRGGBB>…</color>) and <b>…</b>. Tags nest;
// a closing tag ends the innermost of its kind, and a stray one is dropped. Anything else in
// angle brackets is not markup and shows as written.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RichTextRun {
    std::string Text;
    glm::vec4 Color{1.0f};  // the label's colour, or the tag's with its alpha scaled by the label's
    bool Bold = false;

    friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

// `text` cut into runs of one look, in order; adjacent runs differ in colour or weight, and
// none is empty. Line breaks stay inside the runs' text.
std::vector<RichTextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor);

}  // namespace Engine
