// The bot's lane on a runner's course, in situations built by hand: a road 8 wide (the finish
// line's box, so lanes -3 to 3), the character at x 0, a row of ten items trailing behind it.

#include <gtest/gtest.h>

#include <vector>

#include "autoplay/RunnerPilot.h"

using Autoplay::Intent;
using Autoplay::SeenPiece;
using Autoplay::Sight;

namespace {

Sight Running(float x) {
    Sight sight;
    sight.screen = Autoplay::Screen::Running;
    sight.playerPosition = {x, 0.0f, 20.0f};
    sight.finish = Engine::Bounds{{-4.0f, 0.0f, 60.0f}, {4.0f, 3.0f, 61.0f}};
    for (int i = 1; i <= 10; ++i) sight.row.push_back({x, 0.0f, 20.0f - 0.7f * static_cast<float>(i)});
    return sight;
}

SeenPiece Piece(float x0, float x1, float z, std::optional<int> number = std::nullopt) {
    return {Engine::Bounds{{x0, 0.0f, z - 0.3f}, {x1, 1.0f, z + 0.3f}}, number};
}

// Which way the finger drags: -1 left, 0 not at all, 1 right.
int Drag(const Intent& intent) {
    EXPECT_EQ(intent.kind, Intent::Kind::Drag);
    return intent.point.x > 0.5f ? 1 : intent.point.x < -0.5f ? -1 : 0;
}

}  // namespace

TEST(RunnerPilot, LeavesALaneAnObstacleBlocksAheadForTheBestGateAndHoldsItWhileTheRowPasses) {
    struct Case {
        const char* what;
        std::vector<SeenPiece> obstacles;
        std::vector<SeenPiece> gates;
        int drag;
    };
    const Case cases[] = {
        {"an open road: stay", {}, {}, 0},
        {"an obstacle across the lane ahead: round it on the nearer side",
         {Piece(-2.0f, 1.2f, 25.0f)},
         {},
         1},
        {"an obstacle far ahead: not yet", {Piece(-1.2f, 1.2f, 40.0f)}, {}, 0},
        {"the bigger of two gates", {}, {Piece(-3.0f, -1.0f, 24.0f, 3), Piece(1.0f, 3.0f, 24.0f, 8)}, 1},
        {"a gate beside an obstacle the row is still passing: hold the lane",
         {Piece(-3.6f, -0.6f, 16.0f), Piece(0.6f, 3.6f, 16.0f)},
         {Piece(1.0f, 3.0f, 24.0f, 2)},
         0},
    };
    for (const Case& c : cases) {
        Sight sight = Running(0.0f);
        sight.obstacles = c.obstacles;
        sight.gates = c.gates;
        Autoplay::RunnerPilot pilot;
        EXPECT_EQ(Drag(pilot.Decide(sight)), c.drag) << c.what;
    }
}

TEST(RunnerPilot, DragsTowardsItsLaneAndEasesOffAsTheCharacterComesSideways) {
    Sight sight = Running(0.0f);
    sight.gates = {Piece(1.6f, 3.4f, 24.0f, 5)};
    Autoplay::RunnerPilot pilot;
    const float first = pilot.Decide(sight).point.x;
    sight.playerVelocity.x = 4.0f;
    const float moving = pilot.Decide(sight).point.x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(moving, first) << "damped by the sideways speed";
    // The nearest lane (a quarter apart) through the gate's posts, less a margin, is 2.
    sight.playerPosition.x = 2.0f;
    sight.playerVelocity.x = 0.0f;
    EXPECT_NEAR(pilot.Decide(sight).point.x, 0.0f, 0.5f) << "there";
}
