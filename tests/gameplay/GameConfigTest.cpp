/*
 * Checks the tuning asset in three stages: the values a freshly built GameConfig holds, the lookup
 * through Instance when two assets exist, and the shipped JSON loaded by ContentLoader. The last
 * stage copies the config and its grey material into a temporary project with one empty scene, so
 * the load depends on little else. Each test that calls Instance first builds its own Runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gameplay/config/ConfigTypes.h"
#include "gameplay/config/GameConfig.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "tests/support/SourceTree.h"

using namespace Engine;
using GameAssets::Scripts::GameConfig;
namespace fs = std::filesystem;

namespace {}  // namespace

TEST(GameConfig, ANewAssetHoldsTheDesignDefaults) {
    const GameConfig config;
    // Matched with `actual` by index, so a new field must go to the same place in both lists; the
    // names serve only the failure message.
    const std::vector<std::pair<const char*, float>> expected{
        {"PlayerSpeed", 5},      {"RotateSpeed", 5},        {"PlayerEndSped", 12}, {"PickUpPower", 2},
        {"ThrowPower", 2},       {"PickUpSpeed", 0.2f},     {"TorquePower", 10},   {"FollowDistance", 10},
        {"EnemySpeed", 2},       {"CounterForcePower", 10}, {"XPAmount", 100},     {"ShakeAmounth", 1},
        {"ShakeDuration", 0.5f},
    };
    const std::vector<float> actual{config.PlayerSpeed,       config.RotateSpeed,    config.PlayerEndSped,
                                    config.PickUpPower,       config.ThrowPower,     config.PickUpSpeed,
                                    config.TorquePower,       config.FollowDistance, config.EnemySpeed,
                                    config.CounterForcePower, config.XPAmount,       config.ShakeAmounth,
                                    config.ShakeDuration};
    // Stops the test here on unequal lengths, since the loop would otherwise index past the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i].second) << expected[i].first;
    EXPECT_FALSE(config.greyMat);
}

TEST(GameConfig, WithTwoAssetsTheFirstIsUsedAndTheDuplicateIsReportedOnce) {
    Runtime runtime;
    auto& first = runtime.Assets().Create<GameConfig>("resources/config/A");
    runtime.Assets().Create<GameConfig>("resources/config/B");
    // Capturing starts after both assets exist, so the single entry expected below comes from the
    // lookups, and the second lookup must add none.
    ScopedLogCapture capture;
    EXPECT_EQ(GameConfig::Instance(), &first);
    EXPECT_EQ(GameConfig::Instance(), &first);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.Entries()[0].message,
              "You have more than 1 object of type - GameAssets.Scripts.GameConfig. Choosing first.");
}

// The shipped tuning asset and its grey material, loaded through the content pipeline: every field
// it names must be one the asset registers.
TEST(GameConfig, TheShippedAssetLoadsWithItsGreyMaterialAndThrowsThatCarry) {
    const fs::path content = GameTest::ContentRoot();
    const fs::path root =
        fs::temp_directory_path() /
        ("overhead-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run may have left under the same name.
    fs::remove_all(root);
    fs::create_directories(root / "resources");
    fs::create_directories(root / "assets/materials");
    fs::copy_file(content / "resources/GameConfig.json", root / "resources/GameConfig.json");
    fs::copy_file(content / "assets/materials/Grey.json", root / "assets/materials/Grey.json");
    fs::create_directories(root / "scenes");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // loader reads it.
    std::ofstream(root / "project.json") << R"({"buildScenes": ["Game"]})";
    std::ofstream(root / "scenes/Game.json") << R"({"objects": []})";

    TypeRegistry registry;
    RegisterEngineTypes(registry);
    GameAssets::Scripts::RegisterConfigTypes(registry);
    Runtime runtime;
    ContentLoader loader(registry, root);
    ScopedLogCapture capture;
    try {
        loader.LoadProject(runtime);
    } catch (const ContentError& error) {
        // FAIL returns from the test, so the folder has to go first.
        fs::remove_all(root);
        FAIL() << error.what();
    }
    // Removed before the checks, because a failing ASSERT would leave the function and skip any
    // later cleanup.
    fs::remove_all(root);

    GameConfig* config = GameConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_TRUE(config->greyMat);
    EXPECT_EQ(config->greyMat->Path(), "assets/materials/Grey");
    // A throw's impulse is forward × ThrowPower × (1/60) × ThrowPower: a roughly 1 kg object must
    // leave far faster than the 2 units per second an enemy kill needs.
    const float impulse = config->ThrowPower * (1.0f / 60.0f) * config->ThrowPower;
    // Needs ThrowPower² above 600, a ThrowPower of about 24.5 or more; the design default of 2
    // would give only 4 / 60, about 0.07.
    EXPECT_GT(impulse, 10.0f);
}
