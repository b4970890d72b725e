// The bot's decisions in situations built by hand, on open ground (no navigation mesh and no
// physics: every route is the straight line and every throw line is clear).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autoplay/Planner.h"
#include "autoplay/Terrain.h"
#include "platform/core/Runtime.h"

using Autoplay::Intent;
using Autoplay::Sight;

namespace {

Engine::ObjectId Id(uint32_t n) { return {n, 1}; }

// The direction may have any length but zero, which cannot be normalized.
Sight Carrying(glm::vec3 forward) {
    Sight sight;
    sight.screen = Autoplay::Screen::Playing;
    sight.carrying = true;
    sight.playerForward = glm::normalize(forward);
    return sight;
}

// Without a label the crate shows no number. The last two values, height 1 and underside -0.5, are
// those SceneReaderTest reads off an open crate in Level1.
Autoplay::SeenThrowable Crate(uint32_t id, glm::vec3 position, std::optional<int> label = std::nullopt) {
    return {Id(id), position, glm::vec3(0.0f), label, false, 1.0f, -0.5f};
}

// The expectation is a predicate and not a fixed intent, because several situations accept a range
// of points. The name is printed when it fails.
struct Situation {
    std::string name;
    Sight sight;
    std::function<bool(const Intent&)> expected;
};

bool Walks(const Intent& intent) { return intent.kind == Intent::Kind::Walk; }

}  // namespace

TEST(Planner, DecidesWhatAPlayerWouldInEachSituation) {
    std::vector<Situation> situations;
    {
        Sight sight = Carrying({0, 0, 1});
        sight.enemies = {{Id(1), {0, 0, 7}, {}}};
        situations.push_back({"facing an enemy within a throw: let go", sight,
                              [](const Intent& i) { return i.kind == Intent::Kind::Throw; }});
    }
    {
        // The enemy stands where it did in the case above, but a quarter turn away from the
        // character's forward. It does not move, so the point to face is exactly its position.
        Sight sight = Carrying({1, 0, 0});
        sight.enemies = {{Id(1), {0, 0, 7}, {}}};
        situations.push_back({"an enemy within a throw to the side: turn to it", sight, [](const Intent& i) {
                                  return i.kind == Intent::Kind::Face && i.point == glm::vec3(0, 0, 7);
                              }});
    }
    {
        // The enemy moves along z only, so the aim point keeps x at 3 and must have a z below 7.
        // How far ahead the planner aims is left open.
        Sight sight = Carrying({0, 0, 1});
        sight.enemies = {{Id(1), {3, 0, 7}, {0, 0, -2}}};
        situations.push_back({"an enemy walking: aim where it will be", sight, [](const Intent& i) {
                                  return i.kind == Intent::Kind::Face && i.point.x == 3.0f &&
                                         i.point.z < 7.0f;
                              }});
    }
    {
        Sight sight = Carrying({0, 0, 1});
        // Only 2 away: the walk must end farther from the enemy than the character stands now.
        sight.enemies = {{Id(1), {0, 0, 2}, {}}};
        situations.push_back({"an enemy too near to throw at: back away from it", sight, [](const Intent& i) {
                                  return Walks(i) && Autoplay::GroundDistance(i.point, {0, 0, 2}) > 2.0f;
                              }});
    }
    {
        Sight sight = Carrying({0, 0, 1});
        sight.enemies = {{Id(1), {0, 0, 25}, {}}};
        situations.push_back(
            {"an enemy out of reach: walk to within a throw, short of it", sight, [](const Intent& i) {
                 // On the straight line from the origin to z 25, leaving 3 to 10 means stopping
                 // between z 15 and z 22.
                 const float left = Autoplay::GroundDistance(i.point, {0, 0, 25});
                 return Walks(i) && i.point.z > 0.0f && left >= 3.0f && left <= 10.0f;
             }});
    }
    {
        Sight sight = Carrying({0, 0, 1});
        sight.enemies = {{Id(1), {0, 0, 7}, {}}};
        // The fifth value marks the thing as the one being carried. The enemy is again 7 ahead,
        // where the first case throws; here the walk must lead to negative z, away from it.
        sight.throwables = {{Id(9), {0, 3, 0}, {}, std::nullopt, true, 2.0f, 0.0f}};
        situations.push_back({"carrying a person, which flies over a near enemy: make room first", sight,
                              [](const Intent& i) { return Walks(i) && i.point.z < 0.0f; }});
    }
    {
        Sight sight;
        sight.screen = Autoplay::Screen::Playing;
        sight.enemies = {{Id(1), {0, 0, 30}, {}}};
        // The first crate is nearest at about 3, but its number 3 is above the default carry
        // level. The third lies about 2.2 from the enemy. That leaves the second, about 5.7 away.
        sight.throwables = {Crate(2, {0, 0.5f, 3}, 3), Crate(3, {4, 0.5f, 4}), Crate(4, {-2, 0.5f, 29})};
        situations.push_back(
            {"empty-handed: fetch the nearest thing it can lift, not a heavy one or one by an enemy", sight,
             [](const Intent& i) { return Walks(i) && i.point == glm::vec3(4, 0.5f, 4); }});
    }
    {
        Sight sight;
        sight.screen = Autoplay::Screen::Playing;
        // The limit is inclusive: label 3 at carry level 3 can be lifted, so the crate at 3 now
        // wins over the one at 5.7.
        sight.carryLevel = 3;
        sight.enemies = {{Id(1), {0, 0, 30}, {}}};
        sight.throwables = {Crate(2, {0, 0.5f, 3}, 3), Crate(3, {4, 0.5f, 4})};
        situations.push_back({"a number at the carry level can be lifted", sight,
                              [](const Intent& i) { return Walks(i) && i.point == glm::vec3(0, 0.5f, 3); }});
    }
    {
        Sight sight;
        sight.screen = Autoplay::Screen::Playing;
        // The character's x of 5 is already within the finish box, so the way leads straight on
        // and keeps it. The goal has to lie inside the box, between z 43.5 and 44.5, and not on
        // its near edge. The crate close by must not draw the bot aside once no enemy is left.
        sight.playerPosition = {5, 0, 10};
        sight.finish = Engine::Bounds{{-12, 0, 43.5f}, {12, 3, 44.5f}};
        sight.throwables = {Crate(3, {4, 0.5f, 11})};
        situations.push_back({"no enemy left: run into the finish line", sight, [](const Intent& i) {
                                  return Walks(i) && i.point.x == 5.0f && i.point.z > 43.5f &&
                                         i.point.z < 44.5f;
                              }});
    }

    for (const Situation& situation : situations) {
        // Each situation gets a planner of its own, since a planner remembers what it has been
        // walking at, and that must not leak into the next case.
        Engine::Runtime runtime;
        const Autoplay::Terrain terrain(runtime);
        Autoplay::Planner planner;
        const Intent intent = planner.Decide(situation.sight, terrain);
        EXPECT_TRUE(situation.expected(intent))
            << situation.name << ": got kind " << static_cast<int>(intent.kind) << " at (" << intent.point.x
            << ", " << intent.point.z << ")";
    }
}

TEST(Planner, GivesUpAThingItCannotReachAndFetchesAnother) {
    Engine::Runtime runtime;
    const Autoplay::Terrain terrain(runtime);
    // The waiting time is read from the same tactics the planner gets, so the test follows when
    // giveUpAfter is tuned.
    const Autoplay::Tactics tactics;
    Autoplay::Planner planner(tactics);
    Sight sight;
    sight.screen = Autoplay::Screen::Playing;
    sight.enemies = {{Id(1), {0, 0, 30}, {}}};
    // Both can be lifted, at about 3 and 8 away, so the second is chosen only once the first has
    // been given up.
    sight.throwables = {Crate(2, {0, 0.5f, 3}), Crate(3, {0, 0.5f, -8})};
    // Walking at the first gets nowhere: something stands in the way.
    for (double time = 0.0; time < tactics.giveUpAfter - 0.1; time += 1.0 / 60.0) {
        // Time advances by a sixtieth of a second per decision while the player's position stays
        // put, which is what being stuck looks like to the planner.
        sight.time = time;
        ASSERT_EQ(planner.Decide(sight, terrain).point, glm::vec3(0, 0.5f, 3)) << "at " << time << " s";
    }
    // The margin of 0.1 s on either side of the limit keeps the test clear of the exact frame on
    // which the planner gives up.
    sight.time = tactics.giveUpAfter + 0.1;
    EXPECT_EQ(planner.Decide(sight, terrain).point, glm::vec3(0, 0.5f, -8));
}
