/*
 * Checks ParseRichText on its own, with no window or renderer. A table pairs marked-up strings
 * with the runs of text, colour and boldness they must give, and a loop compares them field by
 * field. A second test passes a half-transparent label colour and looks at the alpha of the runs.
 * The label's colour goes in as the starting look, so text outside any colour tag is expected to
 * keep it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

using namespace Engine;

namespace {

constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

TEST(UiRendererRichTextTest, MarkupSplitsTextIntoRunsOfOneLook) {
    struct Case {
        std::string text;
        std::vector<RichTextRun> runs;
    };
    const std::vector<Case> cases = {
        {"Level 3", {{"Level 3", White, false}}},
        {"<color=#FF0000>12</color> lv.", {{"12", Red, false}, {" lv.", White, false}}},
        {"<color=#f00>a<color=#00ff00>b</color>c</color>d",
         {{"a", Red, false}, {"b", Green, false}, {"c", Red, false}, {"d", White, false}}},
        {"<b>+5</b> coins", {{"+5", White, true}, {" coins", White, false}}},
        {"<color=red><b>x</b></color>", {{"x", Red, true}}},
        {"<color=\"#00FF00\">go</color>", {{"go", Green, false}}},
        {"<#00FF00>go</color>", {{"go", Green, false}}},
        {"</color></b>stray", {{"stray", White, false}}},
        {"line one\nline two", {{"line one\nline two", White, false}}},
        {"", {}},
        // Not markup: shown as written.
        {"<size=40>big</size>", {{"<size=40>big</size>", White, false}}},
        {"a < b > c", {{"a < b > c", White, false}}},
        {"<color=#GG0000>x", {{"<color=#GG0000>x", White, false}}},
        {"<color=#FF0000", {{"<color=#FF0000", White, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<RichTextRun> runs = ParseRichText(c.text, White);
        // Stops the test on a mismatch, because the loop below indexes c.runs by the number of
        // parsed runs and would read past its end.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, c.runs[i].Text);
            EXPECT_EQ(runs[i].Bold, c.runs[i].Bold);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(runs[i].Color[k], c.runs[i].Color[k], 1e-3f) << "component " << k;
        }
    }
}

TEST(UiRendererRichTextTest, ATagsColourFadesWithTheLabel) {
    const glm::vec4 halfFaded{1.0f, 1.0f, 1.0f, 0.5f};
    const std::vector<RichTextRun> runs =
        ParseRichText("<color=#FF0000>a</color><color=#FF000080>b", halfFaded);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].Color.a, 0.5f) << "a colour without alpha takes the label's";
    // Alpha 0x80 is 128 / 255 = 0.502, and times the label's 0.5 that gives 0.251, hence the
    // tolerance of 0.01 around 0.25.
    EXPECT_NEAR(runs[1].Color.a, 0.25f, 0.01f) << "a colour's own alpha is scaled by the label's";
}
