#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;

namespace {

// Runs `check` on each shipped level, loaded on its own into a fresh world.
void ForEachLevel(const std::function<void(GameTest::ShippedWorld&)>& check) {
    for (int level = 1; level <= 5; ++level) {
        const std::string name = "Level" + std::to_string(level);
        SCOPED_TRACE(name);
        GameTest::ShippedWorld world;
        world.runtime.LoadScene(name, LoadMode::Additive);
        world.runtime.RunFrames(2);
        check(world);
    }
}

}  // namespace

// Every shipped level has ground that characters stand on and agents walk over.
TEST(LevelGround, CharactersStandAndAgentsWalkInEveryLevel) {
    ForEachLevel([](GameTest::ShippedWorld& world) {
        ASSERT_TRUE(world.runtime.Service<Navigation>().HasNavMesh());

        SceneObject& player = world.Place("templates/characters/Player", {0, 1, 5});
        // Along the levels' left edge, clear of the platforms and their enemies.
        SceneObject& person = world.Place("templates/characters/Person", {-8, 0, 10});
        world.runtime.RunFrames(2);
        auto& agent = *person.GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent.IsOnNavMesh());
        ASSERT_TRUE(agent.SetDestination({-8, 0, 20}));
        world.RunSeconds(6);
        EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f) << "the player stands on the ground";
        EXPECT_LT(agent.RemainingDistance(), 0.2f) << "the person walked to its destination";
        EXPECT_NEAR(person.GetTransform().Position().y, 0.0f, 0.15f);
    });
}

// The carry point is the one object tagged "Spine" in a level: the player's, whoever else is there.
TEST(LevelGround, OnlyThePlayerCarriesTheSpineTagInEveryLevel) {
    ForEachLevel([](GameTest::ShippedWorld& world) {
        SceneObject& player = world.Place("templates/characters/Player", {0, 0, 5});
        for (const char* other : {"Enemy", "Person", "Scooter"}) {
            world.Place(std::string("templates/characters/") + other, {0, 0, 12});
        }
        std::vector<const SceneObject*> spines;
        for (Scene* scene : world.runtime.LoadedScenes()) {
            for (const SceneObject* root : scene->RootObjects()) {
                root->VisitHierarchy(true, [&](const SceneObject& o) {
                    if (o.CompareTag("Spine")) spines.push_back(&o);
                    return true;
                });
            }
        }
        ASSERT_EQ(spines.size(), 1u);
        EXPECT_EQ(spines[0], player.FindChild("Hips/Spine"));
    });
}
