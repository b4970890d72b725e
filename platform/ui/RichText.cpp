/*
 * Cuts marked-up text into styled runs in a single pass. Parser walks the characters, lets Tag
 * change the open colours and the bold depth, and has Append add every other character to the last
 * run or start a new one. Tag gets its colours from ParseColor and ParseHex, whose empty result
 * means the brackets are not markup and stay in the text.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace Engine {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "#RGB", "#RRGGBB" or "#RRGGBBAA"; the colour's own alpha (1 when it has none) is scaled by
// `alpha`, so that fading the label fades coloured runs too.
std::optional<glm::vec4> ParseHex(std::string_view value, float alpha) {
    if (value.empty() || value[0] != '#') return std::nullopt;
    value.remove_prefix(1);
    std::array<int, 8> digits{};
    if (value.size() != 3 && value.size() != 6 && value.size() != 8) return std::nullopt;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::optional<int> d = HexDigit(value[i]);
        if (!d) return std::nullopt;
        digits[i] = *d;
    }
    // Six digits fill only red, green and blue below, so this alpha stands; eight digits overwrite
    // it, and it is multiplied in again afterwards.
    glm::vec4 color{0.0f, 0.0f, 0.0f, alpha};
    if (value.size() == 3) {
        // Multiplying by 17 doubles the digit, as in the long form: 8 becomes 136, which is hex
        // 88, and f becomes 255.
        for (int i = 0; i < 3; ++i)
            color[i] = static_cast<float>(digits[static_cast<size_t>(i)] * 17) / 255.0f;
        return color;
    }
    for (size_t i = 0; i < value.size() / 2; ++i) {
        color[static_cast<glm::length_t>(i)] =
            static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    if (value.size() == 8) color.a *= alpha;
    return color;
}

std::optional<glm::vec4> ParseColor(std::string_view value, float alpha) {
    // The size check keeps a lone quote character from counting as both its opening and closing
    // quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (auto hex = ParseHex(value, alpha)) return hex;
    static constexpr std::pair<std::string_view, glm::vec3> names[] = {
        {"white", {1.0f, 1.0f, 1.0f}},  {"black", {0.0f, 0.0f, 0.0f}},     {"red", {1.0f, 0.0f, 0.0f}},
        {"green", {0.0f, 1.0f, 0.0f}},  {"blue", {0.0f, 0.0f, 1.0f}},      {"yellow", {1.0f, 0.92f, 0.016f}},
        {"orange", {1.0f, 0.5f, 0.0f}}, {"purple", {0.63f, 0.13f, 0.94f}}, {"grey", {0.5f, 0.5f, 0.5f}},
    };
    // Names match exactly, in lower case only.
    for (const auto& [name, rgb] : names) {
        if (name == value) return glm::vec4(rgb, alpha);
    }
    return std::nullopt;
}

class Parser {
public:
    explicit Parser(const glm::vec4& base) : base(base) {}

    std::vector<RichTextRun> Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
            // When the tag is refused, only the '<' is appended and the scan resumes right after
            // it. In "<<b>" the first try sees "<b" and fails, then the second '<' opens a real
            // bold tag.
            if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
            Append(text[i]);
            ++i;
        }
        // Moves the runs out, so a Parser serves for one text.
        return std::move(runs);
    }

private:
    // Applies a tag's effect; false when it is not markup.
    bool Tag(std::string_view tag) {
        if (tag == "b") {
            ++bold;
            return true;
        }
        if (tag == "/b") {
            // A stray closing tag must not take the depth below zero, or the next <b> would have
            // no effect.
            if (bold > 0) --bold;
            return true;
        }
        if (tag == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        std::optional<glm::vec4> color;
        if (tag.starts_with("color=")) {
            // The alpha comes from the base colour, not from an enclosing tag, so nested colours
            // do not multiply their alphas.
            color = ParseColor(tag.substr(6), base.a);
        } else if (tag.starts_with("#")) {
            color = ParseHex(tag, base.a);
        }
        if (!color) return false;
        colors.push_back(*color);
        return true;
    }

    void Append(char c) {
        const glm::vec4 color = colors.empty() ? base : colors.back();
        const bool isBold = bold > 0;
        // Runs are split when a character arrives, not when a tag does, so "a<b></b>c" stays one
        // run "ac" and tags without text leave no empty run.
        if (runs.empty() || runs.back().Color != color || runs.back().Bold != isBold) {
            runs.push_back({{}, color, isBold});
        }
        runs.back().Text.push_back(c);
    }

    glm::vec4 base;
    // The open colour tags, innermost last; empty means the base colour applies.
    std::vector<glm::vec4> colors;
    int bold = 0;
    std::vector<RichTextRun> runs;
};

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor) {
    return Parser(baseColor).Run(text);
}

}  // namespace Engine
