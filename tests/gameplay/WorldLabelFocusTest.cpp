// Which level badges Level1 shows as it is played: near the character or in its section, faded
// with distance, never under the HUD, in the colour code of what the character can lift.

#include <gtest/gtest.h>

#include "gameplay/effects/WorldLabelFocus.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/ui/Canvas.h"
#include "tests/support/PlayWorld.h"

using namespace GameAssets::Scripts;

namespace {

struct Focus : GameTest::PlayWorld {
    WorldLabelFocus& focus = *game->FindObject("Labels")->GetComponent<WorldLabelFocus>();

    ThrowableObject& Throwable(const char* path) {
        return *level->FindObject(path)->GetComponent<ThrowableObject>();
    }
    float Alpha(const char* path) {
        const Engine::CanvasGroup* group = Throwable(path).canvas->GetComponent<Engine::CanvasGroup>();
        return group ? group->Alpha() : -1.0f;
    }
    void PutCharacterAt(const glm::vec3& where) {
        player->GetTransform().SetPosition(where);
        runtime.RunFrame();
    }
};

}  // namespace

TEST(WorldLabelFocus, BadgesFadeWithDistanceAndFarOnesShowOnlyInTheCharactersSection) {
    Focus world;
    const struct {
        float distance;
        bool inSection;
        float alpha;
    } cases[] = {{0.0f, false, 1.0f},  {6.0f, false, 1.0f},    {12.0f, false, 0.675f},
                 {12.5f, false, 0.0f}, {12.5f, true, 0.6479f}, {40.0f, true, 0.35f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(world.focus.BadgeAlpha(c.distance, c.inSection), c.alpha, 1e-4)
            << c.distance << " " << c.inSection;
    }

    // At the start: the first section's locked crate (16 away) shows, greyed and padlocked; the
    // second section's barrel does not; the passer-by nearby is blue, one the character can lift.
    world.PutCharacterAt({0.0f, 0.0f, 0.0f});
    EXPECT_GT(world.Alpha("Throwables/Crate3"), 0.0f);
    EXPECT_LT(world.Alpha("Throwables/Crate3"), 1.0f);
    EXPECT_EQ(world.Throwable("Throwables/Crate3").levelBackground->Color, ThrowableObject::LockedBadge);
    EXPECT_TRUE(world.Throwable("Throwables/Crate3").lockIcon->ActiveSelf());
    EXPECT_EQ(world.Alpha("Throwables/Barrel3"), 0.0f);
    EXPECT_GT(world.Alpha("Person1"), 0.0f);
    EXPECT_EQ(world.Throwable("Person1").levelBackground->Color, ThrowableObject::LiftableBadge);
    EXPECT_FALSE(world.Throwable("Person1").lockIcon->ActiveSelf());

    // In the second section the first one's crate is out of sight and the barrel shows.
    world.PutCharacterAt({0.0f, 0.0f, 28.0f});
    EXPECT_EQ(world.Alpha("Throwables/Crate3"), 0.0f);
    EXPECT_GT(world.Alpha("Throwables/Barrel3"), 0.0f);
}

TEST(WorldLabelFocus, ABadgeThatWouldCoverTheHudIsHidden) {
    Focus world;
    world.PutCharacterAt({0.0f, 0.0f, 0.0f});
    ASSERT_GT(world.Alpha("Person1"), 0.0f);
    // The main panel fills the screen before the start: as a HUD widget it covers every badge.
    world.focus.hud.emplace_back(*world.game->FindObject("Canvas/MainPanel"));
    world.runtime.RunFrame();
    EXPECT_EQ(world.Alpha("Person1"), 0.0f);
    EXPECT_EQ(world.Alpha("Throwables/Crate3"), 0.0f);
}
