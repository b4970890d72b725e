/*
 * Checks the characters' ragdolls twice over: once on the shipped content, and once on small
 * content folders that the tests write themselves. The shipped part places each character template
 * in a scene, looks at its animator and ragdoll at rest, then wakes the ragdoll and looks again.
 * The written part feeds faulty JSON through the loader and compares the places where problems are
 * reported. Both parts follow the same order: fill a type registry, load the project into a
 * runtime, run the loader's own check, and, where the review rules are tested, run those last on
 * what was loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "gameplay/animation/AnimationController.h"
#include "gameplay/animation/AnimationTypes.h"
#include "gameplay/ragdoll/RagdollController.h"
#include "gameplay/ragdoll/RagdollTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentReview.h"
#include "platform/content/EngineTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/SourceTree.h"

using namespace Engine;
using GameAssets::Scripts::AnimationController;
using GameAssets::Scripts::RagdollController;
namespace fs = std::filesystem;

namespace {

// The registrations for the written content folders. A component type that their JSON names has to
// come from one of these calls, so a test that writes a new kind of component may need another one
// here.
void RegisterCharacterTypes(TypeRegistry& registry) {
    RegisterEngineTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAnimationTypes(registry);
    GameAssets::Scripts::RegisterGameplayAnimationTypes(registry);
    GameAssets::Scripts::RegisterRagdollTypes(registry);
}

// One problem a line, for failure messages; an empty list gives an empty string.
std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& p : problems) text += p.ToString() + "\n";
    return text;
}

// Each problem becomes "file:jsonPath". Sorting makes the comparison independent of the order in
// which problems are found, so expected lists must be written in sorted order. Duplicates stay, so
// a problem reported twice fails the comparison.
std::vector<std::string> Locations(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> result;
    for (const ContentProblem& p : problems) result.push_back(p.file + ":" + p.jsonPath);
    std::sort(result.begin(), result.end());
    return result;
}

// Both rules add to one review, so the result mixes ragdoll and animator controller problems. The
// review is new on each call, and nothing adds up between calls. Callers load the project first.
std::vector<ContentProblem> RunRules(Runtime& runtime, ContentLoader& loader) {
    ContentReview review(runtime, loader);
    GameAssets::Scripts::RagdollArraysRule()(review);
    AnimatorControllersRule()(review);
    return review.Problems();
}

}  // namespace

// The shipped content with the game's own registrations, so the characters are checked exactly
// as the game loads them.
TEST(RagdollContent, ShippedCharacterTemplatesBuildAndTheirRagdollsWork) {
    TypeRegistry registry;
    Overhead::RegisterGameTypes(registry);

    Runtime runtime;
    PhysicsWorld physics(runtime);
    ContentLoader loader(registry, GameTest::ContentRoot());
    try {
        loader.LoadProject(runtime);
    } catch (const ContentError& error) {
        FAIL() << Describe(error.Problems());
    }
    std::vector<ContentProblem> characterProblems;
    // The check covers all scenes and templates, but only problems in the character templates
    // count here. The rules below are not filtered this way.
    for (const ContentProblem& p : loader.CheckScenesAndTemplates(runtime)) {
        if (p.file.starts_with("templates/characters/")) characterProblems.push_back(p);
    }
    EXPECT_TRUE(characterProblems.empty()) << Describe(characterProblems);
    // The message after << is evaluated only on failure, so the second run of the rules costs
    // nothing when the first finds no problem.
    EXPECT_TRUE(RunRules(runtime, loader).empty()) << Describe(RunRules(runtime, loader));

    struct Case {
        const char* path;
        const char* character;  // path of the character's root inside the template
        const char* tag;        // of the template's root
        bool ragdoll;
    };
    const Case cases[] = {
        {"templates/characters/Player", ".", "Player", false},
        {"templates/characters/Enemy", ".", "Enemy", true},
        {"templates/characters/Person", ".", "Throwable", true},
        {"templates/characters/Scooter", "Seat/Rider", "Throwable", true},
    };
    Scene& scene = runtime.CreateScene("Characters");
    // The loop variable must stay a reference into the array: &c - cases is its index, which puts
    // the four characters at x = 0, 4, 8 and 12. Earlier characters stay in the scene while later
    // ones are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneObject* root = nullptr;
        try {
            root = &loader.Instantiate(c.path, scene);
            // Apart, so that no pick-up or bump changes a character before it is checked.
            root->GetTransform().SetPosition({4.0f * static_cast<float>(&c - cases), 0.0f, 0.0f});
        } catch (const ContentError& error) {
            ADD_FAILURE() << Describe(error.Problems());
            // A template that does not build fails the test, but the remaining ones are still
            // checked.
            continue;
        }
        runtime.RunFrame();
        EXPECT_EQ(root->Tag(), c.tag);
        // The string_view makes this a comparison of text; two const char pointers would compare
        // by address. For the scooter the character is the rider below the root, while the tag
        // checked above is the root's.
        SceneObject* character = std::string_view(c.character) == "." ? root : root->FindChild(c.character);
        ASSERT_NE(character, nullptr);
        auto* animator = character->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->CurrentStateName(), "Idle");
        for (size_t b = 0; b < BoneCount; ++b) {
            EXPECT_NE(animator->BoneObject(static_cast<Bone>(b)), nullptr) << BoneName(static_cast<Bone>(b));
        }
        // The carry point is found by this tag, so only the player carries it.
        EXPECT_EQ(animator->BoneObject(Bone::Spine)->CompareTag(SpineTag),
                  std::string_view(c.tag) == "Player");
        auto* front = character->GetComponent<AnimationController>();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->animator.Get(), animator);

        auto* ragdoll = character->GetComponent<RagdollController>();
        // Checked both ways: a missing ragdoll fails where one is expected, and so does an extra
        // one on the player. The continue below is therefore reached only for a character meant to
        // have none.
        ASSERT_EQ(ragdoll != nullptr, c.ragdoll);
        if (!ragdoll) continue;
        EXPECT_EQ(ragdoll->rigidbodies.size(), BoneCount);
        EXPECT_EQ(ragdoll->colliders.size(), BoneCount);
        EXPECT_EQ(ragdoll->animator.Get(), animator);
        ASSERT_TRUE(ragdoll->baseCollider);
        EXPECT_TRUE(ragdoll->baseCollider->Enabled());
        // At rest the animated character uses its base collider alone: every part's body is
        // kinematic and every part's collider is off.
        for (size_t i = 0; i < ragdoll->rigidbodies.size(); ++i) {
            EXPECT_TRUE(ragdoll->rigidbodies[i]->IsKinematic());
            EXPECT_FALSE(ragdoll->colliders[i]->Enabled());
        }
        ragdoll->WakeUp();
        runtime.RunFrames(3);
        for (const auto& body : ragdoll->rigidbodies) {
            EXPECT_FALSE(body->IsKinematic());
            EXPECT_EQ(body->Owner().Layer(), RagdollController::noneCollisionLayer);
        }
    }
}

namespace {

// A content folder written by the test, removed afterwards.
struct RagdollRuleTest : ::testing::Test {
    // The test's name is part of the folder's, so tests of this fixture running at the same time
    // in separate processes do not delete each other's files.
    fs::path root =
        fs::temp_directory_path() /
        ("overhead-ragdoll-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    TypeRegistry registry;
    Runtime runtime;

    void SetUp() override {
        // Clears what a run that ended before TearDown may have left. The project written below
        // lists the scene Main, so each test writes scenes/Main.json before it loads.
        fs::remove_all(root);
        RegisterCharacterTypes(registry);
        Write("project.json", R"({"buildScenes": ["Main"]})");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& file, const std::string& text) {
        // An ofstream creates no folders, so they are made first. The temporary stream closes at
        // the end of its statement, and the text is on disk when Write returns.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

// A character whose ragdoll lists its own Hips (found at `self` + "Hips"), and `colliders`.
std::string CharacterObject(const std::string& name, const std::string& self, const std::string& colliders) {
    // `colliders` is pasted in as the inside of a JSON array, so it holds references separated by
    // commas, or nothing. With `self` "Left/" the body reference reads "Left/Hips", as a scene
    // needs; with "" it reads "Hips", as a template rooted at the character needs.
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "GameAssets.Scripts.RagdollController", "fields": {
      "rigidbodies": [{"object": ")" +
           self + R"(Hips"}], "colliders": [)" + colliders + R"(]}}],
      "children": [{"name": "Hips", "components": [{"type": "Engine.RigidBody"}, {"type": "Engine.SphereCollider"}]}]})";
}

}  // namespace

TEST_F(RagdollRuleTest, PartsOfAnotherCharacterOrUnsetPartsAreReportedWhereTheyAreListed) {
    // In a template, references are relative to its root, so a controller below the root can
    // still name something outside its own character.
    Write("templates/Good.json",
          R"({"object": )" + CharacterObject("Good", "", R"({"object": "Hips"})") + "}");
    // Crate is a sibling of Character, so the body, the collider and the hinge joint that name it
    // all reach outside the character. The null body and the fixed joint without a ConnectedBody
    // are the unset parts.
    Write("templates/Pair.json", R"({"object": {"name": "Pair", "children": [
      {"name": "Crate", "components": [{"type": "Engine.RigidBody"}, {"type": "Engine.BoxCollider"}]},
      {"name": "Character", "components": [{"type": "GameAssets.Scripts.RagdollController", "fields": {
         "rigidbodies": [{"object": "Character/Hips"}, {"object": "Crate"}, null],
         "colliders": [{"object": "Character/Hips"}, {"object": "Crate"}]}}],
       "children": [{"name": "Hips", "components": [{"type": "Engine.RigidBody"}, {"type": "Engine.SphereCollider"},
         {"type": "Engine.HingeJoint", "fields": {"ConnectedBody": {"object": "Crate"}}},
         {"type": "Engine.FixedJoint"}]}]}]}})");
    // Left borrows Right's collider and is reported; Right and the placed Good list only their own
    // parts and must not be.
    Write("scenes/Main.json", R"({"objects": [)" +
                                  CharacterObject("Left", "Left/", R"({"object": "Right/Hips"})") + ", " +
                                  CharacterObject("Right", "Right/", R"({"object": "Right/Hips"})") +
                                  R"(, {"template": "templates/Good", "name": "Placed"}]})");
    ContentLoader loader(registry, root);
    loader.LoadProject(runtime);
    // The references resolve and the loader accepts them, so what is reported below comes from the
    // rules alone.
    ASSERT_TRUE(loader.CheckScenesAndTemplates(runtime).empty());

    const auto problems = RunRules(runtime, loader);
    const std::vector<std::string> expected = {
        "scenes/Main.json:/objects/0/components/0/fields/colliders/0",
        "templates/Pair.json:/object/children/1/children/0/components/2/fields/ConnectedBody",
        "templates/Pair.json:/object/children/1/children/0/components/3/fields/ConnectedBody",
        "templates/Pair.json:/object/children/1/components/0/fields/colliders/1",
        "templates/Pair.json:/object/children/1/components/0/fields/rigidbodies/1",
        "templates/Pair.json:/object/children/1/components/0/fields/rigidbodies/2",
    };
    EXPECT_EQ(Locations(problems), expected) << Describe(problems);
}

// Its transition leads to a state that is not in the list, on a parameter that is not declared.
const char* const BrokenController = R"({"type": "Engine.AnimatorController", "fields": {
  "states": [{"name": "Idle", "pose": "Idle"}],
  "transitions": [{"from": "Idle", "to": "Nowhere", "conditions": [{"parameter": "Run"}]}]}})";

// `body` is the whole fields object of the rigid body. The animator refers to assets/Broken, so a
// test using this scene writes that file too.
std::string ThingScene(const std::string& body) {
    return R"({"objects": [{"name": "Thing", "components": [
      {"type": "Engine.RigidBody", "fields": )" +
           body + R"(},
      {"type": "Engine.CapsuleCollider", "fields": {"Center": [0, 1, 0], "Radius": 0.3, "Height": 1.5, "IsTrigger": true}},
      {"type": "Engine.Animator", "fields": {"Controller": "assets/Broken"}}]}]})";
}

TEST_F(RagdollRuleTest, PhysicsSettingsGoThroughTheirSetters) {
    Write("assets/Broken.json", BrokenController);
    Write("scenes/Main.json",
          ThingScene(R"({"Mass": 2.5, "Constraints": ["FreezeRotation", "FreezePositionY"]})"));
    ContentLoader loader(registry, root);
    loader.LoadProject(runtime);
    ASSERT_TRUE(loader.CheckScenesAndTemplates(runtime).empty());
    // A controller that does not validate is reported at its own file.
    EXPECT_EQ(Locations(RunRules(runtime, loader)), std::vector<std::string>{"assets/Broken.json:"});

    Scene scene("Check", -1);
    loader.BuildScene("Main", scene, true);
    SceneObject* thing = scene.FindObject("Thing");
    ASSERT_NE(thing, nullptr);
    const RigidBody& body = *thing->GetComponent<RigidBody>();
    EXPECT_EQ(body.Mass(), 2.5f);
    // The list of names in the JSON ends up as one combined mask.
    EXPECT_EQ(body.Constraints(),
              RigidBodyConstraints::FreezeRotation | RigidBodyConstraints::FreezePositionY);
    const CapsuleCollider& capsule = *thing->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.Center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(capsule.Radius(), 0.3f);
    EXPECT_EQ(capsule.Height(), 1.5f);
    EXPECT_TRUE(capsule.IsTrigger());
}

TEST_F(RagdollRuleTest, SettingsTheSettersRefuseAreReportedAtTheirField) {
    Write("assets/Broken.json", BrokenController);
    Write("scenes/Main.json", ThingScene(R"({"Mass": 0, "Constraints": ["FreezeRotation", "Sideways"]})"));
    ContentLoader loader(registry, root);
    loader.LoadProject(runtime);
    // Only the refused list entry, index 1, is named, not the valid one before it. Both fields are
    // reported, so one refusal does not end the check. The rules are not run here, which is why
    // the broken controller is absent from the list.
    const std::vector<std::string> expected = {
        "scenes/Main.json:/objects/0/components/0/fields/Constraints/1",
        "scenes/Main.json:/objects/0/components/0/fields/Mass",
    };
    EXPECT_EQ(Locations(loader.CheckScenesAndTemplates(runtime)), expected);
}
