/*
 * Tests the collision layers in two ways. The first test runs shipped characters through the
 * physics and reads touch logs: a thrown person must pass its thrower and limp parts must pass a
 * living enemy, yet both must land. The second runs LayerPlanRule over the shipped content and
 * over small projects written to a temporary folder, and compares the places where problems are
 * reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gameplay/ragdoll/LayerPlan.h"
#include "gameplay/ragdoll/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;
using GameAssets::Scripts::RagdollController;
namespace fs = std::filesystem;

namespace {

// One problem per line for failure messages; an empty list gives an empty string.
std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& p : problems) text += p.ToString() + "\n";
    return text;
}

}  // namespace

TEST(LayerPlan, ThrownObjectsPassTheThrowerAndLimpPartsPassTheLivingButLand) {
    GameTest::ShippedWorld world;
    world.Ground();
    SceneObject& player = world.Place("templates/characters/Player", {0, 0, 0});
    auto& playerLog = player.AddComponent<GameTest::TouchLog>();
    SceneObject& enemy = world.Place("templates/characters/Enemy", {4, 0, 0});
    auto& enemyLog = enemy.AddComponent<GameTest::TouchLog>();
    SceneObject& thrown = world.Place("templates/characters/Person", {-4, 0, 0});
    // Placed 0.3 units from the enemy, so that its parts drop right beside a living body once it
    // goes limp.
    SceneObject& limp = world.Place("templates/characters/Person", {4, 0, 0.3f});
    world.runtime.RunFrames(2);

    // A person thrown from the head starts inside the thrower's capsule and flies out of it
    // before it lands (its first contact puts it back on the default layer).
    thrown.SetLayer(GameAssets::Scripts::CarriedLayer);
    // No frame runs between the layer change and this move, so the physics first meets the person
    // inside the capsule already on the carried layer.
    thrown.GetTransform().SetPosition({0, 1.2f, 0.2f});
    // A kinematic body would follow neither the velocity set below nor gravity, and would never
    // leave the thrower or land.
    thrown.GetComponent<RigidBody>()->SetIsKinematic(false);
    thrown.GetComponent<RigidBody>()->SetConstraints(RigidBodyConstraints::FreezeRotation);
    thrown.GetComponent<RigidBody>()->SetVelocity({0, 0, 4});
    limp.GetComponent<RagdollController>()->WakeUp();
    world.RunSeconds(2);

    EXPECT_FALSE(playerLog.touched.contains("Person")) << "the thrown person passes its thrower";
    for (const auto& part : limp.GetComponent<RagdollController>()->rigidbodies) {
        const std::string& name = part->Owner().Name();
        EXPECT_FALSE(enemyLog.touched.contains(name)) << name << " of a limp person touched a living enemy";
        // The margin of 0.3 lets a part's origin sink a little below the surface; one that fell
        // through would be far lower after two seconds.
        EXPECT_GT(part->Owner().GetTransform().Position().y, -0.3f) << name << " lands on the ground";
    }
    EXPECT_GT(thrown.GetTransform().Position().y, -0.3f) << "a thrown object lands on the ground";
}

namespace {

struct LayerRuleTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / "overhead-layer-plan";
    // Filled by a lambda called on the spot, so every game type is registered before a test body
    // runs.
    TypeRegistry registry = [] {
        TypeRegistry r;
        Overhead::RegisterGameTypes(r);
        return r;
    }();

    // The folder name is fixed, so files of a run that ended early could still be there.
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    // Creates the parent folders as needed; the unnamed stream closes with the statement, so the
    // file can be loaded at once.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    // Loads the project into a fresh Runtime and applies the layer rule alone. The problems are
    // returned by value because the review, loader and runtime end with this call.
    std::vector<ContentProblem> Review(const fs::path& content) {
        Runtime runtime;
        ContentLoader loader(registry, content);
        loader.LoadProject(runtime);
        ContentReview review(runtime, loader);
        GameAssets::Scripts::LayerPlanRule()(review);
        return review.Problems();
    }
};

}  // namespace

TEST_F(LayerRuleTest, TheShippedPlanHoldsAndEachBreachIsReported) {
    // The second Review runs only if the check fails, since the streamed message is not evaluated
    // otherwise.
    EXPECT_TRUE(Review(GameTest::ContentRoot()).empty()) << Describe(Review(GameTest::ContentRoot()));

    struct Case {
        const char* name;
        const char* project;  // layers and matrix
        const char* playerLayer;
        std::vector<std::string> expected;  // file:path — message starts
    };
    // The second case lacks [8, 9] and [9, 10] of the plan that holds and adds [8, 0]; it expects
    // three matrix entries. Its Hero is tagged Player but sits on layer 0 instead of 9, hence the
    // fourth. The first case names no Player layer, so no entry for Hero is expected there.
    const Case cases[] = {
        {"no player layer",
         R"("layers": {"8": "Carried"}, "collisionMatrix": {"ignore": []})",
         "0",
         {"project.json:/collisionMatrix", "project.json:/layers"}},
        {"player off its layer, carried and ragdoll touch it",
         R"("layers": {"9": "Player"},
           "collisionMatrix": {"ignore": [[10, 11], [8, 0]]})",
         "0",
         {"project.json:/collisionMatrix", "project.json:/collisionMatrix", "project.json:/collisionMatrix",
          "templates/Hero.json:/object/layer"}},
        {"a plan that holds",
         R"("layers": {"9": "Player"}, "collisionMatrix": {"ignore": [[8, 9], [9, 10], [10, 11]]})",
         "9",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        // The case's text is pasted in as further keys of the root object, so it must be a bare
        // list of JSON members without outer braces.
        Write("project.json",
              std::string(R"({"buildScenes": ["Main"], "tags": ["Player"], )") + c.project + "}");
        Write("scenes/Main.json", R"({"objects": []})");
        Write("templates/Hero.json",
              std::string(R"({"object": {"name": "Hero", "tag": "Player", "layer": )") + c.playerLayer +
                  R"(, "components": [{"type": "Engine.SphereCollider"}]}})");
        // The same in every case: a ragdoll on layer 11 whose baseCollider refers to the collider
        // on its own object, "." being that object. No case expects a problem in this file.
        Write("templates/Foe.json", R"({"object": {"name": "Foe", "layer": 11, "components": [
          {"type": "Engine.SphereCollider", "fields": {"IsTrigger": true}},
          {"type": "GameAssets.Scripts.RagdollController", "fields": {"baseCollider": {"object": ".", "component": "Engine.SphereCollider"}}}]}})");
        const auto problems = Review(root);
        std::vector<std::string> locations;
        // Keeps file and JSON path but not the message, and repeats stay in, so the number of
        // problems at one place counts too.
        for (const ContentProblem& p : problems) locations.push_back(p.file + ":" + p.jsonPath);
        // Makes the comparison independent of the order of reporting; `expected` must therefore be
        // written in sorted order.
        std::sort(locations.begin(), locations.end());
        EXPECT_EQ(locations, c.expected) << Describe(problems);
    }
}
