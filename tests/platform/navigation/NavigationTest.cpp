#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace Engine;

namespace {

// Heights on the mesh are exact to one cell height; agents stand that close to the floor.
constexpr float MeshHeightTolerance = 0.15f;

// A box whose top face is at `top`, centred on (x, z).
SceneObject& Box(Scene& scene, const char* name, const glm::vec3& topCenter, const glm::vec3& size,
                 SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetPosition(topCenter - glm::vec3(0, size.y * 0.5f, 0));
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

SceneObject& Surface(Scene& scene, const char* name, const glm::vec3& topCenter, const glm::vec3& size,
                     bool walkable = true) {
    SceneObject& o = Box(scene, name, topCenter, size);
    o.AddComponent<NavMeshSurface>().Walkable = walkable;
    return o;
}

// A runtime with a navigation module and one live scene. Surfaces added to the live scene are
// baked by Rebuild(); scenes loaded through the build list are baked on load.
struct Fixture {
    Runtime runtime;
    Navigation& navigation = runtime.Service<Navigation>();
    Scene& scene = runtime.CreateScene("Level");

    // A 20 × 20 floor with its top at y = 0, baked.
    Fixture& WithFloor() {
        Surface(scene, "Floor", {0, 0, 0}, {20, 1, 20});
        navigation.Rebuild();
        return *this;
    }
    NavMeshAgent& Agent(const char* name, const glm::vec3& position, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<NavMeshAgent>();
    }
    void RunSeconds(float seconds) { runtime.RunFrames(static_cast<int>(seconds * 60.0f)); }
};

glm::vec3 PositionOf(const Component& c) { return c.Owner().GetTransform().Position(); }

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST(NavigationMesh, BakesMarkedCollidersOnLoadAndFreesThemOnUnload) {
    Runtime runtime;
    Navigation& navigation = runtime.Service<Navigation>();
    runtime.RegisterScene("Game", [](Scene&) {});
    runtime.RegisterScene("Level1", [](Scene& scene) {
        SceneObject& floor = Surface(scene, "Floor", {0, 0, 0}, {20, 1, 20});
        // A child's collider belongs to its marked parent: a raised deck at x 5…9.
        Box(scene, "Deck", {7, 1, 0}, {4, 1, 4}).SetParent(&floor);
        // Neither an unmarked box nor a trigger under a marked object makes floor.
        Box(scene, "Unmarked", {-7, 3, -7}, {4, 1, 4});
        SceneObject& trigger = Box(scene, "Trigger", {-7, 3, 7}, {4, 1, 4});
        trigger.GetComponent<BoxCollider>()->SetIsTrigger(true);
        trigger.SetParent(&floor);
        // A non-walkable pillar blocks: no floor on or around it.
        Surface(scene, "Pillar", {-2, 2, 0}, {2, 2, 2}, false);
    });
    runtime.LoadScene("Game", LoadMode::Single);
    runtime.RunFrames(2);
    EXPECT_FALSE(navigation.HasNavMesh()) << "a scene without surfaces bakes nothing";

    runtime.LoadScene("Level1", LoadMode::Additive);
    runtime.RunFrames(2);
    ASSERT_TRUE(navigation.HasNavMesh());
    EXPECT_GT(navigation.PolygonCount(), 0);

    auto nearest = [&](const glm::vec3& p) { return *navigation.NearestPoint(p); };
    EXPECT_NEAR(nearest({3, 0, 3}).y, 0.0f, MeshHeightTolerance) << "floor";
    EXPECT_NEAR(nearest({7, 1, 0}).y, 1.0f, MeshHeightTolerance) << "child's deck";
    EXPECT_LT(nearest({-7, 3, -7}).y, 0.5f) << "unmarked box";
    EXPECT_LT(nearest({-7, 3, 7}).y, 0.5f) << "trigger";
    const glm::vec3 nearPillar = nearest({-2, 0, 0});
    EXPECT_NEAR(nearPillar.y, 0.0f, MeshHeightTolerance);
    EXPECT_GE(std::max(std::abs(nearPillar.x + 2), std::abs(nearPillar.z)), 1.0f + 0.35f)
        << "the floor stops an agent radius away from the pillar";

    runtime.UnloadScene(runtime.BuildIndexOf("Level1"));
    runtime.RunFrames(1);
    EXPECT_FALSE(navigation.HasNavMesh());
    EXPECT_FALSE(navigation.NearestPoint({0, 0, 0}).has_value());
}

// The nearest point is the whole mesh's nearest by Detour's measure, in which a floor straight
// below counts its depth less the climb: from 2.7 units above a floor's edge, that floor beats a
// deck beside the point that is nearer in a straight line.
TEST(NavigationMesh, NearestPointWeighsAFloorStraightBelowAgainstADeckBeside) {
    Fixture f;
    NavMeshSettings settings;
    settings.AgentMaxClimb = 0.9f;
    f.navigation.SetSettings(settings);
    Surface(f.scene, "Floor", {-10, 0, 0}, {20, 1, 20});   // x −20…0, top y = 0
    Surface(f.scene, "Deck", {2.3f, 2.7f, 0}, {4, 1, 4});  // x 0.3…4.3, top y = 2.7
    f.navigation.Rebuild();
    const glm::vec3 deckEdge = *f.navigation.NearestPoint({0.5f, 2.7f, 0});
    ASSERT_NEAR(deckEdge.y, 2.7f, MeshHeightTolerance);
    // 1.95 units from the deck's edge and 2.7 above the floor: (2.7 − 0.9)² < 1.95².
    const glm::vec3 point(deckEdge.x - 1.95f, deckEdge.y, 0);
    const glm::vec3 nearest = *f.navigation.NearestPoint(point);
    EXPECT_NEAR(nearest.y, 0.0f, MeshHeightTolerance);
    EXPECT_LT(Flat(nearest, point), 0.01f) << "straight below";
    EXPECT_NEAR(f.navigation.NearestPoint({-15, 30, 0})->y, 0.0f, MeshHeightTolerance)
        << "far above the floor";
    // A body flung far away still finds the mesh, without a search over the whole box to it.
    EXPECT_NEAR(f.navigation.NearestPoint({-1e6f, 0, 0})->x, -19.4f, 0.1f)
        << "far beside the floor, an agent radius in";
}

TEST(NavigationAgent, WalksToItsDestinationAndStopsWithinStoppingDistance) {
    for (const float stopping : {0.0f, 1.5f}) {
        SCOPED_TRACE(stopping);
        Fixture f;
        f.WithFloor();
        NavMeshAgent& agent = f.Agent("Agent", {-6, 0, 0});
        agent.SetStoppingDistance(stopping);
        ASSERT_TRUE(agent.IsOnNavMesh());
        const glm::vec3 target{6, 0, 2};
        ASSERT_TRUE(agent.SetDestination(target));
        EXPECT_TRUE(agent.HasPath());

        f.runtime.RunFrames(30);
        const float early = agent.RemainingDistance();
        EXPECT_LT(early, 12.2f - 1.0f) << "half a second at 3.5 m/s";
        EXPECT_GT(agent.Velocity().x, 1.0f);
        f.runtime.RunFrames(30);  // a quarter turn takes 0.75 s at the default angular speed
        EXPECT_GT(agent.Owner().GetTransform().Forward().x, 0.95f) << "faces where it walks";

        f.RunSeconds(6);
        EXPECT_FALSE(agent.HasPath()) << "arrived";
        EXPECT_NEAR(agent.RemainingDistance(), stopping, 0.1f);
        EXPECT_NEAR(Flat(PositionOf(agent), target), stopping, 0.1f);
        EXPECT_NEAR(PositionOf(agent).y, 0.0f, MeshHeightTolerance);
        EXPECT_LT(glm::length(agent.Velocity()), 0.01f);
    }
}

TEST(NavigationAgent, UnreachableDestinationParksAtTheNearestReachablePoint) {
    Fixture f;
    Surface(f.scene, "Ground", {0, 0, 0}, {10, 1, 10});  // x −5…5
    Surface(f.scene, "Island", {10, 3, 0}, {4, 1, 4});   // x 8…12, far above the ground
    f.navigation.Rebuild();
    NavMeshAgent& agent = f.Agent("Agent", {-3, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 3, 0}));
    f.RunSeconds(5);

    // The reachable point nearest the island is on the mesh's edge (an agent radius in from the
    // ground's); the agent parks its own radius clear of that edge. Along the edge Detour settles
    // for the nearest point of the polygon its search ended on, and the ground's polygons meet at
    // z = 0, a tile seam: within an agent's radius of the nearest point.
    const float edge = 5.0f - f.navigation.Settings().AgentRadius;
    EXPECT_NEAR(agent.Destination().x, edge - agent.Radius(), 0.1f);
    EXPECT_NEAR(agent.Destination().z, 0.0f, agent.Radius());
    const glm::vec3 parked = PositionOf(agent);
    EXPECT_NEAR(parked.x, edge - agent.Radius(), 0.1f);
    EXPECT_NEAR(parked.z, 0.0f, agent.Radius());
    EXPECT_NEAR(parked.y, 0.0f, MeshHeightTolerance);
    EXPECT_FALSE(agent.HasPath()) << "parking counts as arriving";
    EXPECT_LT(agent.RemainingDistance(), 0.1f);
    const glm::vec3 restingAt = parked;
    f.RunSeconds(2);
    EXPECT_LT(Flat(PositionOf(agent), restingAt), 0.01f) << "stays parked";
}

TEST(NavigationMesh, APathGoesRoundWallsAndStopsShortOfWhatCannotBeReached) {
    {
        Fixture bare;
        EXPECT_TRUE(bare.navigation.FindPath({0, 0, 0}, {1, 0, 1}).Corners.empty()) << "no mesh, no path";
    }
    Fixture f;
    f.WithFloor();
    Surface(f.scene, "Wall", {0, 2, 0}, {12, 2, 1}, false);  // x −6…6 across the middle
    Surface(f.scene, "Island", {30, 3, 0}, {4, 1, 4});       // apart from the floor
    f.navigation.Rebuild();

    const NavPath round = f.navigation.FindPath({0, 0, -5}, {0, 0, 5});
    EXPECT_TRUE(round.Reached);
    ASSERT_GE(round.Corners.size(), 3u) << "turns at the wall's end";
    EXPECT_LT(Flat(round.Corners.front(), {0, 0, -5}), 0.1f);
    EXPECT_LT(Flat(round.Corners.back(), {0, 0, 5}), 0.1f);
    for (const glm::vec3& corner : round.Corners) {
        if (std::abs(corner.z) < 1.0f) {
            EXPECT_GT(std::abs(corner.x), 6.0f) << "passes beside the wall, not through it";
        }
    }

    const NavPath cut = f.navigation.FindPath({0, 0, -5}, {30, 3, 0});
    EXPECT_FALSE(cut.Reached);
    ASSERT_FALSE(cut.Corners.empty());
    EXPECT_NEAR(cut.Corners.back().x, 10.0f - f.navigation.Settings().AgentRadius, 0.2f)
        << "ends at the floor's edge nearest it";
}

TEST(NavigationAgent, StopHaltsAtOnceAndResumeGoesOn) {
    Fixture f;
    f.WithFloor();
    NavMeshAgent& agent = f.Agent("Agent", {-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    f.runtime.RunFrames(30);

    agent.Stop();
    EXPECT_TRUE(agent.IsStopped());
    const glm::vec3 stoppedAt = PositionOf(agent);
    f.RunSeconds(1);
    EXPECT_LT(Flat(PositionOf(agent), stoppedAt), 0.01f);
    EXPECT_TRUE(agent.HasPath()) << "keeps its destination";
    EXPECT_NEAR(agent.RemainingDistance(), 6.0f - stoppedAt.x, 0.05f);

    // A new destination while stopped waits for Resume too.
    agent.SetDestination({6, 0, 4});
    f.runtime.RunFrames(10);
    EXPECT_LT(Flat(PositionOf(agent), stoppedAt), 0.01f);

    agent.Resume();
    f.RunSeconds(6);
    EXPECT_LT(Flat(PositionOf(agent), {6, 0, 4}), 0.1f);
}

TEST(NavigationAgent, ReEnablingOrWarpingReseatsAndABakeKeepsDestinations) {
    Fixture f;
    f.WithFloor();
    NavMeshAgent& agent = f.Agent("Agent", {-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    f.runtime.RunFrames(20);
    const NavAgentHandle first = agent.Handle();

    // Disabled: out of the crowd, destination forgotten; moving the object is free.
    agent.SetEnabled(false);
    EXPECT_FALSE(f.navigation.IsValid(first));
    EXPECT_EQ(f.navigation.CrowdAgentCount(), 0);
    agent.Owner().GetTransform().SetPosition({0, 0, -5});
    f.runtime.RunFrames(5);
    EXPECT_EQ(PositionOf(agent), glm::vec3(0, 0, -5));

    agent.SetEnabled(true);
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_NE(agent.Handle(), first);
    EXPECT_LT(Flat(*f.navigation.AgentPosition(agent.Handle()), {0, 0, -5}), 0.01f)
        << "seated where it stands";
    EXPECT_FALSE(agent.HasPath());
    f.runtime.RunFrames(10);
    EXPECT_LT(Flat(PositionOf(agent), {0, 0, -5}), 0.01f);

    // Warp: a new seat, same destination; no mesh point near means no warp.
    agent.SetDestination({6, 0, -5});
    const NavAgentHandle beforeWarp = agent.Handle();
    EXPECT_FALSE(agent.Warp({0, 30, 0}));
    EXPECT_EQ(agent.Handle(), beforeWarp);
    ASSERT_TRUE(agent.Warp({-6, 0, 5}));
    EXPECT_FALSE(f.navigation.IsValid(beforeWarp));
    EXPECT_LT(Flat(PositionOf(agent), {-6, 0, 5}), 0.01f);
    EXPECT_TRUE(agent.HasPath());

    // A bake mid-walk: everyone is seated again and walks on.
    f.runtime.RunFrames(30);
    f.navigation.Rebuild();
    EXPECT_FALSE(agent.IsOnNavMesh());
    f.RunSeconds(6);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(Flat(PositionOf(agent), {6, 0, -5}), 0.1f);
}

// Asking again for the same destination after a bake looks it up on the new mesh: an off-mesh
// destination, first narrowed to the floor's edge, is reached once the floor grows to it.
TEST(NavigationAgent, TheSameDestinationAskedAgainAfterABakeIsFoundOnTheNewMesh) {
    Fixture f;
    f.WithFloor();
    NavMeshAgent& agent = f.Agent("Agent", {0, 0, 0});
    const glm::vec3 beyond(14, 0, 0);
    ASSERT_TRUE(agent.SetDestination(beyond));
    f.RunSeconds(4);
    EXPECT_LT(PositionOf(agent).x, 10.0f) << "stops on the floor's edge";

    Surface(f.scene, "Annex", {15, 0, 0}, {10, 1, 20});
    f.navigation.Rebuild();
    ASSERT_TRUE(agent.SetDestination(beyond));
    f.RunSeconds(4);
    EXPECT_LT(Flat(PositionOf(agent), beyond), 0.2f);
}

// A requested bake waits for the next navigation pass and happens there once, before the crowd
// moves: asks made together cost one bake, and the agents walk on from the new mesh that frame.
TEST(NavigationMesh, RequestedBakesWaitForTheNextNavigationPassAndHappenOnceThere) {
    Fixture f;
    f.WithFloor();
    NavMeshAgent& agent = f.Agent("Agent", {-6, 0, -5});
    ASSERT_TRUE(agent.SetDestination({6, 0, -5}));
    f.runtime.RunFrames(5);
    const NavAgentHandle before = agent.Handle();
    ASSERT_TRUE(f.navigation.IsValid(before));

    Surface(f.scene, "Wall", {0, 2, 0}, {20, 2, 1}, false);  // cuts the floor in two
    f.navigation.RequestRebuild();
    f.navigation.RequestRebuild();
    EXPECT_TRUE(f.navigation.FindPath({0, 0, -5}, {0, 0, 5}).Reached) << "nothing baked before the pass";
    EXPECT_TRUE(f.navigation.IsValid(before));

    f.runtime.RunFrame();
    EXPECT_FALSE(f.navigation.FindPath({0, 0, -5}, {0, 0, 5}).Reached) << "baked in the pass";
    ASSERT_TRUE(agent.IsOnNavMesh()) << "seated again in the same pass";
    EXPECT_EQ(agent.Handle().Generation, before.Generation + 1) << "two asks, one bake";
    const NavAgentHandle after = agent.Handle();
    f.runtime.RunFrames(3);
    EXPECT_EQ(agent.Handle(), after) << "and no bake on later frames";
    f.RunSeconds(4);
    EXPECT_LT(Flat(PositionOf(agent), {6, 0, -5}), 0.1f);
}

TEST(NavigationAgent, DrivesOnlyObjectsNothingElseMoves) {
    enum class Owner { Plain, Kinematic, Dynamic, MovingParent, StillParent, MovedByCode };
    struct Case {
        const char* name;
        Owner owner;
        bool driven;
    };
    const Case cases[] = {
        {"no body", Owner::Plain, true},
        {"kinematic body", Owner::Kinematic, true},
        {"dynamic body", Owner::Dynamic, false},
        {"under a moving parent", Owner::MovingParent, false},
        {"under a parent that stands still", Owner::StillParent, false},
        {"moved by code every frame", Owner::MovedByCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        PhysicsWorld physics(f.runtime);
        f.WithFloor();
        SceneObject& carrier = f.scene.CreateObject("Carrier");
        const bool parented = c.owner == Owner::MovingParent || c.owner == Owner::StillParent;
        NavMeshAgent& agent = f.Agent("Agent", {-6, 0.5f, 0}, parented ? &carrier : nullptr);
        if (c.owner == Owner::Kinematic || c.owner == Owner::Dynamic) {
            auto& body = agent.Owner().AddComponent<RigidBody>();
            body.SetIsKinematic(c.owner == Owner::Kinematic);
            body.SetConstraints(RigidBodyConstraints::FreezeRotation);
            agent.Owner().AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
        }
        agent.SetDestination({6, 0, 0});
        for (int frame = 0; frame < 60; ++frame) {
            if (c.owner == Owner::MovingParent)
                carrier.GetTransform().SetPosition({0, 0, 0.02f * static_cast<float>(frame)});
            if (c.owner == Owner::MovedByCode)
                agent.GetTransform().SetPosition({-6, 0.5f, 0.01f * static_cast<float>(frame)});
            f.runtime.RunFrame();
        }
        EXPECT_EQ(agent.IsOnNavMesh(), c.driven);
        if (c.driven) {
            EXPECT_GT(PositionOf(agent).x, -4.0f);
        } else {
            EXPECT_LT(std::abs(PositionOf(agent).x + 6), 0.05f) << "left where its owner put it";
        }

        // Once nothing else moves the object, the agent takes over from where it stands.
        if (c.owner == Owner::Dynamic) agent.Owner().GetComponent<RigidBody>()->SetIsKinematic(true);
        if (parented) agent.Owner().SetParent(nullptr);
        const glm::vec3 standing = PositionOf(agent);
        f.runtime.RunFrame();
        ASSERT_TRUE(agent.IsOnNavMesh());
        EXPECT_LT(Flat(*f.navigation.AgentPosition(agent.Handle()), standing), 0.1f);
        f.RunSeconds(6);
        EXPECT_LT(Flat(PositionOf(agent), {6, 0, 0}), 0.1f);
    }
}

TEST(NavigationAgent, AHandleKeptPastItsAgentNeverReachesTheSlotsNextAgent) {
    Fixture f;
    f.WithFloor();
    NavMeshAgent& first = f.Agent("First", {-6, 0, 0});
    const NavAgentHandle old = first.Handle();
    ASSERT_TRUE(f.navigation.IsValid(old));
    f.runtime.Destroy(first.Owner());
    f.runtime.RunFrame();

    NavMeshAgent& second = f.Agent("Second", {4, 0, 4});
    ASSERT_TRUE(second.IsOnNavMesh());
    ASSERT_EQ(second.Handle().Slot, old.Slot) << "Detour reuses the freed slot";
    EXPECT_FALSE(f.navigation.IsValid(old));
    EXPECT_FALSE(f.navigation.AgentPosition(old).has_value());

    second.SetDestination({4, 0, -4});
    f.RunSeconds(4);
    EXPECT_TRUE(second.IsOnNavMesh());
    EXPECT_LT(Flat(PositionOf(second), {4, 0, -4}), 0.1f);
}

TEST(NavigationAgent, TheCrowdMakesRoomForEveryAgentUpToMaxAgents) {
    {
        // Forty agents, more than the crowd first has places for, each sent one metre on; so close
        // together, their avoidance lets each come to rest a little short.
        Fixture f;
        f.WithFloor();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 at(-8.0f + 2.0f * static_cast<float>(i % 8), 0,
                               -8.0f + 3.0f * static_cast<float>(i / 8));
            NavMeshAgent& agent = f.Agent("Agent", at);
            agent.SetDestination(at + glm::vec3(1, 0, 0));
            agents.push_back(&agent);
        }
        f.runtime.RunFrame();
        EXPECT_EQ(f.navigation.CrowdAgentCount(), 40);
        f.RunSeconds(3);
        for (const NavMeshAgent* agent : agents) {
            EXPECT_FALSE(agent->HasPath()) << agent->Owner().Path();
            EXPECT_LT(Flat(PositionOf(*agent), agent->Destination()), 0.3f) << agent->Owner().Path();
        }
    }

    // MaxAgents caps the crowd: the agent beyond it waits for a place and takes the first let go.
    Fixture capped;
    NavMeshSettings settings = capped.navigation.Settings();
    settings.MaxAgents = 2;
    capped.navigation.SetSettings(settings);
    capped.WithFloor();
    NavMeshAgent& first = capped.Agent("First", {-4, 0, 0});
    capped.Agent("Second", {0, 0, 0});
    NavMeshAgent& third = capped.Agent("Third", {4, 0, 0});
    capped.runtime.RunFrames(2);
    EXPECT_EQ(capped.navigation.CrowdAgentCount(), 2);
    EXPECT_FALSE(third.IsOnNavMesh());
    first.SetEnabled(false);
    capped.runtime.RunFrame();
    EXPECT_TRUE(third.IsOnNavMesh());
}

TEST(NavigationAgent, AnAgentAtRestIsStillPushedAsideAndWalksOffWhenSent) {
    Fixture f;
    f.WithFloor();
    NavMeshAgent& resting = f.Agent("Resting", {0, 0, 0});
    f.RunSeconds(1);
    const glm::vec3 restedAt = PositionOf(resting);

    // An agent seated right beside it: the crowd pushes the two apart, both of them.
    NavMeshAgent& newcomer = f.Agent("Newcomer", restedAt + glm::vec3(0.2f, 0, 0));
    f.runtime.RunFrames(30);
    EXPECT_GT(Flat(PositionOf(resting), restedAt), 0.1f);
    EXPECT_GT(Flat(PositionOf(resting), PositionOf(newcomer)), 0.6f);

    f.RunSeconds(1);
    resting.SetDestination({-6, 0, 0});
    f.RunSeconds(4);
    EXPECT_LT(Flat(PositionOf(resting), {-6, 0, 0}), 0.1f);
}

TEST(NavigationAgent, SameSceneAndInputsGiveTheSameWalk) {
    // Eight agents cross through each other around an obstacle, so avoidance and separation
    // decide the paths.
    auto run = [] {
        Fixture f;
        Surface(f.scene, "Floor", {0, 0, 0}, {20, 1, 20});
        Surface(f.scene, "Block", {0, 1, 0}, {2, 2, 2}, false);
        f.navigation.Rebuild();
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            const float z = -3.5f + static_cast<float>(i);
            NavMeshAgent& agent = f.Agent("Agent", {i % 2 ? -7.0f : 7.0f, 0, z});
            agent.SetDestination({i % 2 ? 7.0f : -7.0f, 0, -z});
            agents.push_back(&agent);
        }
        std::vector<glm::vec3> trail;
        for (int frame = 0; frame < 240; ++frame) {
            f.runtime.RunFrame();
            if (frame % 20 == 0) {
                for (NavMeshAgent* agent : agents) trail.push_back(PositionOf(*agent));
            }
        }
        return trail;
    };
    const std::vector<glm::vec3> first = run();
    const std::vector<glm::vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
