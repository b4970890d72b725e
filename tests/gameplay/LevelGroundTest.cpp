#include <gtest/gtest.h>

#include <string>

#include "platform/navigation/NavMeshAgent.h"
#include "tests/gameplay/ShippedWorld.h"

using namespace Engine;

// Every shipped level has ground that characters stand on and agents walk over.
TEST(LevelGround, CharactersStandAndAgentsWalkInEveryLevel) {
    for (int level = 1; level <= 5; ++level) {
        const std::string name = "Level" + std::to_string(level);
        SCOPED_TRACE(name);
        GameTest::ShippedWorld world;
        world.runtime.LoadScene(name, LoadMode::Additive);
        world.runtime.RunFrames(2);
        ASSERT_TRUE(Navigation::Install(world.runtime).HasNavMesh());

        SceneObject& player = world.Place("templates/characters/Player", {0, 1, 5});
        SceneObject& person = world.Place("templates/characters/Person", {3, 0, 10});
        world.runtime.RunFrames(2);
        auto& agent = *person.GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent.IsOnNavMesh());
        ASSERT_TRUE(agent.SetDestination({-3, 0, 20}));
        world.RunSeconds(6);
        EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f) << "the player stands on the ground";
        EXPECT_LT(agent.RemainingDistance(), 0.2f) << "the person walked to its destination";
        EXPECT_NEAR(person.GetTransform().Position().y, 0.0f, 0.15f);
    }
}
