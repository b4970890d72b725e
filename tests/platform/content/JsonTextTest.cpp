/*
 * Feeds ParseJsonText a table of texts it must refuse, comparing the JSON pointer and the start of
 * the message in the error it throws, and then one text that just fits the limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/JsonText.h"

using namespace Engine;

namespace {

// One refused text and the error expected for it.
struct Refusal {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    size_t maxDepth;
    std::string pointer;
    std::string message;  // the start of it
};

// In the first text the root object, the array and the object in it make three levels, so the
// array under "b~/c" is the fourth; in its pointer ~ becomes ~0 and / becomes ~1. The texts with a
// NUL give their length, as the string would otherwise end there. Byte positions count from 1.
const Refusal refusals[] = {
    {"TooDeepBelowKeysAndIndices", R"({"a": [1, {"b~/c": [[0]]}]})", 3, "/a/1/b~0~1c",
     "nests deeper than 3 arrays and objects"},
    {"EscapedQuoteInAKey", R"({"say \"hi\"": [[]]})", 2, "/say \"hi\"/0", "nests deeper than 2"},
    {"BracketsInsideStringsDoNotCount", R"(["[[[[{{{{", {"x": "]]]"}, 1e400])", 2, "/2",
     "the number 1e400 is out of range"},
    {"NumberBeyondADoubleAtTheRoot", "-2e308", 8, "", "the number -2e308 is out of range"},
    {"NotJson", R"({"a": })", 8, "", "parse error at line 1, column 7"},
    // The parser would stop at the NUL and take the document before it.
    {"NulAfterADocument", std::string("{\"a\": 1}\0{{{", 12), 8, "", "holds a NUL byte (at byte 9)"},
    {"NulInsideAString", std::string("[\"a\0b\"]", 7), 8, "", "holds a NUL byte (at byte 4)"},
};

class JsonTextRefusal : public ::testing::TestWithParam<Refusal> {};

// GoogleTest finds this by the argument's namespace, so it must stay beside Refusal.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

}  // namespace

TEST_P(JsonTextRefusal, NamesThePointerAndTheReason) {
    const Refusal& refusal = GetParam();
    try {
        ParseJsonText(refusal.text, refusal.maxDepth);
        FAIL() << "accepted";
    } catch (const JsonTextError& error) {
        EXPECT_EQ(error.Pointer(), refusal.pointer);
        EXPECT_TRUE(std::string(error.what()).starts_with(refusal.message)) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonTextRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, TextWithinTheLimitParsesAsUsual) {
    // The inner array is exactly at level 3, and the bracket in the string adds none. A number too
    // small for a double becomes 0, whereas one too large is refused.
    const nlohmann::json value = ParseJsonText(R"({"a": [[1, "]"], {"b": 1e-400}]})", 3);
    EXPECT_EQ(value["a"][0][1], "]");
    EXPECT_EQ(value["a"][1]["b"], 0.0);
}
