/*
 * Steers a character with simulated joystick input, frame by frame, and checks how it walks,
 * turns, carries, throws, finishes and dies. Each test builds its own PlayWorld, so nothing
 * carries over between tests, and sets out its crate or enemy before play starts. From then on
 * time passes only through the frames a test runs, and 60 of them make one second. Results are
 * read from transforms, animator flags and physics bodies, and from the world's trace, whose
 * entries carry the frame they happened in, so a test can demand that two things share a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/animation/AnimationController.h"
#include "gameplay/config/GameConfig.h"
#include "platform/ui/Joystick.h"
#include "tests/support/PlayWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

namespace {

// The angle is unsigned, from 0 to 180, and both vectors must be non-zero because they are
// normalized first.
float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product of two parallel unit vectors just past 1, where acos gives
    // NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Dereferences the lookup directly, so the object must have an Animator.
Animator& AnimatorOf(SceneObject& object) { return *object.GetComponent<Animator>(); }

}  // namespace

TEST(PlayerMovement, TheJoystickMovesTheCharacterOverWorldAxesOnlyOncePlayStarts) {
    GameTest::PlayWorld world;
    SceneObject& player = *world.player;
    const glm::vec3 origin = player.GetTransform().Position();
    // The stick is pushed fully before Start, so the second that follows would show a large step
    // if input were already obeyed.
    world.Steer(1.0f, 0.0f);
    world.runtime.RunFrames(60);
    const glm::vec3 waited = player.GetTransform().Position();
    // Only the ground plane is compared here; the height reached by now becomes the reference for
    // the travel cases below.
    EXPECT_LT(std::hypot(waited.x - origin.x, waited.z - origin.z), 0.01f)
        << "nothing moves before GameStart";
    // Centred again before play starts, so the character stands still until the first case steers
    // it.
    world.Steer(0.0f, 0.0f);
    world.Start();

    struct Case {
        float h, v, speed;  // speed 0: the tuned one
        // Stick times speed times one second: 0.7 at speed 5 gives 3.5 on both axes, and -1 at
        // speed 12 gives -12.
        glm::vec3 travel;   // over one second
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, {5.0f, 0.0f, 0.0f}},
        {0.7f, 0.7f, 0.0f, {3.5f, 0.0f, 3.5f}},
        {-1.0f, 0.0f, 12.0f, {-12.0f, 0.0f, 0.0f}},
    };
    // The rows without a speed of their own expect 5 units a second at full stick, so they hold
    // only while the configured PlayerSpeed is 5.
    ASSERT_EQ(world.movement->Speed(), GameConfig::Require().PlayerSpeed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "joystick " << c.h << ", " << c.v);
        // The world is shared by the rows and nothing puts the speed back, so a row relying on the
        // tuned speed must come before one that sets its own.
        if (c.speed > 0.0f) world.movement->SetSpeed(c.speed);
        // Travel is measured from where the previous row left the character, not from the origin.
        const glm::vec3 before = player.GetTransform().Position();
        world.Steer(c.h, c.v);
        world.runtime.RunFrames(60);
        const glm::vec3 travel = player.GetTransform().Position() - before;
        EXPECT_NEAR(travel.x, c.travel.x, 0.02f);
        EXPECT_NEAR(travel.z, c.travel.z, 0.02f);
        EXPECT_NEAR(player.GetTransform().Position().y, waited.y, 0.02f) << "the height is never changed";
    }
}

TEST(PlayerMovement, TurnsTowardsTheJoystickByRotateSpeedTimesFrameTime) {
    struct Case {
        float rotateSpeed;
        float degreesAfterOneFrame;  // towards +X from facing +Z
    };
    // The turn covers a share of the remaining angle equal to rotateSpeed / 60, capped at the
    // whole: speed 5 gives 90 * 5 / 60 = 7.5 degrees, 60 gives exactly 90, and 600 must stop at 90
    // instead of overshooting.
    for (const Case c : {Case{5.0f, 90.0f * 5.0f / 60.0f}, Case{60.0f, 90.0f}, Case{600.0f, 90.0f}}) {
        SCOPED_TRACE(c.rotateSpeed);
        GameTest::PlayWorld world;
        // Each row has a fresh world so that it starts from facing +Z, and the speed is written
        // before play begins.
        GameConfig::Require().RotateSpeed = c.rotateSpeed;
        world.Start();
        const glm::vec3 start = world.player->GetTransform().Forward();
        world.Steer(1.0f, 0.0f);
        world.runtime.RunFrame();
        EXPECT_NEAR(DegreesBetween(start, world.player->GetTransform().Forward()), c.degreesAfterOneFrame,
                    0.1f);
    }
}

// Steering runs, letting go stops; while carrying only the carry flag is raised, and letting go
// throws in that very frame along the facing reached after the frame's turn.
TEST(PlayerMovement, ReleasingTheJoystickWhileCarryingThrowsInThatFrame) {
    GameTest::PlayWorld world;
    SceneObject& crate = world.Place("templates/throwables/Crate", {0.0f, 0.5f, 1.8f});
    world.Start();
    Animator& animator = AnimatorOf(*world.player);

    world.Steer(0.0f, 0.0f);
    world.runtime.RunFrame();
    EXPECT_TRUE(world.Traced("throw").empty()) << "releasing empty-handed throws nothing";
    EXPECT_FALSE(animator.GetBool("Run"));

    world.Steer(0.0f, 1.0f);
    world.runtime.RunFrame();
    EXPECT_TRUE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.GetBool("Carry"));
    // The crate lies 1.8 straight ahead, so walking on along +Z must lift it within two seconds;
    // the rest of the test needs it in hand.
    ASSERT_TRUE(world.RunUntil([&] { return world.hands->IsCarrying; }, 120));
    // Cleared by hand because walking had raised it: if steering with a load still set the flag,
    // it would be true again after the next frames.
    animator.SetBool("Run", false);
    // A full-length push off the +Z axis turns the character, so the throw below cannot pass by
    // simply going along its starting direction.
    world.Steer(0.6f, 0.8f);
    world.runtime.RunFrames(30);
    EXPECT_TRUE(animator.GetBool("Carry"));
    EXPECT_FALSE(animator.GetBool("Run")) << "while carrying the run flag keeps its value";
    EXPECT_EQ(crate.Parent(), world.player);

    world.Steer(0.0f, 0.0f);
    // Exactly one frame runs after the release, so a throw delayed by even a frame fails the
    // checks below.
    world.runtime.RunFrame();
    EXPECT_FALSE(world.hands->IsCarrying);
    EXPECT_FALSE(animator.GetBool("Carry"));
    const auto throws = world.Traced("throw");
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_EQ(throws[0]["frame"], world.Frame()) << "thrown in the frame the joystick came to rest";
    EXPECT_EQ(crate.Parent(), nullptr);
    const glm::vec3 velocity = crate.GetComponent<RigidBody>()->Velocity();
    EXPECT_LT(DegreesBetween(velocity, world.player->GetTransform().Forward()), 0.05f)
        << "along the facing after this frame's turn";
}

TEST(PlayerMovement, TheFinishLineFreezesTheCharacterAndThrowsWhatItCarries) {
    GameTest::PlayWorld world;
    const float line = world.level->FindObject("Finish")->GetTransform().Position().z;
    // Everything is placed relative to the line: the character 6 short of it and the crate 1.6
    // further on, which leaves 4.4 to walk with the load before finishing.
    world.player->GetTransform().SetPosition({8.0f, 0.0f, line - 6.0f});
    SceneObject& crate = world.Place("templates/throwables/Crate", {8.0f, 0.5f, line - 4.4f});
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    // Stops in the very frame the hands become empty, so the frame number read next is that of the
    // throw.
    ASSERT_TRUE(world.RunUntil([&] { return !world.hands->IsCarrying; }, 180)) << "reaches the finish line";
    const uint64_t finishFrame = world.Frame();

    const auto raises = world.Traced("raise");
    // The first position of each event in the trace, with -1 for one not raised; a missing GameEnd
    // therefore also fails the order check below.
    int finish = -1, end = -1;
    for (size_t i = 0; i < raises.size(); ++i) {
        if (raises[i].value("event", "") == "OnFinishReached" && finish < 0) finish = static_cast<int>(i);
        if (raises[i].value("event", "") == "GameEnd" && end < 0) end = static_cast<int>(i);
    }
    ASSERT_GE(finish, 0);
    ASSERT_GT(end, finish) << "OnFinishReached, then GameEnd";
    EXPECT_EQ(raises[static_cast<size_t>(end)]["frame"], finishFrame);
    EXPECT_EQ(world.Traced("throw").back()["frame"], finishFrame)
        << "the carried crate leaves in the same frame";
    EXPECT_EQ(crate.Parent(), nullptr);

    EXPECT_EQ(world.movement->rigidbody->Constraints(), RigidBodyConstraints::FreezeAll);
    EXPECT_FALSE(world.movement->dynamicJoystick->Owner().ActiveSelf()) << "the joystick disappears";
    EXPECT_FALSE(world.hands->xpSlider->Owner().Parent()->ActiveSelf()) << "the experience bar hides";
    EXPECT_TRUE(world.hands->levelText->Owner().Parent()->ActiveSelf()) << "the badge shows after the throw";

    const glm::vec3 stopped = world.player->GetTransform().Position();
    world.runtime.RunFrames(30);
    EXPECT_LT(glm::distance(world.player->GetTransform().Position(), stopped), 0.01f);

    // No guard: carried out of the trigger and back in, the character finishes again.
    const auto finishes = [&] { return world.Raised("OnFinishReached"); };
    // The finish puts the character on the level's midpoint, beyond the line: back onto the line.
    world.player->GetTransform().SetPosition({8.0f, 0.0f, line - 4.0f});
    // Frames must run while the character is outside, so that leaving the trigger is noticed
    // before it enters again.
    world.runtime.RunFrames(3);
    world.player->GetTransform().SetPosition({8.0f, 0.0f, line});
    world.runtime.RunFrames(3);
    EXPECT_EQ(finishes(), 2);
}

// An enemy's touch kills whenever it happens; a carried object is thrown by the loss's GameEnd,
// which shows the badge again, while an empty-handed death leaves the badge hidden.
TEST(PlayerMovement, AnEnemyTouchEndsTheGameAndStopsTheCharacter) {
    for (const bool carrying : {true, false}) {
        SCOPED_TRACE(carrying ? "carrying" : "empty-handed");
        GameTest::PlayWorld world;
        if (carrying) world.Place("templates/throwables/Crate", {0.0f, 0.5f, 1.8f});
        SceneObject& enemy = world.level->CreateObject("EnemyTouch");
        enemy.SetTag("Enemy");
        // The crate at 1.8 lies on the same straight path as this trigger at 3.6, so in the
        // carrying case it is in hand before the enemy is met.
        enemy.GetTransform().SetPosition({0.0f, 1.0f, 3.6f});  // short of the crate ahead
        enemy.AddComponent<BoxCollider>().SetIsTrigger(true);
        world.Start();
        world.Steer(0.0f, 1.0f);
        ASSERT_TRUE(world.RunUntil([&] { return world.movement->IsDead(); }, 180));

        EXPECT_FALSE(world.hands->IsCarrying);
        EXPECT_EQ(world.Traced("throw").size(), carrying ? 1u : 0u);
        EXPECT_EQ(world.hands->levelText->Owner().Parent()->ActiveSelf(), carrying);
        EXPECT_FALSE(world.movement->dynamicJoystick->Enabled());
        const bool lost = world.Raised("GameLost") > 0;
        EXPECT_TRUE(lost);

        // Knocked back from the enemy it ran into, in one hop, and down where it lands.
        const glm::vec3 caught = world.player->GetTransform().Position();
        world.runtime.RunFrames(30);
        const glm::vec3 dead = world.player->GetTransform().Position();
        // The character was walking along +Z, so being thrown back lowers its z; 70 percent of the
        // nominal distance is enough to pass.
        EXPECT_GT(caught.z - dead.z, 0.7f * PlayerMovement::KnockBackDistance)
            << "thrown back, away from the enemy";
        EXPECT_NEAR(dead.y, 0.0f, 0.05f) << "and down on the ground";
        // The stick was last pushed forward and has not been centred since.
        world.movement->dynamicJoystick->SetEnabled(true);  // even a live joystick moves nothing now
        world.runtime.RunFrames(30);
        EXPECT_LT(glm::distance(world.player->GetTransform().Position(), dead), 0.05f);
    }
}
