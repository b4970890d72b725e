#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/config/GameConfig.h"
#include "gameplay/finish/FinishEnemy.h"
#include "gameplay/finish/FinishGameplay.h"
#include "gameplay/finish/FinishPowerPanel.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "tests/support/PlayWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

namespace {

// Level1 played up to its finish line: the character starts just before it and runs in.
struct AtTheFinish : GameTest::PlayWorld {
    FinishGameplay& finish = *level->FindObject("LevelGameplay")->GetComponent<FinishGameplay>();
    FinishPowerPanel& panel = *game->FindObject("FinishPower")->GetComponent<FinishPowerPanel>();

    AtTheFinish() {
        Start();
        player->GetTransform().SetPosition({0.0f, 0.0f, 42.5f});
        Steer(0.0f, 1.0f);
        EXPECT_TRUE(RunUntil([&] { return finish.isFinished; }, 60));
        Steer(0.0f, 0.0f);
    }

    // `fingers` fingers down together and up, then `gap` more frames.
    void Tap(int gap = 2, int fingers = 1) {
        Input& input = Input::Current();
        for (int id = 0; id < fingers; ++id)
            input.InjectFingerDown(id, {540.0f + 100.0f * static_cast<float>(id), 1000});
        runtime.RunFrame();
        for (int id = 0; id < fingers; ++id) input.InjectFingerUp(id);
        runtime.RunFrame();
        runtime.RunFrames(gap);
    }

    float Meter() const { return panel.powerSlider->Value(); }
    float SpineBend() const { return QuatToEuler(panel.PlayerSpine->GetTransform().LocalRotation()).x; }
    // How far the spine has bent back since `before`, in degrees (Euler angles wrap at 360).
    float BentSince(float before) const { return std::remainder(before - SpineBend(), 360.0f); }

    std::string LiveCamera() { return Traced("camera").back()["live"]; }
};

}  // namespace

// The finish puts the character on the midpoint; the throwable leaps onto it, and after the
// leap the throw camera is live and the main camera looks at and follows the throwable.
TEST(FinishGameplay, TheThrowableLeapsOntoTheSpineAndTheThrowCameraTakesOver) {
    AtTheFinish world;
    const glm::vec3 mid = world.finish.midPoint->GetTransform().Position();
    EXPECT_NEAR(world.player->GetTransform().Position().x, mid.x, 1e-4f);
    EXPECT_NEAR(world.player->GetTransform().Position().z, mid.z, 1e-4f);
    EXPECT_TRUE(world.panel.FinishPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(world.Meter(), 0.0f) << "the tap that started the level did not count";

    SceneObject& thrown = world.finish.throwingObject->Owner();
    EXPECT_NE(thrown.Parent(), world.finish.playerSpine.Get()) << "still leaping";
    world.runtime.RunFrames(26);  // 0.4 s and a frame
    EXPECT_EQ(thrown.Parent(), world.finish.playerSpine.Get());
    EXPECT_TRUE(world.finish.throwCamera->Owner().ActiveSelf());
    EXPECT_EQ(world.finish.finishCamera->Follow.Get(), &thrown);
    EXPECT_EQ(world.finish.finishCamera->LookAt.Get(), &thrown);
}

// The meter is a gate: quick taps fill it (7 × 16 clamps at 100) and throw once; taps at 1.25 a
// second never lift it above 16 while it drains 20 a second.
TEST(FinishPowerPanel, SevenQuickTapsThrowAndSlowTapsNeverDo) {
    struct Case {
        const char* name;
        int gap;  // frames between one tap's release and the next tap
        int taps;
        bool throws;
    };
    const Case cases[] = {{"quick", 2, 7, true}, {"1.25 a second", 46, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtTheFinish world;
        float highest = 0.0f;
        for (int tap = 1; tap <= c.taps; ++tap) {
            EXPECT_EQ(world.Raised("OnObjectThrowed"), 0u) << "before tap " << tap;
            world.Tap(c.gap);
            highest = std::max(highest, world.Traced("power_tap").back()["meter"].get<float>());
        }
        EXPECT_EQ(world.Raised("OnObjectThrowed"), c.throws ? 1u : 0u);
        EXPECT_EQ(world.finish.isThrowed, c.throws);
        if (!c.throws) {
            EXPECT_LE(highest, 16.0f + 1e-3f);
        }
    }
}

// While the meter charges the view shows the group the ball is thrown at: the main camera during
// the leap, the throw camera once the ball rides on the spine, both in the portrait screen.
TEST(FinishGameplay, TheViewFramesTheFinishEnemiesWhileTheMeterCharges) {
    AtTheFinish world;
    const std::vector<SceneObject*> targets = world.level->FindObject("FinishArea/FinishEnemies")->Children();
    for (const int frames : {3, 21, 40}) {  // into the leap, its end, the throw camera settled
        world.runtime.RunFrames(frames);
        SCOPED_TRACE(world.LiveCamera());
        for (SceneObject* target : targets) {
            for (const float height : {0.2f, 1.8f}) {  // feet and head
                const glm::vec3 at = target->GetTransform().Position() + glm::vec3(0.0f, height, 0.0f);
                const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(at, ReferenceResolution);
                EXPECT_GT(screen.z, 0.0f) << target->Name();
                EXPECT_TRUE(screen.x > 0.0f && screen.x < ReferenceResolution.x)
                    << target->Name() << " x " << screen.x;
                EXPECT_TRUE(screen.y > 0.0f && screen.y < ReferenceResolution.y)
                    << target->Name() << " y " << screen.y;
            }
        }
    }
    EXPECT_EQ(world.LiveCamera(), "FinishArea/ThrowCamera");
}

// However fast the meter fills, the throw leaves the leap behind: the throwable flies from where
// the leap ends, the main camera follows it and the throw camera stays off for good.
TEST(FinishGameplay, AThrowDuringTheLeapLandsItFirstAndLeavesTheMainCameraLive) {
    struct Case {
        const char* name;
        int waitBefore;  // frames from the finish to the first tap; the leap takes 24
        int gap;
        int fingers;
        int taps;
    };
    const Case cases[] = {
        {"taps after the leap", 26, 2, 1, 7},
        {"taps during the leap", 0, 0, 1, 7},
        {"three fingers at once", 0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtTheFinish world;
        world.runtime.RunFrames(c.waitBefore);
        for (int tap = 0; tap < c.taps; ++tap) world.Tap(c.gap, c.fingers);
        ASSERT_TRUE(world.finish.isThrowed);
        SceneObject& thrown = world.finish.throwingObject->Owner();
        const float thrownFrom = thrown.GetTransform().Position().z;
        world.runtime.RunFrames(30);  // beyond the end of any leap
        EXPECT_FALSE(world.finish.throwCamera->Owner().ActiveSelf());
        EXPECT_EQ(world.LiveCamera(), "MainVirtualCam");
        EXPECT_EQ(world.finish.finishCamera->Follow.Get(), &thrown);
        EXPECT_EQ(world.finish.finishCamera->LookAt.Get(), &thrown);
        EXPECT_EQ(thrown.Parent(), nullptr) << "not re-parented to the spine";
        EXPECT_GT(thrown.GetTransform().Position().z, thrownFrom + 3.0f) << "flying along +Z";
    }
}

// The throw goes along +Z with 3 × ThrowPower² × Δt whatever the meter says, taps after it still
// bend the spine and spawn effects without a second throw, and the level is won once.
TEST(FinishGameplay, ThrowsAlongZWinsOnceAndLaterTapsStillBendTheSpine) {
    AtTheFinish world;
    world.runtime.RunFrames(26);
    const float bend = world.SpineBend();
    for (int tap = 0; tap < 7; ++tap) world.Tap();
    ASSERT_TRUE(world.finish.isThrowed);
    EXPECT_NEAR(world.BentSince(bend), 35.0f, 0.01f);

    const GameConfig& config = GameConfig::Require();
    const float impulse = 3.0f * config.ThrowPower * config.ThrowPower * Runtime::HeadlessFrameTime;
    const auto throws = world.Traced("power_throw");
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_NEAR(throws[0]["impulse"][2].get<float>(), impulse, 1e-3f);
    EXPECT_EQ(throws[0]["impulse"][0].get<float>(), 0.0f);
    EXPECT_FALSE(world.finish.throwCamera->Owner().ActiveSelf()) << "handed back to the main camera";
    EXPECT_FALSE(world.panel.FinishPanel->ActiveSelf());
    EXPECT_EQ(world.finish.throwingObject->Owner().Parent(), nullptr);

    world.runtime.RunFrames(60);
    world.Tap();
    const size_t clicks = world.ActiveCopies("Click").size();
    world.Tap(0);
    EXPECT_NEAR(world.BentSince(bend), 45.0f, 0.01f) << "taps after the throw still bend the spine";
    EXPECT_EQ(world.ActiveCopies("Click").size(), clicks + 1);
    EXPECT_EQ(world.Raised("OnObjectThrowed"), 2u)
        << "drained to 80 in a second, full again at the second tap";
    EXPECT_EQ(world.Traced("power_throw").size(), 1u) << "and nothing is thrown again";
    world.Tap(0, 3);
    EXPECT_EQ(
        world.Counted("sound", "clip", "Whoosh") - world.Counted("sound", "object", "Player/AimIndicator"),
        1u)
        << "the throw's whoosh is heard once";
    EXPECT_EQ(world.Counted("haptic", "pattern", "HeavyImpact"), 1u);

    ASSERT_TRUE(world.RunUntil([&] { return world.Raised("GameWon") > 0; }, 600));
    world.runtime.RunFrames(180);
    EXPECT_EQ(world.Raised("GameWon"), 1u) << "the win watch stops at the first slow frame";
    for (int tap = 0; tap < 7; ++tap) world.Tap(0);
    EXPECT_EQ(world.Counted("haptic", "pattern", "HeavyImpact"), 1u) << "nor over the success panel";
    const auto& grey = config.greyMat;
    int hit = 0;
    for (SceneObject* target : world.level->FindObject("FinishArea/FinishEnemies")->Children()) {
        FinishEnemy& enemy = *target->GetComponent<FinishEnemy>();
        hit += enemy.bodyMesh.front()->SharedMaterial.Get() == grey.Get();
    }
    EXPECT_GE(hit, 2) << "the heavy ball ploughs through the light group";
}

// An enemy that reaches the character while it charges the meter loses the level, and the
// throw that follows does not win it as well.
TEST(FinishGameplay, ALevelLostDuringTheChargeIsNotWonByTheThrow) {
    AtTheFinish world;
    world.PlaceEnemy(world.player->GetTransform().Position() + glm::vec3(0.0f, 0.0f, -3.0f));
    ASSERT_TRUE(world.RunUntil([&] { return world.movement->IsDead(); }, 240));
    for (int tap = 0; tap < 7; ++tap) world.Tap();
    ASSERT_TRUE(world.finish.isThrowed);
    world.runtime.RunFrames(300);
    EXPECT_EQ(world.Raised("GameLost"), 1u);
    EXPECT_EQ(world.Raised("GameWon"), 0u);
}

// The counter impulse lands on a body that takes it: the hit body moves with the limp knock-back
// and (−p, −p, −p) together.
TEST(FinishEnemy, TheCounterImpulseMovesItsBody) {
    GameTest::PlayWorld world;
    world.runtime.RunFrames(2);
    SceneObject& target = *world.level->FindObject("FinishArea/FinishEnemies/FinishEnemy1");
    FinishEnemy& enemy = *target.GetComponent<FinishEnemy>();
    Collider& ball = *world.level->FindObject("FinishArea/FinishThrowable")->GetComponent<Collider>();
    enemy.OnTriggerBegin(ball);

    const float p = GameConfig::Require().CounterForcePower;
    const glm::vec3 knock = -RagdollController::KnockBackImpulse * target.GetTransform().Forward();
    const glm::vec3 expected = (knock - glm::vec3(p)) / enemy.rb->Mass();
    const glm::vec3 velocity = enemy.rb->Velocity();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(velocity[axis], expected[axis], 1e-3f) << "axis " << axis;
}

// Only the finish throwable knocks a finish enemy over, and it does so again on a later entry.
TEST(FinishEnemy, GoesLimpAndGreyOnEveryEntryOfTheFinishThrowableOnly) {
    GameTest::PlayWorld world;
    world.runtime.RunFrames(2);
    SceneObject& target = *world.level->FindObject("FinishArea/FinishEnemies/FinishEnemy1");
    FinishEnemy& enemy = *target.GetComponent<FinishEnemy>();
    const GameConfig& config = GameConfig::Require();
    for (const char* tag : {"Throwable", "FinishThrowable", "FinishThrowable"}) {
        SCOPED_TRACE(tag);
        const size_t before = world.Traced("finish_enemy_hit").size();
        SceneObject& crate = world.Place("templates/throwables/Crate",
                                         target.GetTransform().Position() + glm::vec3(0, 1, -1.5f));
        crate.SetTag(tag);
        RigidBody& body = *crate.GetComponent<RigidBody>();
        body.SetIsKinematic(false);
        body.SetUseGravity(false);
        body.SetVelocity({0.0f, 0.0f, 6.0f});
        world.runtime.RunFrames(30);
        const size_t after = world.Traced("finish_enemy_hit").size();
        if (std::string_view(tag) == "Throwable") {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(enemy.ragdollController->animator->Enabled()) << "still standing";
        } else {
            EXPECT_GT(after, before);
        }
        world.runtime.Destroy(crate);
        world.runtime.RunFrame();
    }
    EXPECT_EQ(enemy.bodyMesh.front()->SharedMaterial.Get(), config.greyMat.Get());
    EXPECT_FALSE(enemy.ragdollController->animator->Enabled()) << "limp";
}
