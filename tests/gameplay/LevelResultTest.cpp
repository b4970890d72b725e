// One level attempt has one result: the character dies once, a won level stays won, a lost one
// stays lost, and nothing the dying character set going still pays, opens or is lifted.

#include <gtest/gtest.h>

#include "economy/currency/Currency.h"
#include "flow/state/GameManager.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/finish/FinishGameplay.h"
#include "gameplay/platforms/Platform.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/PlayWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

namespace {

struct Attempt : GameTest::PlayWorld {
    // Enemies that chase the character standing at the start from either side, the second a
    // little farther off, so that it arrives once the first has killed.
    void SendEnemies(int count) {
        const glm::vec3 start = player->GetTransform().Position();
        const glm::vec3 offsets[] = {{-2.5f, 0.0f, 0.0f}, {2.6f, 0.0f, 0.0f}};
        for (int i = 0; i < count; ++i) PlaceEnemy(start + offsets[i]);
    }

    size_t Finished(bool completed) {
        size_t count = 0;
        for (const auto& call : Traced("analytics")) {
            count += call.value("call", "") == "level_finished" &&
                     call.value("completed", !completed) == completed;
        }
        return count;
    }

    std::vector<std::string> PanelsShown() {
        std::vector<std::string> panels;
        for (const auto& line : Traced("panel")) panels.push_back(line.value("panel", ""));
        return panels;
    }
};

}  // namespace

// The second enemy reaches a character that is already dead: nothing more happens.
TEST(LevelResult, TwoEnemiesReachingTheCharacterLoseTheLevelOnce) {
    Attempt world;
    world.SendEnemies(2);
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.movement->IsDead(); }, 240));
    world.runtime.RunFrames(120);  // the second one walks on to where the character fell

    EXPECT_EQ(world.Raised("GameLost"), 1u);
    EXPECT_EQ(world.Raised("GameEnd"), 1u);
    EXPECT_EQ(world.Counted("sound", "clip", "Fail"), 1u);
    EXPECT_EQ(world.Counted("haptic", "pattern", "Failure"), 1u);
    EXPECT_EQ(world.Finished(false), 1u);
}

// An enemy still alive after the win reaches the frozen character: the level stays won.
TEST(LevelResult, AWonLevelIsNotLostToAnEnemyThatArrivesLater) {
    Attempt world;
    world.Start();
    GameManager::Require().WinGame();  // as the finish throw's coming to rest does
    world.SendEnemies(1);
    world.runtime.RunFrames(240);

    EXPECT_FALSE(world.movement->IsDead());
    EXPECT_EQ(world.Raised("GameLost"), 0u);
    EXPECT_EQ(world.Finished(true), 1u);
    EXPECT_EQ(world.Finished(false), 0u);
    ASSERT_FALSE(world.PanelsShown().empty());
    EXPECT_EQ(world.PanelsShown().back(), "Success");
}

// A crate in flight when the character dies, and one lying beside the body: no kill, no coins,
// no bridge, no pick-up.
TEST(LevelResult, AfterTheLossNothingPaysOpensOrIsPickedUp) {
    Attempt world;
    world.runtime.RunFrames(2);  // the level's enemies stand free of their platforms
    world.SendEnemies(1);
    world.Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.movement->IsDead(); }, 240));
    const Currency& currency = world.runtime.Assets().Load<Currency>("assets/economy/Currency");
    const int coins = currency.CurrentCurrency();

    Enemy& guard = *world.level->FindObject("Platforms/Platform1")->GetComponent<Platform>()->enemies.at(0);
    const glm::vec3 target = guard.GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    RigidBody& flying = *world.Place("templates/throwables/Crate", target - glm::vec3(0.0f, 0.0f, 1.5f))
                             .GetComponent<RigidBody>();
    flying.SetIsKinematic(false);
    flying.SetUseGravity(false);
    flying.SetVelocity({0.0f, 0.0f, 6.0f});
    SceneObject& beside = world.Place("templates/throwables/Crate",
                                      world.player->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.9f));
    world.runtime.RunFrames(60);

    EXPECT_FALSE(guard.isDead);
    EXPECT_EQ(world.Raised("EnemyKill"), 0u);
    EXPECT_TRUE(world.Traced("bridge").empty());
    EXPECT_EQ(currency.CurrentCurrency(), coins);
    EXPECT_FALSE(world.hands->IsCarrying);
    EXPECT_EQ(beside.Layer(), 0) << "never lifted onto the carried layer";
}
