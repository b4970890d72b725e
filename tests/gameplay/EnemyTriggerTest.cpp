#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;

// An enemy's trigger has no body; code or the enemy's agent moves it. Walking into a player that
// has come to rest must still kill.
TEST(EnemyTrigger, ReachesAPlayerAtRest) {
    for (const bool byAgent : {false, true}) {
        SCOPED_TRACE(byAgent ? "walked by its agent" : "moved by code");
        GameTest::ShippedWorld world;
        world.Ground();
        SceneObject& player = world.Place("templates/characters/Player", {0, 0, 0});
        auto& playerLog = player.AddComponent<GameTest::TouchLog>();
        SceneObject& enemy = world.Place("templates/characters/Enemy", {5, 0, 0});
        world.RunSeconds(4);
        ASSERT_TRUE(player.GetComponent<RigidBody>()->IsSleeping()) << "the player has come to rest";
        ASSERT_FALSE(playerLog.touched.contains("Enemy"));

        if (byAgent) {
            ASSERT_TRUE(enemy.GetComponent<NavMeshAgent>()->SetDestination({0, 0, 0}));
        }
        // The enemy walks at GameConfig.EnemySpeed: 5 units take it 2.5 s.
        for (int frame = 1; frame <= 180; ++frame) {
            if (!byAgent) enemy.GetTransform().SetPosition({5.0f - 0.08f * static_cast<float>(frame), 0, 0});
            world.runtime.RunFrame();
        }
        EXPECT_TRUE(playerLog.touched.contains("Enemy"));
    }
}
