#include <gtest/gtest.h>

#include <string>

#include "gameplay/config/GameConfig.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyHandler.h"
#include "gameplay/platforms/Platform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/PlayWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

namespace {

// Level1's enemies: Platform1 holds one, Platform2 two.
struct LevelOne : GameTest::PlayWorld {
    LevelOne() { runtime.RunFrames(2); }  // the enemies have stepped off their platforms

    Platform& PlatformAt(const char* path) { return *level->FindObject(path)->GetComponent<Platform>(); }
    Enemy& EnemyOf(const char* platform, size_t index) { return *PlatformAt(platform).enemies.at(index); }

    // A crate floating (no gravity) towards `enemy` along `direction` at `speed`, 1.5 units short of it.
    RigidBody& Fire(Enemy& enemy, const glm::vec3& direction, float speed,
                    const std::string& tag = "Throwable") {
        const glm::vec3 at = enemy.GetTransform().Position() - direction * 1.5f + glm::vec3(0.0f, 1.0f, 0.0f);
        SceneObject& crate = Place("templates/throwables/Crate", at);
        crate.SetTag(tag);
        RigidBody& body = *crate.GetComponent<RigidBody>();
        body.SetIsKinematic(false);
        body.SetUseGravity(false);
        body.SetVelocity(direction * speed);
        return body;
    }

    // A body to pass to OnEnemyDie when a test only needs the kill.
    RigidBody& AnyBody() {
        return *Place("templates/throwables/Crate", {-10.0f, 0.5f, 0.0f}).GetComponent<RigidBody>();
    }
};

}  // namespace

// Only a thrown object strictly faster than 2 kills, and the object that kills is pushed by
// (−p, −p, −p) whichever way it flew.
TEST(Enemy, AThrowableFasterThanTwoKillsAndIsPushedBackAlongMinusOneMinusOneMinusOne) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        float speed;
        const char* tag;
        bool kills;
    };
    const Case cases[] = {{"exactly 2", {0, 0, 1}, 2.0f, "Throwable", false},
                          {"2.01", {0, 0, 1}, 2.01f, "Throwable", true},
                          {"towards -X", {-1, 0, 0}, 6.0f, "Throwable", true},
                          {"towards -Z", {0, 0, -1}, 6.0f, "Throwable", true},
                          {"fast but untagged", {0, 0, 1}, 6.0f, "Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelOne world;
        Enemy& enemy = world.EnemyOf("Platforms/Platform1", 0);
        RigidBody& crate = world.Fire(enemy, c.direction, c.speed, c.tag);
        const bool died = world.RunUntil([&] { return enemy.isDead; }, 90);
        ASSERT_EQ(died, c.kills);
        if (!c.kills) {
            EXPECT_TRUE(enemy.coll->Enabled());
            EXPECT_EQ(world.Raised("EnemyKill"), 0u);
            continue;
        }
        const GameConfig& config = GameConfig::Require();
        const glm::vec3 push(-config.CounterForcePower / crate.Mass());
        const glm::vec3 expected = c.direction * c.speed + push;
        EXPECT_NEAR(crate.Velocity().x, expected.x, 0.05f);
        EXPECT_NEAR(crate.Velocity().y, expected.y, 0.05f);
        EXPECT_NEAR(crate.Velocity().z, expected.z, 0.05f);
        EXPECT_EQ(world.Raised("EnemyKill"), 1u);
        EXPECT_FALSE(enemy.coll->Enabled());
        EXPECT_FALSE(enemy.navMeshAgent->Enabled());
        EXPECT_FALSE(enemy.ragdollController->animator->Enabled()) << "limp";
        for (const auto& mesh : enemy.bodyMesh) EXPECT_EQ(mesh->SharedMaterial.Get(), config.greyMat.Get());
        const auto hits = world.ActiveCopies("Hit");
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_LT(glm::distance(hits[0]->GetTransform().Position(),
                                enemy.GetTransform().Position() + glm::vec3(0, 2, 0)),
                  0.3f);
        EXPECT_TRUE(EnemyHandler::Require().enemys.size() == 2u) << "out of the tracker";

        world.Fire(enemy, c.direction, c.speed);
        world.runtime.RunFrames(60);
        EXPECT_EQ(world.Raised("EnemyKill"), 1u) << "a dead enemy ignores further hits";
        EXPECT_TRUE(enemy.Owner().ActiveSelf());
        world.runtime.RunFrames(3 * 60);
        EXPECT_FALSE(enemy.Owner().ActiveSelf()) << "gone 3 s after death";
    }
}

// The chase decision is strict at FollowDistance, and walks the agent to the player or stops it.
TEST(Enemy, ChasesOnlyAPlayerStrictlyNearerThanTheFollowDistance) {
    LevelOne world;
    Enemy& enemy = world.EnemyOf("Platforms/Platform2", 0);
    SceneObject& marker = world.level->CreateObject("Marker");
    enemy.playerPos = marker;
    const float follow = GameConfig::Require().FollowDistance;
    struct Case {
        float distance;
        bool chases;
    };
    for (const Case c : {Case{follow, false}, Case{follow - 0.01f, true}, Case{follow + 1.0f, false}}) {
        SCOPED_TRACE(c.distance);
        enemy.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
        marker.GetTransform().SetPosition({c.distance, 0.0f, 30.0f});
        enemy.CheckDistance();
        EXPECT_NEAR(enemy.navMeshAgent->Destination().x, c.chases ? c.distance : 0.0f, 0.05f);
        EXPECT_EQ(enemy.animationController->animator->GetBool("Run"), c.chases);
    }
}

// Standing enemies hold the designers' layout: Platform2's pair, two units apart, neither drift
// apart nor keep replanning while the player is out of reach.
TEST(Enemy, StandingNeighboursKeepTheirPlaces) {
    LevelOne world;
    Enemy& left = world.EnemyOf("Platforms/Platform2", 0);
    Enemy& right = world.EnemyOf("Platforms/Platform2", 1);
    world.Start();
    world.runtime.RunFrames(30);
    const glm::vec3 leftAt = left.GetTransform().Position();
    const glm::vec3 rightAt = right.GetTransform().Position();
    ASSERT_GT(glm::distance(leftAt, world.player->GetTransform().Position()),
              GameConfig::Require().FollowDistance);
    world.runtime.RunFrames(4 * 60);
    EXPECT_LT(glm::distance(left.GetTransform().Position(), leftAt), 0.01f);
    EXPECT_LT(glm::distance(right.GetTransform().Position(), rightAt), 0.01f);
    EXPECT_FALSE(left.navMeshAgent->HasPath());
    EXPECT_FALSE(right.navMeshAgent->HasPath());
}

// Waiting until the first GameStart, chasing through a win, frozen by a loss with the win
// animation asked of every enemy.
TEST(EnemyHandler, ChasesFromTheFirstStartThroughAWinAndFreezesOnALoss) {
    LevelOne world;
    Enemy& enemy = world.EnemyOf("Platforms/Platform1", 0);
    enemy.waitsForFirstThrow = false;  // the handler's stream is what is tested here
    const glm::vec3 home = enemy.GetTransform().Position();
    world.player->GetTransform().SetPosition(home + glm::vec3(0.0f, 0.0f, -5.0f));
    world.runtime.RunFrames(60);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), home), 0.01f) << "no chase before GameStart";

    world.Start();
    world.runtime.RunFrames(30);
    EXPECT_GT(glm::distance(enemy.GetTransform().Position(), home), 0.3f) << "chasing";

    world.Events().RaiseEvent(GameEventType::GameWon);
    world.player->GetTransform().SetPosition(home + glm::vec3(4.0f, 0.0f, -4.0f));
    world.runtime.RunFrames(2);
    EXPECT_NEAR(enemy.navMeshAgent->Destination().x, home.x + 4.0f, 0.3f) << "a win does not end the chase";

    world.Events().RaiseEvent(GameEventType::GameLost);
    for (const auto& tracked : EnemyHandler::Require().enemys) {
        EXPECT_TRUE(tracked->animationController->animator->IsTriggerSet("Win")) << tracked->Owner().Path();
    }
    const glm::vec3 aimed = enemy.navMeshAgent->Destination();
    world.player->GetTransform().SetPosition(home + glm::vec3(-4.0f, 0.0f, -4.0f));
    world.runtime.RunFrames(10);
    EXPECT_LT(glm::distance(enemy.navMeshAgent->Destination(), aimed), 0.01f)
        << "a loss freezes the decision";
}

// Level1 teaches: pushing straight ahead from the start lifts a crate before any enemy is near,
// and the first enemy stands, however near the character comes, until the first throw.
TEST(Enemy, LevelOnesFirstEnemyWaitsForTheFirstThrow) {
    LevelOne world;
    Enemy& enemy = world.EnemyOf("Platforms/Platform1", 0);
    const glm::vec3 home = enemy.GetTransform().Position();
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    EXPECT_GT(glm::distance(world.player->GetTransform().Position(), home),
              GameConfig::Require().FollowDistance)
        << "the lift comes before the enemy is in reach";
    world.Steer(0.0f, -1e-3f);  // turning away on the spot, still carrying
    world.player->GetTransform().SetPosition(home + glm::vec3(0.0f, 0.0f, -5.0f));
    world.runtime.RunFrames(60);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), home), 0.05f) << "before any throw it stands";
    EXPECT_FALSE(enemy.animationController->animator->GetBool("Run"));

    world.Steer(0.0f, 0.0f);  // let go: the crate flies away from the enemy
    world.runtime.RunFrames(30);
    ASSERT_TRUE(world.hands->HasThrown());
    EXPECT_FALSE(enemy.isDead);
    EXPECT_GT(glm::distance(enemy.GetTransform().Position(), home), 0.3f) << "after the throw it chases";
}

// Platforms re-check on every kill in the level: a platform opens in the response to its last
// enemy's death, once; an empty list opens on the first kill anywhere; the level's last kill
// sets the end speed.
TEST(Platform, OpensItsBridgeOnceInTheKillOfItsLastEnemy) {
    LevelOne world;
    SceneObject& emptyObject = world.level->CreateObject("EmptyPlatform");
    SceneObject& emptyBridge = world.level->CreateObject("EmptyBridge");
    auto& emptyTween = emptyBridge.AddComponent<TweenAnimation>();
    emptyTween.Kind = TweenAnimationKind::Move;
    emptyTween.To = {0.0f, 1.0f, 0.0f};
    Platform& empty = emptyObject.AddComponent<Platform>();
    empty.bridgeAnimation = emptyTween;
    world.runtime.RunFrames(30);
    EXPECT_FALSE(empty.isCleaned) << "no kill, no bridge";

    Platform& one = world.PlatformAt("Platforms/Platform1");
    Platform& two = world.PlatformAt("Platforms/Platform2");
    RigidBody& body = world.AnyBody();
    const float startSpeed = world.movement->Speed();

    world.EnemyOf("Platforms/Platform2", 0).OnEnemyDie(body);
    EXPECT_TRUE(empty.isCleaned) << "an empty list opens on the first kill anywhere";
    EXPECT_FALSE(one.isCleaned);
    EXPECT_FALSE(two.isCleaned) << "one of its enemies still stands";

    world.EnemyOf("Platforms/Platform2", 1).OnEnemyDie(body);
    EXPECT_TRUE(two.isCleaned) << "in the same EnemyKill response";
    EXPECT_TRUE(two.bridgeAnimation->IsPlaying());
    EXPECT_FALSE(one.isCleaned) << "other platforms' kills do not open it";
    EXPECT_FLOAT_EQ(world.movement->Speed(), startSpeed);

    world.EnemyOf("Platforms/Platform1", 0).OnEnemyDie(body);
    EXPECT_TRUE(one.isCleaned);
    EXPECT_FLOAT_EQ(world.movement->Speed(), GameConfig::Require().PlayerEndSped) << "the last kill";
    world.runtime.RunFrames(90);
    EXPECT_TRUE(two.bridgeAnimation->IsComplete());
    EXPECT_EQ(world.Traced("bridge").size(), 3u) << "each bridge opens once";
}

// A platform's raised bridge closes the one opening in the wall across the level: the character
// cannot pass it, nor the wall beside it, until the platform is cleared; then the lowered bridge
// is the way over and the wall still holds.
TEST(Platform, ItsRaisedBridgeIsAGateThatOpensOnlyOnceThePlatformIsCleared) {
    LevelOne world;
    Platform& platform = world.PlatformAt("Platforms/Platform1");
    const glm::vec3 gate = platform.bridgeAnimation->GetTransform().Position();
    // Far behind the start stand a second enemy of the platform, which keeps it guarded, and one
    // of no platform, which keeps the character at its running speed as the next platforms'
    // enemies do in play, while every enemy that would walk up to the character is killed.
    Enemy& guard = *world.Place("templates/characters/Enemy", {-9.0f, 0.0f, -8.0f}).GetComponent<Enemy>();
    Enemy& bystander = *world.Place("templates/characters/Enemy", {9.0f, 0.0f, -8.0f}).GetComponent<Enemy>();
    platform.enemies.push_back(guard);
    EnemyHandler::Require().enemys.push_back(guard);
    EnemyHandler::Require().enemys.push_back(bystander);
    world.Start();
    RigidBody& body = world.AnyBody();
    for (const char* path : {"Platforms/Platform1", "Platforms/Platform2"}) {
        for (size_t i = 0; i < world.PlatformAt(path).enemies.size(); ++i) {
            Enemy& enemy = world.EnemyOf(path, i);
            if (&enemy != &guard) enemy.OnEnemyDie(body);
        }
    }
    ASSERT_FALSE(platform.isCleaned);

    struct Approach {
        const char* name;
        float x;  // from the opening
        bool passesOnceOpen;
    };
    const Approach approaches[] = {
        {"at the opening", 0.0f, true}, {"beside it", -4.0f, false}, {"by the side wall", 9.5f, false}};
    // Runs straight at the gate line from 2.5 units before it for two seconds; where it ended up.
    const auto runAtTheGate = [&](float x) {
        world.player->GetTransform().SetPosition({gate.x + x, 0.0f, gate.z - 2.5f});
        world.Steer(0.0f, 1.0f);
        world.runtime.RunFrames(120);
        world.Steer(0.0f, 0.0f);
        world.runtime.RunFrames(2);
        return world.player->GetTransform().Position();
    };
    for (const Approach& approach : approaches) {
        SCOPED_TRACE(approach.name);
        EXPECT_LT(runAtTheGate(approach.x).z, gate.z + 0.5f) << "closed";
    }

    guard.OnEnemyDie(body);
    ASSERT_TRUE(world.RunUntil([&] { return platform.bridgeAnimation->IsComplete(); }, 120));
    for (const Approach& approach : approaches) {
        SCOPED_TRACE(approach.name);
        const glm::vec3 at = runAtTheGate(approach.x);
        if (approach.passesOnceOpen) {
            EXPECT_GT(at.z, gate.z + 2.0f) << "over the lowered bridge";
            EXPECT_LT(at.y, 0.3f) << "on the ground, nothing to climb or fall into";
        } else {
            EXPECT_LT(at.z, gate.z + 0.5f) << "the wall still stands";
        }
    }
}

// The raised bridge is a wall of the navigation mesh, and the mesh is baked again in the frame
// its animation completes: neither a planned route (the player bot's) nor an agent gets through
// the closed gate, and both do once the bridge is down.
TEST(Platform, ItsGateIsClosedInTheNavigationMeshUntilItsBridgeHasComeDown) {
    LevelOne world;
    Platform& platform = world.PlatformAt("Platforms/Platform1");
    TweenAnimation& bridge = *platform.bridgeAnimation;
    const glm::vec3 gate = bridge.GetTransform().Position();
    const glm::vec3 nearSide = gate + glm::vec3(0.0f, 0.0f, -3.0f);
    const glm::vec3 farSide = gate + glm::vec3(0.0f, 0.0f, 5.0f);
    Navigation& navigation = world.runtime.Service<Navigation>();

    SceneObject& walker = world.level->CreateObject("Walker");
    walker.GetTransform().SetPosition(farSide);
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    world.runtime.RunFrames(2);
    ASSERT_TRUE(agent.SetDestination(nearSide));
    world.runtime.RunFrames(120);
    EXPECT_FALSE(navigation.FindPath(nearSide, farSide).Reached) << "no route through the raised bridge";
    EXPECT_GT(agent.Destination().z, gate.z) << "the agent parks on its own side";
    EXPECT_GT(walker.GetTransform().Position().z, gate.z);

    world.EnemyOf("Platforms/Platform1", 0).OnEnemyDie(world.AnyBody());
    world.runtime.RunFrames(2);
    ASSERT_TRUE(bridge.IsPlaying());
    EXPECT_FALSE(navigation.FindPath(nearSide, farSide).Reached)
        << "still closed while the bridge swings down";

    ASSERT_TRUE(world.RunUntil([&] { return bridge.IsComplete(); }, 120));
    EXPECT_TRUE(navigation.FindPath(nearSide, farSide).Reached)
        << "baked again in the frame the bridge came down";
    EXPECT_TRUE(agent.IsOnNavMesh()) << "the agent is seated again at once";
    EXPECT_TRUE(world.RunUntil([&] { return walker.GetTransform().Position().z < gate.z - 1.0f; }, 600))
        << "and walks over the lowered bridge to where it was sent";
}
