#include <gtest/gtest.h>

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

// The one list serves both the printed name and the content registry's names and values.
TEST(EnumNames, NameTheValuesForPrintingAndForTheContentRegistry) {
    static_assert(Engine::NameOf(SideNames, Side::Right) == "Right");
    EXPECT_EQ(Engine::NameOf(SideNames, static_cast<Side>(3)), "Unknown");

    Engine::TypeRegistry registry;
    registry.Enum<Side>("Tests.Side", SideNames);
    const Engine::EnumInfo* info = registry.FindEnum(std::type_index(typeid(Side)));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Tests.Side");
    EXPECT_EQ(info->values, (std::vector<std::pair<std::string, int64_t>>{{"Left", 0}, {"Right", 5}}));
}
