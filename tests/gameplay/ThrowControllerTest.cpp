/*
 * Plays the character's picking up, carrying and throwing in a full level, with a new world for
 * each test or case. Pushing the stick walks the character into a throwable, which is lifted on
 * contact if its level allows; letting the stick go makes the next movement step throw it. Kills
 * raise the carry level, and a check event then re-evaluates the locks. Results are read from the
 * objects themselves and from traced records of pick-ups, throws and level-ups, so positions,
 * levels and tuning have to be set before the frames that use them.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/config/GameConfig.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/tween/Tween.h"
#include "tests/support/PlayWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

TEST(ThrowController, EachFullBarRaisesTheCarryLevelAndGrowsTheNextBarByHalf) {
    GameTest::PlayWorld world;
    ThrowController& hands = *world.hands;
    EXPECT_EQ(hands.levelText->Text(), "1 lv.");
    EXPECT_FLOAT_EQ(hands.xpSlider->MaxValue, 50.0f);
    struct Row {
        int carryPower;
        float currentXp, levelXp;
    };
    // The rows follow from 100 points per kill and a bar that empties when full, dropping any
    // surplus. Kill 1 fills 50, and the next bar is 50 × 1.5 = 75; kill 2 fills that, giving
    // 112.5. Kill 3 leaves 100 of 112.5 with no level gained, and kill 4 fills it, giving 168.75.
    const Row rows[] = {{2, 0.0f, 75.0f}, {3, 0.0f, 112.5f}, {3, 100.0f, 112.5f}, {4, 0.0f, 168.75f}};
    for (size_t kill = 0; kill < std::size(rows); ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill + 1);
        world.Events().RaiseEvent(GameEventType::EnemyKill);
        const Row& row = rows[kill];
        EXPECT_EQ(hands.CarryPower, row.carryPower);
        EXPECT_FLOAT_EQ(hands.CurrentXp(), row.currentXp);
        EXPECT_FLOAT_EQ(hands.LevelXp(), row.levelXp);
        EXPECT_FLOAT_EQ(hands.xpSlider->MaxValue, row.levelXp);
        EXPECT_FLOAT_EQ(hands.xpSlider->Value(), row.currentXp);
        EXPECT_EQ(hands.levelText->Text(), std::to_string(row.carryPower) + " lv.");
    }
    // Three level-ups from four kills, as the third kill does not fill its bar.
    EXPECT_EQ(world.Traced("levelup").size(), 3u);
    EXPECT_EQ(world.Traced("raise").back().value("event", ""), "CheckLevels")
        << "the last level-up re-checks the locks";
    EXPECT_EQ(world.ActiveCopies("LevelUp").size(), 3u)
        << "one effect per level-up (the pool grows as needed)";
    for (const SceneObject* effect : world.ActiveCopies("LevelUp")) {
        EXPECT_EQ(effect->Parent(), &hands.Owner()) << "the ring goes where the character goes";
    }
}

// The rule of the carry level, on the level's own crates, and a locked object's label and arrow
// staying in place when the character bumps into it.
TEST(ThrowController, PicksUpWhatTheCarryLevelAllowsAndOnlyBumpsIntoTheRest) {
    struct Case {
        const char* crate;  // of Level1, with its level
        int carryPower;
        bool picked;
    };
    const Case cases[] = {{"Throwables/Crate1", 1, true},
                          {"Throwables/Crate3", 1, false},
                          {"Throwables/Crate3", 2, true},
                          {"Throwables/Crate4", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crate << ", carry level " << c.carryPower);
        GameTest::PlayWorld world;
        world.hands->CarryPower = c.carryPower;
        // Writing CarryPower directly does not by itself update the locks, so the event is raised
        // before IsOpen is read below.
        world.Events().RaiseEvent(GameEventType::CheckLevels);
        SceneObject& crate = *world.level->FindObject(c.crate);
        auto& throwable = *crate.GetComponent<ThrowableObject>();
        const glm::vec3 at = crate.GetTransform().Position();
        // The character stands 1.8 short of the crate on the same x, so steering straight along +z
        // leads into it.
        world.player->GetTransform().SetPosition({at.x, 0.0f, at.z - 1.8f});
        // Read before any contact, so the later label and arrow checks compare against the state
        // the crate had before the bump.
        const bool locked = !throwable.IsOpen();
        EXPECT_EQ(locked, !c.picked);
        world.Start();
        world.Steer(0.0f, 1.0f);
        // 45 frames are 0.75 seconds at 60 frames per second, time to reach the crate and, where
        // allowed, lift it.
        world.runtime.RunFrames(45);
        EXPECT_EQ(world.hands->IsCarrying, c.picked);
        EXPECT_EQ(world.hands->CarryingObject() == &crate, c.picked);
        EXPECT_EQ(world.hands->LastTouched(), &throwable) << "the last throwable touched, heavy or not";
        EXPECT_EQ(throwable.canvas->ActiveSelf(), locked) << "a locked object keeps its label";
        // Not every throwable needs to have an arrow, so a missing one is skipped.
        if (throwable.arrow) {
            EXPECT_EQ(throwable.arrow->ActiveSelf(), locked) << "and its arrow";
        }
    }
}

TEST(ThrowController, ASecondThrowableTouchedWhileCarryingIsNotPickedUpButLosesItsMarkers) {
    GameTest::PlayWorld world;
    SceneObject& first = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 1.8f});
    // In line with the first crate and further on, so the character, still walking forward after
    // the lift, runs into it while its hands are full.
    SceneObject& second = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 5.0f});
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    world.runtime.RunFrames(60);
    EXPECT_EQ(world.hands->CarryingObject(), &first);
    // A single pick-up record shows that the second crate was not lifted even for a moment, which
    // the carried object alone would not tell.
    EXPECT_EQ(world.Traced("pickup").size(), 1u);
    EXPECT_FALSE(second.GetComponent<ThrowableObject>()->arrow->ActiveSelf());
}

TEST(ThrowController, AThrowSoonAfterPickUpCompletesTheJumpOntoTheHeadFirst) {
    GameTest::PlayWorld world;
    SceneObject& crate = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 1.8f});
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    world.runtime.RunFrames(6);  // 0.1 s of a 0.2 s jump
    // If the jump had already ended, the checks below would pass without showing that the throw
    // completes it.
    ASSERT_TRUE(world.hands->PickUpJump().IsPlaying());
    // Letting go of the stick is what triggers the throw, in the movement step of the next frame.
    world.Steer(0.0f, 0.0f);
    world.runtime.RunFrame();
    EXPECT_TRUE(world.hands->PickUpJump().IsComplete());
    EXPECT_FALSE(world.hands->IsCarrying);
    // Character height 2 + half the crate's 1: where the completed jump puts it, on the head of the
    // character as it stands now, and where the throw starts from.
    const glm::vec3 head = world.player->GetTransform().Position() + glm::vec3(0.0f, 2.5f, 0.0f);
    EXPECT_LT(glm::distance(crate.GetTransform().Position(), head), 1e-3f);
    EXPECT_EQ(crate.Layer(), 8) << "on the carried layer until its first contact";
    // The crate has to be able to collide in flight, or the first contact that ends its time on
    // the carried layer could not happen.
    EXPECT_TRUE(crate.GetComponent<BoxCollider>()->Enabled());
}

// The impulse is forward × ThrowPower × Δt × ThrowPower: four times as strong for twice the power,
// a hundred times for ten times; at 60 frames per second and ThrowPower 2 it is 4 / 60.
TEST(ThrowController, TheThrowImpulseGrowsWithTheSquareOfThrowPower) {
    for (const float power : {2.0f, 4.0f, 20.0f}) {
        SCOPED_TRACE(power);
        GameTest::PlayWorld world;
        GameConfig::Require().ThrowPower = power;
        SceneObject& crate = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 1.8f});
        ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
        // 20 frames are a third of a second, longer than the 0.2 second jump, so here the throw
        // starts from a finished pick-up.
        world.runtime.RunFrames(20);
        world.Steer(0.0f, 0.0f);
        // Just one frame, so that the velocity read below is still the one the impulse gave.
        world.runtime.RunFrame();
        const auto throws = world.Traced("throw");
        ASSERT_EQ(throws.size(), 1u);
        const auto& impulse = throws[0]["impulse"];
        const glm::vec3 traced{impulse[0].get<float>(), impulse[1].get<float>(), impulse[2].get<float>()};
        // Power 2 gives 4 / 60, about 0.067, and power 20 gives 400 / 60, about 6.67. Dividing by
        // the mass turns this impulse into the speed of a body that starts from rest.
        const float expected = power * power / 60.0f;
        EXPECT_NEAR(glm::length(traced), expected, 1e-3f);
        const RigidBody& body = *crate.GetComponent<RigidBody>();
        EXPECT_NEAR(glm::length(body.Velocity()), expected / body.Mass(), 1e-4f)
            << "a change of momentum at once";
    }
}

// With the shipped tuning a throw carries a crate 8 to 15 units; the crate lands on the default
// layer, still a throwable, and can be picked up again where it lies.
TEST(ThrowController, AShippedThrowCarriesACrateEightToFifteenUnitsAndItCanBeLiftedAgain) {
    GameTest::PlayWorld world;
    world.player->GetTransform().SetPosition({8.0f, 0.0f, 2.0f});
    SceneObject& crate = world.Place("templates/throwables/Crate", {8.0f, 0.5f, 3.8f});
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    world.runtime.RunFrames(20);
    world.Steer(0.0f, 0.0f);
    world.runtime.RunFrame();
    // Taken from the character right after the throw, since the crate leaves from above its head.
    const glm::vec3 from = world.player->GetTransform().Position();
    RigidBody& body = *crate.GetComponent<RigidBody>();
    // Half a second of flight passes before the wait for rest begins, so a slow moment at the very
    // start cannot be taken for the landing.
    world.runtime.RunFrames(30);
    ASSERT_TRUE(world.RunUntil([&] { return glm::length(body.Velocity()) < 0.05f; }, 600));
    const glm::vec3 to = crate.GetTransform().Position();
    // Measured on the ground plane: the crate starts at head height and ends on the floor, and
    // that drop must not count as distance.
    const float distance = std::hypot(to.x - from.x, to.z - from.z);
    EXPECT_GE(distance, 8.0f);
    EXPECT_LE(distance, 15.0f);
    EXPECT_EQ(crate.Layer(), 0);
    EXPECT_TRUE(crate.CompareTag("Throwable"));

    // The throw went forward, so steering along +z again leads the character to where the crate
    // lies.
    world.Steer(0.0f, 1.0f);
    ASSERT_TRUE(world.RunUntil([&] { return world.hands->IsCarrying; }, 300))
        << "walks up to it and lifts it";
    EXPECT_EQ(world.hands->CarryingObject(), &crate);
}

// With the joystick at rest, a throwable that runs into the character is lifted by the contact and
// thrown by the next movement step, its jump completed at once.
TEST(ThrowController, SomethingThatRunsIntoTheRestingCharacterIsLiftedAndThrownAtOnce) {
    GameTest::PlayWorld world;
    SceneObject& crate = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 3.0f});
    world.Start();
    world.Steer(0.0f, 0.0f);
    // Sent towards the character at 6 units per second from 3 units away, the crate arrives in
    // about half a second, within the 60 frames allowed below.
    crate.GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, -6.0f});
    ASSERT_TRUE(world.RunUntil([&] { return !world.Traced("pickup").empty(); }, 60));
    // The frame number is kept so that the throw can be shown to fall in the same frame as the
    // pick-up, not merely soon after it.
    const uint64_t lifted = world.Traced("pickup")[0]["frame"];
    ASSERT_TRUE(world.RunUntil([&] { return !world.Traced("throw").empty(); }, 3));
    EXPECT_EQ(world.Traced("throw")[0]["frame"], lifted)
        << "the movement step follows the contact in that frame";
    EXPECT_TRUE(world.hands->PickUpJump().IsComplete());
    EXPECT_FALSE(world.hands->IsCarrying);
    // A thrown crate belongs to no parent, so it no longer moves along with the character.
    EXPECT_EQ(crate.Parent(), nullptr);
}
