/*
 * Declares one constexpr table of enum values and names and checks that printing, parsing and the
 * content registry all draw on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/TypeRegistry.h"
#include "platform/core/EnumNames.h"

namespace {

enum class Side { Left = 0, Right = 5 };
inline constexpr Engine::EnumNames<Side, 2> SideNames{{{Side::Left, "Left"}, {Side::Right, "Right"}}};

}  // namespace

// The one list serves the printed name, the parsed name and the content registry's names and values.
TEST(EnumNames, NameTheValuesForPrintingParsingAndTheContentRegistry) {
    static_assert(Engine::NameOf(SideNames, Side::Right) == "Right");
    // 3 lies between the two listed values, so this valid Side has no entry and gets the fallback
    // text.
    EXPECT_EQ(Engine::NameOf(SideNames, static_cast<Side>(3)), "Unknown");
    static_assert(Engine::ValueOf(SideNames, "Right") == Side::Right);
    EXPECT_EQ(Engine::ValueOf(SideNames, "right"), std::nullopt);
    // The fallback text is not itself a name: parsing it gives no value, so a printed unknown
    // cannot come back as a Side.
    EXPECT_EQ(Engine::ValueOf(SideNames, "Unknown"), std::nullopt);

    Engine::TypeRegistry registry;
    registry.Enum<Side>("Tests.Side", SideNames);
    const Engine::EnumInfo* info = registry.FindEnum(std::type_index(typeid(Side)));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Tests.Side");
    EXPECT_EQ(info->values, (std::vector<std::pair<std::string, int64_t>>{{"Left", 0}, {"Right", 5}}));
}
