#include <gtest/gtest.h>

#include "platform/physics/RigidBody.h"
#include "tests/gameplay/ShippedWorld.h"

using namespace Engine;

// An enemy's trigger has no body; the enemy's agent moves it by code. Walking into a player that
// has come to rest must still kill.
TEST(EnemyTrigger, ReachesAPlayerAtRest) {
    GameTest::ShippedWorld world;
    world.Ground();
    SceneObject& player = world.Place("templates/characters/Player", {0, 0, 0});
    auto& playerLog = player.AddComponent<GameTest::TouchLog>();
    SceneObject& enemy = world.Place("templates/characters/Enemy", {5, 0, 0});
    world.RunSeconds(4);
    ASSERT_TRUE(player.GetComponent<RigidBody>()->IsSleeping()) << "the player has come to rest";
    ASSERT_FALSE(playerLog.touched.contains("Enemy"));

    for (int frame = 1; frame <= 60; ++frame) {
        enemy.GetTransform().SetPosition({5.0f - 0.08f * static_cast<float>(frame), 0, 0});
        world.runtime.RunFrame();
    }
    EXPECT_TRUE(playerLog.touched.contains("Enemy"));
}
