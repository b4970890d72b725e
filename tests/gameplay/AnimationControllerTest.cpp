/*
 * Checks that calls on the animation front reach the animator as flags, triggers, states and bone
 * poses. The fixture gives each test its own runtime holding one rigged character, wired to the
 * shipped state machine. A test calls the front, usually advances the runtime by a fixed number of
 * frames, then reads the animator or the bones. Time moves only through those frames, so their
 * counts decide whether a check falls before or after the delayed freeze of the finish pose.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "gameplay/animation/AnimationController.h"
#include "platform/animation/CharacterRig.h"
#include "platform/core/Runtime.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;
using GameAssets::Scripts::AnimationController;

namespace {

struct Flags {
    bool run;
    bool carry;
    // Compares both members, so one EXPECT_EQ covers the pair.
    friend bool operator==(Flags, Flags) = default;
};

// Snapshots follow the order of rig.bones, so two of them compare bone by bone and exactly.
// Positions are not included.
std::vector<glm::quat> BoneRotations(const CharacterRig& rig) {
    std::vector<glm::quat> result;
    for (SceneObject* bone : rig.bones) result.push_back(bone->GetTransform().LocalRotation());
    return result;
}

class AnimationControllerTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the runtime comes first because the others are
    // built on it, and the scene comes last because its lambda fills in rig, animator and front.
    // Declared after the scene, the two pointers would be reset to nullptr.
    Runtime runtime;
    GameTest::ShippedContent content{runtime};
    AnimatorController& machine = GameTest::ShippedCharacterMachine(runtime);
    CharacterRig rig;
    Animator* animator = nullptr;
    AnimationController* front = nullptr;
    Scene& scene = runtime.CreateScene("Test", [this](Scene& s) {
        SceneObject& character = s.CreateObject("Character");
        rig = BuildCharacterRig(s, character);
        animator = &character.AddComponent<Animator>();
        animator->Controller = machine;
        front = &character.AddComponent<AnimationController>();
        front->animator = *animator;
    });

    Flags Read() const { return {animator->GetBool("Run"), animator->GetBool("Carry")}; }
    // Writes to the animator directly, bypassing the front, so a test can start from a flag pair
    // without relying on the operations it checks.
    void Set(Flags flags) {
        animator->SetBool("Run", flags.run);
        animator->SetBool("Carry", flags.carry);
    }
};

}  // namespace

// No frame runs in this test, so the flags and triggers are read just as the call left them.
TEST_F(AnimationControllerTest, OperationsSetFlagsAndTriggers) {
    struct Case {
        const char* label;
        Flags before;
        std::function<void(AnimationController&)> call;
        Flags after;
        const char* trigger;  // the one trigger set afterwards, or nullptr
    };
    const std::vector<Case> cases = {
        {"run while carrying drops the carry",
         {false, true},
         [](auto& c) { c.RunAnimation(true); },
         {true, false},
         nullptr},
        {"stopping drops the carry",
         {true, true},
         [](auto& c) { c.RunAnimation(false); },
         {false, false},
         nullptr},
        {"carry keeps running",
         {true, false},
         [](auto& c) { c.RunningCarryAnimation(true); },
         {true, true},
         nullptr},
        {"carry keeps standing",
         {false, false},
         [](auto& c) { c.RunningCarryAnimation(true); },
         {false, true},
         nullptr},
        {"carry off keeps running",
         {true, true},
         [](auto& c) { c.RunningCarryAnimation(false); },
         {true, false},
         nullptr},
        {"enemy death", {true, true}, [](auto& c) { c.EnemyDieAnimation(); }, {false, false}, "Death"},
        {"player death", {true, true}, [](auto& c) { c.PlayerDieAnimation(); }, {false, false}, "PlayerDie"},
        {"win", {true, true}, [](auto& c) { c.WinAnimation(); }, {false, false}, "Win"},
        {"finish pose", {true, true}, [](auto& c) { c.IdleCarryAnimation(); }, {true, true}, nullptr},
    };
    for (const Case& c : cases) {
        // The rows share one animator: without this reset, the Death trigger set by the enemy row
        // would still be set when the player row expects PlayerDie alone.
        for (const char* trigger : {"Death", "PlayerDie", "Win"}) animator->ResetTrigger(trigger);
        Set(c.before);
        c.call(*front);
        EXPECT_EQ(Read(), c.after) << c.label;
        for (const char* trigger : {"Death", "PlayerDie", "Win"}) {
            // The null check comes first because a std::string must not be built from nullptr; a
            // row without a trigger thus expects false for all three names.
            EXPECT_EQ(animator->IsTriggerSet(trigger), c.trigger && std::string(c.trigger) == trigger)
                << c.label << " " << trigger;
        }
    }
}

TEST_F(AnimationControllerTest, DrivesTheCharacterStateMachine) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Each step starts in the state the previous one left, so the order matters. The fifth step
    // starts with both flags cleared and sets only Carry, which shows that Carry without Run is
    // enough to reach CarryRun.
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[&] { front->RunAnimation(true); }, "Run"},
        {[&] { front->RunningCarryAnimation(true); }, "CarryRun"},
        {[&] { front->RunningCarryAnimation(false); }, "Run"},
        {[&] { front->RunAnimation(false); }, "Idle"},
        {[&] { front->RunningCarryAnimation(true); }, "CarryRun"},
        {[&] { front->RunAnimation(false); }, "Idle"},
        {[&] { front->WinAnimation(); }, "Win"},
        {[&] { front->RunAnimation(true); }, "Win"},
        {[&] { front->PlayerDieAnimation(); }, "PlayerDeath"},
        {[&] { front->RunningCarryAnimation(true); }, "PlayerDeath"},
        {[&] { front->EnemyDieAnimation(); }, "Death"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        runtime.RunFrames(2);
        EXPECT_EQ(animator->CurrentStateName(), steps[i].second) << "step " << i;
    }
}

// Every state of the shipped machine, the pick-up included, holds a pose of its own.
TEST_F(AnimationControllerTest, EveryShippedStateShowsItsOwnPose) {
    struct Case {
        const char* state;
        Flags flags;  // that keep the machine in the state
    };
    const Case cases[] = {
        {"Idle", {false, false}},   {"Run", {true, false}},  {"CarryRun", {true, true}},
        {"PickUp", {false, false}}, {"Win", {false, false}}, {"PlayerDeath", {false, false}},
        {"Death", {false, false}},
    };
    std::vector<std::vector<glm::quat>> poses;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The flags go in before Play, so that no transition leads out of the state during the
        // frames that follow.
        Set(c.flags);
        ASSERT_NO_THROW(animator->Play(c.state));
        runtime.RunFrames(15);
        EXPECT_EQ(animator->CurrentStateName(), c.state);
        const std::vector<glm::quat> pose = BoneRotations(rig);
        // Each pose is compared with all earlier ones, 21 pairs for the seven states; a single
        // differing bone is enough to tell two apart.
        for (const auto& earlier : poses) EXPECT_NE(pose, earlier);
        poses.push_back(pose);
    }
}

TEST_F(AnimationControllerTest, FinishPoseFreezesTheSkeleton) {
    front->RunAnimation(true);
    runtime.RunFrames(10);
    front->IdleCarryAnimation();
    EXPECT_EQ(animator->CurrentStateName(), "CarryIdleFinish") << "played at once";
    runtime.RunFrames(5);  // 0.083 s
    EXPECT_TRUE(animator->Enabled());
    // Turns the arm's downward vector by its local rotation; a y above 0.9 puts it within about 26
    // degrees of straight up.
    const glm::vec3 arm = rig[Bone::ArmL].GetTransform().LocalRotation() * glm::vec3(0, -1, 0);
    EXPECT_GT(arm.y, 0.9f) << "arms overhead";
    // Twelve frames in total, so the freeze must fall after the fifth frame and no later than the
    // twelfth.
    runtime.RunFrames(7);  // 0.2 s
    EXPECT_FALSE(animator->Enabled());

    // Frozen: nothing the game does to the machine moves a bone any more.
    const std::vector<glm::quat> frozen = BoneRotations(rig);
    // Kept separately because the snapshot holds rotations only, and a hip shift would go
    // unnoticed.
    const glm::vec3 hips = rig[Bone::Hips].GetTransform().LocalPosition();
    front->RunAnimation(true);
    runtime.RunFrames(5);
    front->RunningCarryAnimation(true);
    front->WinAnimation();
    runtime.RunFrames(30);
    EXPECT_EQ(BoneRotations(rig), frozen);
    EXPECT_EQ(rig[Bone::Hips].GetTransform().LocalPosition(), hips);
}

TEST_F(AnimationControllerTest, DisablingTheFrontInTimeCancelsTheFreeze) {
    front->IdleCarryAnimation();
    // Three frames are 0.05 s, still ahead of the freeze; the 30 that follow run well past the
    // moment it would have come.
    runtime.RunFrames(3);
    front->SetEnabled(false);
    runtime.RunFrames(30);
    EXPECT_TRUE(animator->Enabled());

    front->SetEnabled(true);
    runtime.RunFrames(30);
    EXPECT_TRUE(animator->Enabled()) << "re-enabling does not bring the freeze back";

    // Still animated: the machine moves the bones again once a trigger leads out of the pose.
    const std::vector<glm::quat> before = BoneRotations(rig);
    front->WinAnimation();
    runtime.RunFrames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Win");
    EXPECT_NE(BoneRotations(rig), before);
}

TEST_F(AnimationControllerTest, DestroyingTheCharacterBeforeTheFreezeIsHarmless) {
    // Switched on before the destruction, so that a failure recorded in the following frames would
    // show up in the lines checked at the end.
    runtime.Trace().KeepInMemory(true);
    front->IdleCarryAnimation();
    // From here on the fixture's animator, front and rig refer to a destroyed character, so the
    // test touches only the runtime.
    runtime.Destroy(*scene.FindObject("Character"));
    runtime.RunFrames(20);
    EXPECT_TRUE(runtime.Trace().Lines().empty());
}

TEST_F(AnimationControllerTest, MissingAnimatorFailsEveryOperation) {
    front->animator = nullptr;
    const std::vector<std::function<void()>> calls = {
        [&] { front->RunAnimation(true); },  [&] { front->RunningCarryAnimation(true); },
        [&] { front->EnemyDieAnimation(); }, [&] { front->PlayerDieAnimation(); },
        [&] { front->WinAnimation(); },      [&] { front->IdleCarryAnimation(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), MissingReferenceError) << i;

    // An animator gone between the finish pose and its freeze: the failure is recorded, the game goes on.
    runtime.Trace().KeepInMemory(true);
    // The reference was cleared above and must be restored, or the finish pose would throw at once
    // instead of scheduling its freeze.
    front->animator = *animator;
    front->IdleCarryAnimation();
    // Only the animator goes; the front stays alive, so its pending freeze still comes due and
    // finds the reference missing.
    runtime.Destroy(*animator);
    runtime.RunFrames(20);
    // Asserted rather than expected, because calling front() on an empty list is undefined.
    ASSERT_EQ(runtime.Trace().Lines().size(), 1u);
    EXPECT_NE(runtime.Trace().Lines().front().find("missing"), std::string::npos);
}
