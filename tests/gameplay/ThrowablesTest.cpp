#include <gtest/gtest.h>

#include <set>

#include "gameplay/config/GameConfig.h"
#include "gameplay/people/PeopleAnimation.h"
#include "gameplay/people/PeopleMovement.h"
#include "gameplay/ragdoll/RagdollController.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "tests/support/PlayWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

namespace {

bool LooksLocked(const ThrowableObject& throwable) {
    const Material* grey = GameConfig::Require().greyMat.Get();
    for (const auto& renderer : throwable.meshRenderers) {
        if (renderer->SharedMaterial.Get() != grey) return false;
    }
    return throwable.levelBackground->Color == ThrowableObject::LockedBadge &&
           throwable.lockIcon->ActiveSelf() && throwable.canvas->ActiveSelf();
}

bool LooksOpen(const ThrowableObject& throwable) {
    for (const auto& renderer : throwable.meshRenderers) {
        if (renderer->SharedMaterial != throwable.originalMaterial) return false;
    }
    return !throwable.canvas->ActiveSelf();
}

ThrowableObject& Throwable(GameTest::PlayWorld& world, const char* path) {
    return *world.level->FindObject(path)->GetComponent<ThrowableObject>();
}

}  // namespace

// Level1's crates and barrels of levels 1-3 across two level-ups: each unlocks at the level-up
// that reaches it, with the unlock effect, and nothing ever relocks. People never lock.
TEST(Throwables, LockedObjectsUnlockAtTheLevelUpThatReachesThemAndStayOpen) {
    GameTest::PlayWorld world;
    ThrowableObject& one = Throwable(world, "Throwables/Crate1");
    ThrowableObject& two = Throwable(world, "Throwables/Crate3");
    ThrowableObject& three = Throwable(world, "Throwables/Barrel3");
    auto& person = *world.level->FindObject("Person1")->GetComponent<PeopleMovement>();
    person.objLevel = 3;
    ASSERT_EQ(two.objLevel, 2);
    ASSERT_EQ(three.objLevel, 3);
    EXPECT_TRUE(LooksOpen(one));
    EXPECT_TRUE(LooksLocked(two));
    EXPECT_TRUE(LooksLocked(three));
    EXPECT_TRUE(world.ActiveCopies("Object").empty())
        << "nothing open from the start shows the unlock effect";

    world.Events().RaiseEvent(GameEventType::EnemyKill);
    ASSERT_EQ(world.hands->CarryPower, 2);
    EXPECT_TRUE(LooksOpen(two));
    EXPECT_TRUE(LooksLocked(three));
    const auto effects = world.ActiveCopies("Object");
    const auto unlocks = world.Traced("unlock");
    EXPECT_EQ(effects.size(), 2u) << "the level's two level-2 throwables";
    ASSERT_EQ(unlocks.size(), 2u);
    const std::set<std::string> unlocked{unlocks[0]["object"], unlocks[1]["object"]};
    EXPECT_EQ(unlocked, (std::set<std::string>{"Throwables/Crate3", "Throwables/Barrel2"}));

    world.Events().RaiseEvent(GameEventType::EnemyKill);
    ASSERT_EQ(world.hands->CarryPower, 3);
    EXPECT_TRUE(LooksOpen(three));

    world.hands->CarryPower = 1;
    world.Events().RaiseEvent(GameEventType::CheckLevels);
    EXPECT_TRUE(LooksOpen(two)) << "an unlocked object ignores every later check";
    EXPECT_TRUE(LooksOpen(three));
    for (const auto& renderer : person.meshRenderers)
        EXPECT_NE(renderer->SharedMaterial, GameConfig::Require().greyMat);
    EXPECT_TRUE(person.canvas->ActiveSelf()) << "a person's label goes only when the character touches it";
}

// Every touch of something other than the character puffs smoke at that touch's own point and puts
// the object back on the default layer, so a bouncing crate puffs once per landing.
// Dust marks a landing of some speed once the level plays; before it only a real fall raises
// any, so the level's own crates settling at the start make none.
TEST(Throwables, EachLandingOfABouncingCratePuffsSmokeWhereItTouchesOnceTheLevelPlays) {
    struct Case {
        bool started;
        float height;
        bool anyDust;
    };
    for (const Case c : {Case{true, 4.0f, true}, Case{false, 0.3f, false}, Case{false, 4.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "started " << c.started << ", from " << c.height);
        GameTest::PlayWorld world;
        world.level->FindObject("Environment/Ground")->GetComponent<Collider>()->SetBounciness(0.8f);
        SceneObject& crate = world.Place("templates/throwables/Crate", {8.0f, 0.5f + c.height, 3.0f});
        if (c.started) world.Start();
        crate.GetComponent<Collider>()->SetBounciness(0.8f);
        crate.SetLayer(8);
        RigidBody& body = *crate.GetComponent<RigidBody>();
        std::set<SceneObject*> seen;
        std::vector<glm::vec3> puffs;
        int landings = 0;
        bool falling = true;
        for (int frame = 0; frame < 240; ++frame) {
            world.runtime.RunFrame();
            const float vy = body.Velocity().y;
            // A landing of some speed turns the fall into a rise.
            if (falling && vy > 0.5f) ++landings;
            if (vy < -0.05f) falling = true;
            if (vy > 0.05f) falling = false;
            // A copy is taken again once it is back in the pool: each switch-on is a puff.
            std::set<SceneObject*> active;
            for (SceneObject* copy : world.ActiveCopies("Smoke")) {
                active.insert(copy);
                const glm::vec3 at = copy->GetTransform().Position();
                // The level's own crates settle far from this one.
                if (std::abs(at.x - 8.0f) > 1.0f || seen.contains(copy)) continue;
                puffs.push_back(at);
            }
            seen = active;
        }
        EXPECT_EQ(crate.Layer(), 0);
        if (!c.anyDust) {
            EXPECT_TRUE(puffs.empty());
            continue;
        }
        if (c.started) {
            ASSERT_GE(landings, 2);
            EXPECT_EQ(puffs.size(), static_cast<size_t>(landings));
        } else {
            EXPECT_GE(puffs.size(), 1u) << "a real fall raises dust even before the start";
        }
        for (size_t i = 0; i < puffs.size(); ++i) {
            EXPECT_NEAR(puffs[i].y, 0.0f, 0.1f) << "on the ground, puff " << i;
            if (i > 0) {
                EXPECT_GT(glm::distance(puffs[i], puffs[i - 1]), 1e-4f) << "each at its own contact point";
            }
        }
    }
}

// A person is lifted with its pick-up animation, stays coloured while carried and goes grey and
// limp only where it lands after the throw.
TEST(People, AThrownPersonTurnsGreyAndLimpWhereItLands) {
    GameTest::PlayWorld world;
    SceneObject& person = world.Place("templates/characters/Person", {8.0f, 0.0f, 3.5f});
    world.player->GetTransform().SetPosition({8.0f, 0.0f, 1.0f});
    auto& animation = *person.GetComponent<PeopleAnimation>();
    auto& ragdoll = *person.GetComponent<RagdollController>();
    const Material* grey = GameConfig::Require().greyMat.Get();
    ASSERT_TRUE(world.StartAndLiftWhatLiesAhead());
    EXPECT_TRUE(animation.IsPickedUp());
    EXPECT_EQ(animation.animator->CurrentStateName(), "PickUp");
    world.runtime.RunFrames(30);
    EXPECT_NE(animation.skinnedMeshRenderer[0]->SharedMaterial.Get(), grey);
    EXPECT_FALSE(ragdoll.baseCollider->Enabled()) << "the touching collider is off while carried";
    EXPECT_TRUE(ragdoll.rigidbodies[0]->IsKinematic()) << "not limp while carried";

    world.Steer(0.0f, 0.0f);
    ASSERT_TRUE(world.RunUntil([&] { return !ragdoll.rigidbodies[0]->IsKinematic(); }, 180))
        << "limp on landing";
    for (const auto& renderer : animation.skinnedMeshRenderer)
        EXPECT_EQ(renderer->SharedMaterial.Get(), grey);
    EXPECT_FALSE(ragdoll.animator->Enabled());
    EXPECT_GT(person.GetTransform().Position().z, 4.0f) << "it flew forward first";
}

// People wander from GameStart on, a new target every 3 seconds within moveRadius; the run flag
// goes on with each target and off once the remaining distance has come down to 0.1.
TEST(People, PeopleWanderFromGameStartAndStopRunningWhereTheyArrive) {
    GameTest::PlayWorld world;
    SceneObject& object = *world.level->FindObject("Person2");
    auto& person = *object.GetComponent<PeopleMovement>();
    NavMeshAgent& agent = *person.navMeshAgent;
    Animator& animator = *person.animationController->animator;
    world.runtime.RunFrames(240);
    EXPECT_FALSE(agent.HasPath()) << "no wandering before GameStart";
    EXPECT_FALSE(animator.GetBool("Run"));

    world.Start();
    const glm::vec3 from = object.GetTransform().Position();
    ASSERT_TRUE(world.RunUntil([&] { return agent.HasPath(); }, 200));
    EXPECT_TRUE(animator.GetBool("Run"));
    const glm::vec3 target = agent.Destination();
    EXPECT_LE(std::hypot(target.x - from.x, target.z - from.z), person.moveRadius + 0.5f);
    // A target further than a wander interval's walk is replaced before it is reached; the near
    // ones are reached.
    ASSERT_TRUE(
        world.RunUntil([&] { return agent.RemainingDistance() <= PeopleMovement::ArrivedDistance; }, 1800));
    world.runtime.RunFrame();
    EXPECT_FALSE(animator.GetBool("Run")) << "arrived";
}

TEST(Scooter, TheRiderFallsOffLimpWhenTheCharacterBumpsIntoTheScooter) {
    GameTest::PlayWorld world;
    SceneObject& scooter = *world.level->FindObject("Throwables/Scooter1");
    SceneObject& rider = *scooter.FindChild("Seat/Rider");
    auto& ragdoll = *rider.GetComponent<RagdollController>();
    const glm::vec3 at = scooter.GetTransform().Position();
    world.player->GetTransform().SetPosition({at.x - 2.0f, 0.0f, at.z});
    world.Start();
    world.Steer(1.0f, 0.0f);
    const bool fell = world.RunUntil([&] { return rider.Parent() == nullptr; }, 120);
    ASSERT_TRUE(fell) << "carrying " << world.hands->IsCarrying << " player at "
                      << world.player->GetTransform().Position().x;
    EXPECT_FALSE(ragdoll.animator->Enabled());
    EXPECT_FALSE(ragdoll.rigidbodies[0]->IsKinematic());
    EXPECT_LT(glm::distance(rider.GetTransform().Position(), at + glm::vec3(0, 0.2f, -0.2f)), 0.5f)
        << "it leaves the scooter where it sat";
}
