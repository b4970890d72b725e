/*
 * Tests how zone colours follow level progress. ShowNextSkin reads the stored zone, applies its
 * sky colour to the main camera and then its fog colour to the render settings, and on a
 * zone-changing level stores the next zone for later. A level therefore shows the zone stored
 * before it started, and the advance becomes visible on the next start. The failure tests rely on
 * this order: what was applied before an error stays, and the stored zone is unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/level/Zoning.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;

namespace {

// Sky varies in red and fog in green, so a colour identifies both its zone and its palette.
glm::vec4 Sky(int zone) { return {0.1f * static_cast<float>(zone + 1), 0.0f, 0.0f, 1.0f}; }
glm::vec4 Fog(int zone) { return {0.0f, 0.1f * static_cast<float>(zone + 1), 0.0f, 1.0f}; }

// Three zones changing every third level, a main camera, and a level system with one long
// chapter so that any running number can be set directly.
struct ZoningTest : ::testing::Test {
    // Must precede the references below, which are created from its assets during construction.
    Runtime runtime;
    GameLevelSystem& system = runtime.Assets().Create<GameLevelSystem>("assets/levels/GameLevelSystem");
    Zoning& zoning = runtime.Assets().Create<Zoning>("assets/Zoning");
    Engine::Camera* camera = nullptr;
    // Its alpha of 0.5 differs from the 1 in the zone colours, so it cannot be mistaken for a
    // zone.
    const glm::vec4 untouched{0.5f, 0.5f, 0.5f, 0.5f};

    void SetUp() override {
        VornFramework::SubLevel chapter;
        // Twelve levels cover the running numbers 0 to 9 used by the tests.
        for (int i = 0; i < 12; ++i)
            chapter.levels.emplace_back(
                &runtime.Assets().Create<GameLevel>("assets/levels/L" + std::to_string(i)));
        system.levels.push_back(chapter);
        runtime.Assets().Load(system.Path());
        for (int zone = 0; zone < 3; ++zone) {
            zoning.skyboxColors.push_back(Sky(zone));
            zoning.fogColors.push_back(Fog(zone));
            zoning.water01Colors.push_back(glm::vec4(1.0f));
            zoning.water02Colors.push_back(glm::vec4(1.0f));
        }
        zoning.gameLevelSystem = &system;
        runtime.CreateScene("Game", [&](Engine::Scene& scene) {
            auto& object = scene.CreateObject("Main Camera");
            object.SetTag(std::string(Engine::Camera::MainCameraTag));
            camera = &object.AddComponent<Engine::Camera>();
        });
        camera->BackgroundColor = untouched;
        Render().FogColor = untouched;
    }

    Engine::RenderSettings& Render() { return runtime.Service<Engine::RenderSettings>(); }
    // With nothing stored the zone is 0, which is where a fresh install begins.
    int StoredZone() { return runtime.Prefs().GetInt("_zone_color", 0); }

    // Starts the level with running number n; the zone its colours show, or -1 for none.
    int StartLevel(int running) {
        // With a single chapter, the index inside it equals the running number.
        system.SetLevel(0, running);
        zoning.ShowNextSkin();
        for (int zone = 0; zone < 3; ++zone) {
            // Sky and fog must agree on the zone; a mixture of two zones falls through to -1.
            if (camera->BackgroundColor == Sky(zone) && Render().FogColor == Fog(zone)) return zone;
        }
        return -1;
    }
};

}  // namespace

// Level 0 shows zone 0 and stores 1. Level 3 still shows 1 but stores 2, level 6 shows 2 and wraps
// to 0, and level 9 shows 0 and stores 1.
TEST_F(ZoningTest, PlayingStraightThroughAdvancesTheZoneOnEveryThirdLevel) {
    const std::vector<int> shown = {0, 1, 1, 1, 2, 2, 2, 0, 0, 0};
    const std::vector<int> storedAfter = {1, 1, 1, 2, 2, 2, 0, 0, 0, 1};
    for (int running = 0; running < 10; ++running) {
        SCOPED_TRACE("running number " + std::to_string(running));
        EXPECT_EQ(StartLevel(running), shown[static_cast<size_t>(running)]);
        EXPECT_EQ(StoredZone(), storedAfter[static_cast<size_t>(running)]);
    }
}

// The loop ends with zone 2 stored. Restarting level 3 shows 2 and stores 0, and the next restart
// shows 0: the advance depends on the level number, not on whether it was played before.
TEST_F(ZoningTest, EveryRestartOnAZoneChangingLevelAdvancesAgain) {
    for (int running = 0; running <= 3; ++running) StartLevel(running);
    EXPECT_EQ(StartLevel(3), 2);
    EXPECT_EQ(StartLevel(3), 0);
}

TEST_F(ZoningTest, WithoutAMainCameraOnlyTheFogChanges) {
    // A camera on an inactive object no longer counts as the main one, but the zone is still
    // stored as advanced.
    camera->Owner().SetActive(false);
    zoning.ShowNextSkin();
    EXPECT_EQ(camera->BackgroundColor, untouched);
    EXPECT_EQ(Render().FogColor, Fog(0));
    EXPECT_EQ(StoredZone(), 1);
}

TEST_F(ZoningTest, AStoredZoneOutsideAPaletteFailsAndIsNotRepaired) {
    struct Case {
        const char* name;
        int stored;
        size_t fogEntries;
        glm::vec4 skyAfter;
    };
    // The sky is looked up first, so 3 and -1 fail with nothing changed. Stored zone 2 fits the
    // three sky colours but not the two fog entries, so the sky is already Sky(2) when the fog
    // lookup throws.
    const std::vector<Case> cases = {
        {"beyond every palette", 3, 3, untouched},
        {"fog palette shorter than the sky", 2, 2, Sky(2)},
        {"negative", -1, 3, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.Prefs().SetInt("_zone_color", c.stored);
        // The last case grows the palette back to three with a filler entry, which is not read
        // because the sky lookup fails first.
        zoning.fogColors.resize(c.fogEntries);
        camera->BackgroundColor = untouched;
        system.SetLevel(0, 0);  // a zone-changing level: only the failure stops the advance
        EXPECT_THROW(zoning.ShowNextSkin(), std::out_of_range);
        EXPECT_EQ(camera->BackgroundColor, c.skyAfter);
        EXPECT_EQ(Render().FogColor, untouched);
        EXPECT_EQ(StoredZone(), c.stored);
    }
}

// The step is used after the colours are set and before the zone is stored. The stored zone stays
// 0, so the second pass shows Sky(0) again.
TEST_F(ZoningTest, AZoneStepBelowOneFailsAfterTheColoursAreApplied) {
    for (int step : {0, -3}) {
        SCOPED_TRACE(step);
        zoning.levelIndexToChangeZone = step;
        EXPECT_THROW(StartLevel(0), std::domain_error);
        EXPECT_EQ(camera->BackgroundColor, Sky(0));
        EXPECT_EQ(StoredZone(), 0);
    }
}
