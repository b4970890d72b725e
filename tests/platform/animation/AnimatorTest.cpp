/*
 * Runs a character's state machine frame by frame and checks the state it reaches and the bones it
 * moves. The fixture builds a controller, a skeleton and an animator in one scene. A test changes
 * parameters on the animator, lets the runtime run frames, then reads the state name or the bone
 * transforms. Parameter changes wait for the next frame's animator pass, so the order of setting
 * and running matters, and the frame counts assume 60 frames a second. The tests at the end need
 * no fixture: they check the rig's layout, the validation of controllers and the pose functions by
 * themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/CharacterRig.h"
#include "platform/core/Runtime.h"

using namespace Engine;

namespace {

// Idle <-> Run on the "Run" flag; the "Jump" trigger leads from anywhere into a one-shot Jump
// that returns to Idle when it has played once.
void FillLocomotion(AnimatorController& c) {
    // The order of the states matters to the validation table, which reaches Run as states[1].
    // Idle is where an animator starts. No transition reads "Grounded"; it is there to show a bool
    // whose default is true.
    c.AddState("Idle", Pose::Idle, true, 2.0f)
        .AddState("Run", Pose::Run, true, 0.6f)
        .AddState("Jump", Pose::PickUp, false, 0.5f)
        .AddBool("Run")
        .AddBool("Grounded", true)
        .AddTrigger("Jump")
        .AddTransition({"Idle", "Run", {{"Run", true}}})
        .AddTransition({"Run", "Idle", {{"Run", false}}})
        .AddTransition({std::string(AnimatorController::AnyState), "Jump", {{"Jump"}}})
        .AddTransition({"Jump", "Idle", {}, true, 1.0f});
}

// Compares floats exactly, so two snapshots are equal only if no bone has moved by even a rounding
// error.
struct BoneSnapshot {
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> positions;
    friend bool operator==(const BoneSnapshot&, const BoneSnapshot&) = default;
};

// Keeps the order of rig.bones, so entry i belongs to the bone whose enum value is i. Every bone
// in the rig must be set, since each pointer is followed unchecked.
BoneSnapshot Snapshot(const CharacterRig& rig) {
    BoneSnapshot s;
    for (SceneObject* bone : rig.bones) {
        s.rotations.push_back(bone->GetTransform().LocalRotation());
        s.positions.push_back(bone->GetTransform().LocalPosition());
    }
    return s;
}

// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence abs. Rounding can lift the dot
    // product of equal rotations just above 1, where acos gives NaN, hence min. A dot product of
    // 0.5 gives acos 60 degrees, doubled to 120.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// The order of the members is part of the setup. The runtime must exist before the controller and
// the scene, and the scene's callback writes to members declared above it.
class AnimatorTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Called on the spot, so the controller is already filled when the scene callback below hands
    // it to the animator.
    AnimatorController& controller = [this]() -> AnimatorController& {
        auto& c = runtime.Assets().Create<AnimatorController>("animation/Locomotion");
        FillLocomotion(c);
        return c;
    }();
    CharacterRig rig;
    Animator* animator = nullptr;
    // Must stay below rig and animator: members are initialised in declaration order, so declared
    // earlier, the pointer set here would be reset to null by its own initialiser.
    Scene& scene = runtime.CreateScene("Test", [this](Scene& s) {
        SceneObject& character = s.CreateObject("Character");
        rig = BuildCharacterRig(s, character);
        animator = &character.AddComponent<Animator>();
        animator->Controller = controller;
    });
};

}  // namespace

TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_TRUE(animator->GetBool("Grounded")) << "bools start at their controller default";

    animator->SetBool("Run", true);
    // SetBool has only stored the value so far. The state changes inside RunFrame, which is why
    // the same check gives "Run" two lines further on.
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "transitions wait for the animator pass";
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    runtime.RunFrames(3);
    // With the flag still true, the one transition out of Run by condition does not hold, so
    // further passes change nothing.
    EXPECT_EQ(animator->CurrentStateName(), "Run");

    animator->SetBool("Run", false);
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerMovesTheMachineOnceAndWaitsWhileUnused) {
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump")) << "the transition consumes its trigger";

    // Jump lasts 0.5 s = 30 frames and leaves by exit time; the consumed trigger does not bring it back.
    runtime.RunFrames(29);
    // The pass that entered Jump and 29 more have run, one frame short of the full 0.5 s. The next
    // pass finds 30 frames played and leaves.
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    runtime.RunFrames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // A trigger set while its target is current is not taken (no restart) and stays set.
    animator->SetTrigger("Jump");
    // This pass enters Jump, so the trigger set after it meets a machine whose target is already
    // the current state.
    runtime.RunFrame();
    animator->SetTrigger("Jump");
    // Remembered to tell playing on from starting again: a restart in the next pass would not
    // leave the clock further on than it is now.
    const float before = animator->CurrentStateTime();
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_GT(animator->CurrentStateTime(), before);
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    // Without this the waiting trigger would send the machine back into Jump as soon as it
    // returned to Idle. The 40 frames that follow are more than the 30 Jump needs.
    animator->ResetTrigger("Jump");
    runtime.RunFrames(40);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// A pass that takes nothing is not repeated in full until something changes, so a transition held
// back by its exit time and by a condition must still fire on the pass where the later of the two
// comes true.
TEST_F(AnimatorTest, ExitTimeTransitionsWaitForTheirTimeAndTheirConditions) {
    // A machine with a single transition that needs both a flag and an exit time. An exit time of
    // 1.0 means one full play of Idle, here 0.5 s.
    auto& gated = runtime.Assets().Create<AnimatorController>("animation/Gated");
    gated.AddState("Idle", Pose::Idle, true, 0.5f)
        .AddState("Win", Pose::Win, true, 1.0f)
        .AddBool("Done")
        .AddTransition({"Idle", "Win", {{"Done", true}}, true, 1.0f});
    // Swapped in before any frame has run, so the frames counted below are the whole time spent in
    // Idle.
    animator->Controller = gated;

    // The condition first: taken on the pass that finds 0.5 s (30 frames) in Idle.
    runtime.RunFrames(10);
    animator->SetBool("Done", true);
    runtime.RunFrames(20);
    // 10 + 20 frames have run, and the 30th pass had only 29 frames behind it. The 31st finds 30,
    // which is 0.5 s, and moves on.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Win");

    // The time first: taken on the next pass after the condition, setting it again changes nothing.
    animator->Play("Idle");
    // Play has put the machine back at the start of Idle. The flag must be cleared too, or the
    // transition would fire by itself after another 30 frames.
    animator->SetBool("Done", false);
    runtime.RunFrames(90);
    animator->SetBool("Done", false);
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // By now 91 frames have passed, three loops of 30 and one more. The move comes on the very
    // next pass, so the exit time is a threshold that stays reached, not a moment that must be met
    // again at the end of each loop.
    animator->SetBool("Done", true);
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Win");
}

TEST_F(AnimatorTest, AnyStateTransitionsAreTriedBeforeTheCurrentStates) {
    // Idle -> Run is listed before AnyState -> Jump and both hold: the AnyState one fires.
    animator->SetBool("Run", true);
    // Both parameters are set before the same pass, so the two transitions compete and the order
    // in which they are tried decides.
    animator->SetTrigger("Jump");
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceFromTheStart) {
    // Some time must pass in Idle first. At the very start the state time would be zero anyway and
    // the check after Play would prove nothing.
    runtime.RunFrames(10);
    animator->Play("Run");
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_EQ(animator->CurrentStateTime(), 0.0f);
    // Played states still follow their transitions.
    runtime.RunFrame();
    // "Run" was never set, so the transition from Run back to Idle holds on the first pass after
    // Play.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownOrMistypedNamesThrowNamingThem) {
    // One faulty call and the piece of text its error must contain, quotes included, so that the
    // message names the culprit.
    struct Case {
        const char* label;
        std::function<void()> call;
        std::string named;
    };
    // The last two kinds of case differ: a name that exists with the wrong type must be reported
    // as such and not as unknown.
    const std::vector<Case> cases = {
        {"SetBool unknown", [&] { animator->SetBool("Fly", true); }, "'Fly'"},
        {"GetBool unknown", [&] { (void)animator->GetBool("Fly"); }, "'Fly'"},
        {"SetTrigger unknown", [&] { animator->SetTrigger("Fly"); }, "'Fly'"},
        {"ResetTrigger unknown", [&] { animator->ResetTrigger("Fly"); }, "'Fly'"},
        {"SetBool on a trigger", [&] { animator->SetBool("Jump", true); }, "'Jump' is a trigger, not a bool"},
        {"SetTrigger on a bool", [&] { animator->SetTrigger("Run"); }, "'Run' is a bool, not a trigger"},
        {"Play unknown", [&] { animator->Play("Swim"); }, "'Swim'"},
    };
    // ADD_FAILURE records the problem and goes on, so one call that fails to throw does not hide
    // the results of the others.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.label << ": no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.label << ": " << error.what();
        }
    }
    // The refused calls must leave no trace: the state, the flag and the trigger are as they were
    // before the table ran.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, MissingControllerThrowsOnUseButIsSkippedByThePass) {
    animator->Controller = nullptr;
    EXPECT_THROW(animator->SetBool("Run", true), MissingReferenceError);
    EXPECT_THROW(animator->Play("Run"), MissingReferenceError);
    // Errors raised inside a frame end up in the trace instead of reaching the caller, so an empty
    // trace is the proof that the pass skipped this animator quietly.
    runtime.Trace().KeepInMemory(true);
    runtime.RunFrames(2);
    EXPECT_TRUE(runtime.Trace().Lines().empty());
}

TEST_F(AnimatorTest, EnabledAnimatorPosesTheSkeleton) {
    // Taken before the first frame, while the bones are still as the rig builder placed them.
    const BoneSnapshot rest = Snapshot(rig);
    // The flag goes with Play: with "Run" false, the first pass would take the transition back to
    // Idle and the stride would never be reached.
    animator->SetBool("Run", true);
    animator->Play("Run");
    runtime.RunFrames(9);  // a quarter of the 0.6 s stride: legs near their widest
    const glm::quat legL = rig[Bone::LegL].GetTransform().LocalRotation();
    const glm::quat legR = rig[Bone::LegR].GetTransform().LocalRotation();
    EXPECT_GT(AngleBetween(legL, glm::quat(1, 0, 0, 0)), 20.0f);
    // The angle to rest has no sign, so it cannot tell forward from back. The angle between the
    // two legs can: it is this wide only when they swing to opposite sides.
    EXPECT_NEAR(AngleBetween(legL, legR), 70.0f, 1.0f) << "the legs swing against each other";
    EXPECT_NE(Snapshot(rig), rest);
    // Only the hips move off their rest place.
    for (size_t i = 1; i < BoneCount; ++i) EXPECT_EQ(Snapshot(rig).positions[i], rest.positions[i]) << i;
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesWhereTheyAre) {
    animator->SetBool("Run", true);
    runtime.RunFrames(7);
    // Disabling takes the animator off the system's count at once, with no frame in between.
    animator->SetEnabled(false);
    const BoneSnapshot held = Snapshot(rig);
    EXPECT_EQ(runtime.Service<AnimatorSystem>().Count(), 0u);

    // Parameters and Play are still accepted while disabled. They change what the machine
    // remembers, not the bones, which must match the snapshot to the last bit.
    animator->SetBool("Run", false);
    animator->SetTrigger("Jump");
    runtime.RunFrames(20);
    animator->Play("Idle");
    runtime.RunFrames(20);
    EXPECT_EQ(Snapshot(rig), held);

    // Moved by something else (a ragdoll, say), the bones stay moved.
    rig[Bone::ArmL].GetTransform().SetLocalPosition({5, 5, 5});
    runtime.RunFrame();
    EXPECT_EQ(rig[Bone::ArmL].GetTransform().LocalPosition(), glm::vec3(5, 5, 5));

    // Enabled again, it picks up where it was, takes the trigger set meanwhile and puts the bones
    // back on their rest places.
    animator->SetEnabled(true);
    // Play left the machine in Idle and the trigger is still set, so this first pass goes straight
    // to Jump.
    runtime.RunFrame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    // The rest place is written outright, not added to where the bone happens to be, so the (5, 5,
    // 5) from outside leaves nothing behind.
    EXPECT_EQ(rig[Bone::ArmL].GetTransform().LocalPosition(), glm::vec3(-0.3f, 0.5f, 0.0f));
}

TEST_F(AnimatorTest, CrossfadeStartsFromTheSkeletonAndEndsOnThePose) {
    // This reference is the same controller the animator already uses. The new transition has no
    // exit time and a crossfade of 0.1 s, which is 6 frames.
    controller.AddState("Finish", Pose::CarryIdleFinish)
        .AddBool("Finish")
        .AddTransition({"Idle", "Finish", {{"Finish", true}}, false, 0.0f, 0.1f});  // before first use
    // One frame puts the Idle pose on the bones, so the blend is measured from a posed arm and not
    // from the rest position.
    runtime.RunFrame();
    const glm::quat start = rig[Bone::ArmL].GetTransform().LocalRotation();
    const glm::quat target = EulerToQuat({-170.0f, 0.0f, 0.0f});

    animator->SetBool("Finish", true);
    runtime.RunFrame();
    const glm::quat first = rig[Bone::ArmL].GetTransform().LocalRotation();
    const float whole = AngleBetween(start, target);
    // A frame is 1/60 s, a sixth of 0.1 s. If the arm has 168 degrees to go, the first frame
    // should cover about 28.
    EXPECT_NEAR(AngleBetween(start, first), whole / 6.0f, 1.0f) << "one frame of a 0.1 s crossfade";

    // Together with the frame above this makes 7, one more than the crossfade takes, so the target
    // pose stands alone.
    runtime.RunFrames(6);
    EXPECT_LT(AngleBetween(rig[Bone::ArmL].GetTransform().LocalRotation(), target), 0.01f);
}

TEST_F(AnimatorTest, BonesAreFoundByNameAndNotInsideAnotherCharacter) {
    // A second character carried on the head has a skeleton of its own.
    SceneObject& carried = scene.CreateObject("Carried", &rig[Bone::Head]);
    const CharacterRig carriedRig = BuildCharacterRig(scene, carried);
    Animator& carriedAnimator = carried.AddComponent<Animator>();
    carriedAnimator.Controller = controller;
    // Looks the bones up again now that the second skeleton is in the tree; a binding made earlier
    // would not have met it.
    animator->Rebind();
    // Turning the index into a Bone relies on the enum counting up from 0 without gaps, in the
    // same order as rig.bones.
    for (size_t i = 0; i < BoneCount; ++i) {
        EXPECT_EQ(animator->BoneObject(static_cast<Bone>(i)), rig.bones[i]) << BoneName(static_cast<Bone>(i));
        EXPECT_EQ(carriedAnimator.BoneObject(static_cast<Bone>(i)), carriedRig.bones[i]);
    }

    // A skeleton with bones missing: the ones there are posed, nothing fails.
    SceneObject& partial = scene.CreateObject("Partial");
    SceneObject& hips = scene.CreateObject("Hips", &partial);
    // Set before any posing, so 1 is the rest height that the last check compares the bobbing hips
    // with.
    hips.GetTransform().SetLocalPosition({0, 1, 0});
    // The extra "Pelvis" shows that a bone need not hang directly from its usual parent: LegL is
    // found by name at any depth here.
    SceneObject& leg = scene.CreateObject("LegL", &scene.CreateObject("Pelvis", &hips));
    Animator& partialAnimator = partial.AddComponent<Animator>();
    partialAnimator.Controller = controller;
    partialAnimator.SetBool("Run", true);
    partialAnimator.Play("Run");
    runtime.Trace().KeepInMemory(true);
    runtime.RunFrames(9);
    EXPECT_TRUE(runtime.Trace().Lines().empty());
    EXPECT_EQ(partialAnimator.BoneObject(Bone::Spine), nullptr);
    EXPECT_GT(AngleBetween(leg.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 20.0f);
    EXPECT_GT(hips.GetTransform().LocalPosition().y, 1.0f) << "hips bob above their rest height";
}

TEST(AnimatorRig, BuildsNamedTaggedBonesUnderTheRoot) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test");
    SceneObject& root = scene.CreateObject("Character");
    const CharacterRig rig = BuildCharacterRig(scene, root);
    // FindObject takes the names from the root down, so each path checks the bone's name and its
    // whole chain of parents.
    const std::vector<std::pair<Bone, const char*>> paths = {
        {Bone::Hips, "Character/Hips"},
        {Bone::Spine, "Character/Hips/Spine"},
        {Bone::Head, "Character/Hips/Spine/Head"},
        {Bone::ArmL, "Character/Hips/Spine/ArmL"},
        {Bone::ArmR, "Character/Hips/Spine/ArmR"},
        {Bone::LegL, "Character/Hips/LegL"},
        {Bone::LegR, "Character/Hips/LegR"},
    };
    // Compares addresses: the object found by path must be the very one the rig stores for that
    // bone.
    for (const auto& [bone, path] : paths) EXPECT_EQ(scene.FindObject(path), &rig[bone]) << path;
    EXPECT_TRUE(rig[Bone::Spine].CompareTag("Spine"));
    // The root stands at the origin, so a hip joint exactly one leg length above it puts the foot
    // at height 0.
    EXPECT_NEAR(rig[Bone::LegL].GetTransform().Position().y - CharacterRig::LegLength, 0.0f, 1e-5f)
        << "the feet stand on the root";
}

TEST(AnimatorControllerValidation, RejectsBrokenMachinesNamingTheProblem) {
    // One way to spoil a valid controller and a text that the error must contain.
    struct Case {
        const char* label;
        std::function<void(AnimatorController&)> breakIt;
        std::string mentions;
    };
    // Every entry starts from the locomotion machine and breaks one rule, so the expected text can
    // be tied to that rule. A transition needs a condition or an exit time, which is what
    // "neither" refers to.
    const std::vector<Case> cases = {
        {"no states",
         [](AnimatorController& c) {
             c.states.clear();
             c.transitions.clear();
         },
         "no states"},
        {"duplicate state", [](AnimatorController& c) { c.AddState("Run", Pose::Win); }, "'Run'"},
        {"reserved name", [](AnimatorController& c) { c.AddState("AnyState", Pose::Win); }, "'AnyState'"},
        {"zero duration", [](AnimatorController& c) { c.states[1].duration = 0.0f; }, "'Run'"},
        {"duplicate parameter", [](AnimatorController& c) { c.AddTrigger("Run"); }, "'Run'"},
        {"unknown default", [](AnimatorController& c) { c.defaultState = "Sleep"; }, "'Sleep'"},
        {"unknown source", [](AnimatorController& c) { c.AddTransition({"Sleep", "Run", {{"Run"}}}); },
         "Sleep"},
        {"unknown target", [](AnimatorController& c) { c.AddTransition({"Run", "Sleep", {{"Run"}}}); },
         "Sleep"},
        {"unknown parameter", [](AnimatorController& c) { c.AddTransition({"Run", "Idle", {{"Fly"}}}); },
         "'Fly'"},
        {"trigger tested for false",
         [](AnimatorController& c) { c.AddTransition({"Run", "Idle", {{"Jump", false}}}); }, "'Jump'"},
        {"unconditional", [](AnimatorController& c) { c.AddTransition({"Run", "Idle"}); }, "neither"},
        {"negative crossfade",
         [](AnimatorController& c) { c.AddTransition({"Run", "Idle", {{"Run"}}, false, 0.0f, -1.0f}); },
         "crossfade"},
    };
    for (const Case& c : cases) {
        // A new controller for each case, since the damage done by one would otherwise be reported
        // in the next.
        AnimatorController controller;
        FillLocomotion(controller);
        // Shows the machine is valid before it is touched, so an error afterwards comes from
        // breakIt.
        EXPECT_NO_THROW(controller.Validate());
        // Stands outside the try block on purpose: adding bad data must succeed, and the refusal
        // must come from Validate.
        c.breakIt(controller);
        try {
            controller.Validate();
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << c.label << ": " << error.what();
        }
    }
}

TEST(AnimatorControllerValidation, BrokenControllerFailsOnlyItsOwnAnimator) {
    Runtime runtime;
    runtime.Trace().KeepInMemory(true);
    auto& good = runtime.Assets().Create<AnimatorController>("animation/Good");
    FillLocomotion(good);
    auto& bad = runtime.Assets().Create<AnimatorController>("animation/Bad");
    FillLocomotion(bad);
    // Names a state that was never added; the rest of this controller is as valid as the good one.
    bad.defaultState = "Sleep";
    Animator* first = nullptr;
    Animator* second = nullptr;
    runtime.CreateScene("Test", [&](Scene& s) {
        // The broken animator is created ahead of the good one, so its failure must not keep the
        // later one from being updated.
        first = &s.CreateObject("Broken").AddComponent<Animator>();
        first->Controller = bad;
        second = &s.CreateObject("Fine").AddComponent<Animator>();
        second->Controller = good;
    });
    // A direct call reports the broken controller to its caller. In the frame below there is no
    // such caller, and the same problem goes to the trace.
    EXPECT_THROW(first->SetBool("Run", true), std::invalid_argument);
    second->SetBool("Run", true);
    runtime.RunFrame();
    EXPECT_EQ(second->CurrentStateName(), "Run");
    // ASSERT stops the test here on an empty trace, since front() on an empty list is undefined.
    ASSERT_FALSE(runtime.Trace().Lines().empty());
    EXPECT_NE(runtime.Trace().Lines().front().find("Sleep"), std::string::npos);
}

TEST(AnimatorPose, LoopsJoinUpAndOneShotsHoldTheirLastFrame) {
    constexpr Pose poses[] = {Pose::Idle,  Pose::Run,         Pose::Carry, Pose::CarryRun,       Pose::PickUp,
                              Pose::Death, Pose::PlayerDeath, Pose::Win,   Pose::CarryIdleFinish};
    for (Pose pose : poses) {
        EXPECT_EQ(ParsePose(ToString(pose)), pose);
        const BonePose start = EvaluatePose(pose, 0.0f, 0.8f, true);
        // Three whole loops, 2.4 s at 0.8 s each, must land on the starting pose. Rounding may
        // fall on either side of the wrap, hence a tolerance in the comparison.
        const BonePose wrapped = EvaluatePose(pose, 0.8f * 3.0f, 0.8f, true);
        const BonePose end = EvaluatePose(pose, 0.8f, 0.8f, false);
        // Far beyond the 0.8 s length. Without looping the time is held at the end, so this must
        // equal the last frame exactly.
        const BonePose later = EvaluatePose(pose, 5.0f, 0.8f, false);
        for (size_t b = 0; b < BoneCount; ++b) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(start.rotations[b][axis], wrapped.rotations[b][axis], 0.05f)
                    << ToString(pose) << " bone " << b;
                EXPECT_EQ(end.rotations[b][axis], later.rotations[b][axis])
                    << ToString(pose) << " bone " << b;
            }
        }
        EXPECT_NEAR(start.hipsHeight, wrapped.hipsHeight, 1e-3f) << ToString(pose);
    }
    EXPECT_THROW(ParsePose("Dance"), std::invalid_argument);

    // The poses the game names do what they say.
    const glm::vec3 armDown{0, -1, 0};
    // Turns the direction of a hanging arm by the pose's rotation; y then tells how far up it
    // points. Turning by -170 degrees about x gives y = -cos 170 = 0.98, nearly straight up.
    auto armL = [&](const BonePose& p) { return EulerToQuat(p.Rotation(Bone::ArmL)) * armDown; };
    EXPECT_GT(armL(EvaluatePose(Pose::CarryIdleFinish, 0.3f, 1.0f, true)).y, 0.9f) << "arms overhead";
    EXPECT_GT(armL(EvaluatePose(Pose::Carry, 0.3f, 1.0f, true)).y, 0.9f);
    EXPECT_GT(armL(EvaluatePose(Pose::Win, 0.4f, 0.8f, true)).y, 0.5f);
    EXPECT_GT(EvaluatePose(Pose::Win, 0.4f, 0.8f, true).hipsHeight, 0.25f) << "mid-jump";
    // Follows the body's up direction through the hips' rotation at the last frame. A turn of -90
    // degrees about x takes (0, 1, 0) to (0, 0, -1), so z close to -1 means lying flat.
    const glm::vec3 fallen =
        EulerToQuat(EvaluatePose(Pose::Death, 1.0f, 1.0f, false).Rotation(Bone::Hips)) * glm::vec3(0, 1, 0);
    EXPECT_LT(fallen.z, -0.99f) << "an enemy falls on its back";
}
