// The bot's eyes on the shipped Game scene and Level1: what it reads off the scene must be what
// the player is shown.

#include <gtest/gtest.h>

#include <algorithm>

#include "autoplay/SceneReader.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Joystick.h"
#include "tests/support/PlayWorld.h"

namespace {

// Matches by object id and yields nullptr when the thing was not seen. The result points into the
// sight's own list, so the sight must outlive it; a sight read in the same expression would be
// gone too early.
const Autoplay::SeenThrowable* Seen(const Autoplay::Sight& sight, const Engine::SceneObject& thing) {
    const auto found =
        std::find_if(sight.throwables.begin(), sight.throwables.end(),
                     [&](const Autoplay::SeenThrowable& seen) { return seen.id == thing.Id(); });
    return found == sight.throwables.end() ? nullptr : &*found;
}

}  // namespace

TEST(SceneReader, SeesTheLevelTheNumbersOverThingsAndTheBadge) {
    GameTest::PlayWorld world;
    Autoplay::SceneReader reader;
    // Read before the start: the level is already shown while the game still waits for the player.
    const Autoplay::Sight title = reader.Read(world.runtime);
    EXPECT_EQ(title.screen, Autoplay::Screen::Waiting);
    EXPECT_TRUE(title.levelShown);

    world.Start();
    const Autoplay::Sight sight = reader.Read(world.runtime);
    EXPECT_EQ(sight.screen, Autoplay::Screen::Playing);
    EXPECT_EQ(sight.carryLevel, 1);
    EXPECT_FALSE(sight.carrying);
    EXPECT_EQ(sight.enemies.size(), 3u);
    // Asserted and not merely expected, since the next line dereferences the optional.
    ASSERT_TRUE(sight.finish);
    EXPECT_TRUE(sight.finish->Contains(world.level->FindObject("Finish")->GetTransform().Position()));

    // A level-2 crate shows its number and is too heavy; an open one shows none.
    const auto* heavy = Seen(sight, *world.level->FindObject("Throwables/Crate3"));
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->label, 2);
    // Label 2 against the carry level of 1 read above.
    EXPECT_FALSE(sight.CanLift(*heavy));
    const auto* open = Seen(sight, *world.level->FindObject("Throwables/Crate1"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->label);
    EXPECT_TRUE(sight.CanLift(*open));
    // PlannerTest builds its crates with these two values; if the crate's shape changes, they have
    // to change there too.
    EXPECT_NEAR(open->height, 1.0f, 1e-4f);
    EXPECT_NEAR(open->underside, -0.5f, 1e-4f);
}

TEST(SceneReader, ALiftedThingRidesOnTheCharacterWhileTheBadgeHides) {
    GameTest::PlayWorld world;
    Engine::SceneObject& crate = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 1.5f});
    Autoplay::SceneReader reader;
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    // The lift shows as the crate gaining a parent, so the scene is read only after that, or once
    // the limit of 60 is reached.
    world.RunUntil([&] { return crate.Parent() != nullptr; }, 60);
    const Autoplay::Sight sight = reader.Read(world.runtime);
    EXPECT_TRUE(sight.carrying);
    const auto* seen = Seen(sight, crate);
    ASSERT_NE(seen, nullptr);
    // A carried thing stays in the list of throwables, marked as carried, and no longer counts as
    // something to lift.
    EXPECT_TRUE(seen->carried);
    EXPECT_FALSE(sight.CanLift(*seen));
}

TEST(SceneReader, AStruckEnemyAndADisabledJoystickAreSeenForWhatTheyAre) {
    GameTest::PlayWorld world;
    world.Start();
    Autoplay::SceneReader reader;
    const Autoplay::Sight before = reader.Read(world.runtime);
    ASSERT_EQ(before.enemies.size(), 3u);
    // An enemy's collider goes off as it falls limp.
    auto& enemy = dynamic_cast<Engine::SceneObject&>(*Engine::ObjectTable::Find(before.enemies.front().id));
    enemy.GetComponent<Engine::Collider>()->SetEnabled(false);
    world.runtime.RunFrame();
    const Autoplay::Sight sight = reader.Read(world.runtime);
    EXPECT_EQ(sight.enemies.size(), 2u);
    // The count alone could drop because of another enemy; this shows that the struck one is
    // missing.
    EXPECT_TRUE(std::none_of(sight.enemies.begin(), sight.enemies.end(),
                             [&](const Autoplay::SeenEnemy& seen) { return seen.id == enemy.Id(); }));

    // No frame runs between this and the next read, so the reader must take the joystick's state
    // as it is at that moment.
    world.game->FindObject("Canvas/InGamePanel/Joystick")
        ->GetComponent<Engine::Joystick>()
        ->SetEnabled(false);
    EXPECT_EQ(reader.Read(world.runtime).screen, Autoplay::Screen::Dead);
}
