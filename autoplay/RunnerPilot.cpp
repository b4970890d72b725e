#include "autoplay/RunnerPilot.h"

#include <algorithm>
#include <cmath>

namespace Autoplay {

namespace {

// How far ahead the course is read: enough road to change lanes before an obstacle.
constexpr float LookAhead = 9.0f;
// How far beside an obstacle an item still touches it, and how far inside a gate's posts the
// character must run.
constexpr float ItemHalfWidth = 0.35f;
constexpr float GateInset = 0.3f;
// The road's steerable width is the finish line's, this much in from each side.
constexpr float RoadMargin = 1.0f;
constexpr float LaneStep = 0.25f;
// Lanes a little better than the one aimed for do not make the finger change its mind.
constexpr float Stickiness = 0.5f;
// Screen units of drag per unit the character is off its lane, and per unit a second it moves
// sideways (so it settles rather than overshooting).
constexpr float DragGain = 14.0f;
constexpr float DragDamping = 3.0f;
constexpr float MaxDrag = 60.0f;

bool Across(const Engine::Bounds& bounds, float x, float slack) {
    return x >= bounds.Min.x - slack && x <= bounds.Max.x + slack;
}

}  // namespace

float RunnerPilot::Worth(float x, const Sight& sight) const {
    const float at = sight.playerPosition.z;
    const float items = static_cast<float>(sight.row.size());
    float worth = 0.0f;
    for (const SeenPiece& obstacle : sight.obstacles) {
        if (!Across(obstacle.bounds, x, ItemHalfWidth)) continue;
        if (obstacle.bounds.Max.z >= at - ItemHalfWidth) {
            // Ahead, or under the character now: the first item behind it meets it, and with it
            // the whole row.
            if (obstacle.bounds.Min.z <= at + LookAhead) worth -= items + 1.0f;
            continue;
        }
        // Behind: the items not yet past it.
        worth -=
            static_cast<float>(std::count_if(sight.row.begin(), sight.row.end(), [&](const glm::vec3& item) {
                return item.z <= obstacle.bounds.Max.z + ItemHalfWidth;
            }));
    }
    for (const SeenPiece& gate : sight.gates) {
        if (gate.bounds.Max.z < at || gate.bounds.Min.z > at + LookAhead) continue;
        if (x >= gate.bounds.Min.x + GateInset && x <= gate.bounds.Max.x - GateInset)
            worth += static_cast<float>(gate.number.value_or(1));
    }
    // Of equal lanes, the nearest.
    return worth - 0.05f * std::abs(x - sight.playerPosition.x);
}

Intent RunnerPilot::Decide(const Sight& sight) {
    float low = -3.0f;
    float high = 3.0f;
    if (sight.finish) {
        low = sight.finish->Min.x + RoadMargin;
        high = sight.finish->Max.x - RoadMargin;
    }
    float best = lane.value_or(sight.playerPosition.x);
    float bestWorth = Worth(best, sight) + Stickiness;
    for (float x = low; x <= high + 1e-4f; x += LaneStep) {
        const float worth = Worth(x, sight);
        if (worth > bestWorth) {
            best = x;
            bestWorth = worth;
        }
    }
    lane = best;
    const float drag = DragGain * (best - sight.playerPosition.x) - DragDamping * sight.playerVelocity.x;
    return {Intent::Kind::Drag, glm::vec3(std::clamp(drag, -MaxDrag, MaxDrag), 0.0f, 0.0f)};
}

}  // namespace Autoplay
