#include <gtest/gtest.h>

#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;

// Every shipped level has ground that characters stand on and agents walk over.
TEST(LevelGround, CharactersStandAndAgentsWalkInEveryLevel) {
    GameTest::ForEachShippedLevel([](GameTest::ShippedWorld& world, Scene&) {
        ASSERT_TRUE(world.runtime.Service<Navigation>().HasNavMesh());

        SceneObject& player = world.Place("templates/characters/Player", {0, 1, 5});
        // Behind the start along the left edge, clear of the gates' walls and of the enemies.
        SceneObject& person = world.Place("templates/characters/Person", {-8, 0, -8});
        world.runtime.RunFrames(2);
        auto& agent = *person.GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent.IsOnNavMesh());
        ASSERT_TRUE(agent.SetDestination({-8, 0, -1}));
        world.RunSeconds(6);
        EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f) << "the player stands on the ground";
        EXPECT_LT(agent.RemainingDistance(), 0.2f) << "the person walked to its destination";
        EXPECT_NEAR(person.GetTransform().Position().y, 0.0f, 0.15f);
    });
}

// The carry point is the one object tagged "Spine" in a level: the player's, whoever else is there.
TEST(LevelGround, OnlyThePlayerCarriesTheSpineTagInEveryLevel) {
    GameTest::ForEachShippedLevel([](GameTest::ShippedWorld& world, Scene&) {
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
