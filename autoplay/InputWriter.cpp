#include "autoplay/InputWriter.h"

#include <algorithm>
#include <cmath>

#include "autoplay/Terrain.h"
#include "platform/input/Input.h"

namespace Autoplay {

namespace {

// Nearer than this the walk goes straight at its point: a thing to bump into stands off the
// mesh's corners, and the last corner is the point itself.
constexpr float StraightApproach = 1.5f;
// A corner this near counts as passed.
constexpr float CornerReached = 0.2f;
// A walk this near its point has arrived.
constexpr float Arrived = 0.25f;
// Walks bend round enemies nearer than this.
constexpr float KeepClear = 3.5f;
// Going round an enemy needs this much ground on that side.
constexpr float SideRoom = 3.0f;
// A walk keeps to where there is ground this far ahead.
constexpr float LookAhead = 0.6f;

glm::vec2 Towards(const glm::vec3& from, const glm::vec3& to, float length) {
    const glm::vec2 line = Ground(to) - Ground(from);
    const float distance = glm::length(line);
    return distance > 1e-5f ? line / distance * length : glm::vec2(0.0f);
}

}  // namespace

// The way along the ground towards `point`: the route's next corner, or the point itself near it
// or where the ground ends short of it (a closed way, say).
glm::vec2 InputWriter::Heading(const glm::vec3& at, const glm::vec3& point, const Terrain& terrain) {
    if (GroundDistance(at, point) < StraightApproach) return Towards(at, point, 1.0f);
    for (const glm::vec3& corner : terrain.RouteBetween(at, point).corners) {
        if (GroundDistance(at, corner) > CornerReached) return Towards(at, corner, 1.0f);
    }
    return Towards(at, point, 1.0f);
}

glm::vec2 InputWriter::AroundEnemies(glm::vec2 heading, const Sight& sight, const Terrain& terrain) {
    glm::vec2 push(0.0f);
    const glm::vec3& at = sight.playerPosition;
    std::erase_if(sides, [&](const auto& entry) {
        return std::none_of(sight.enemies.begin(), sight.enemies.end(), [&](const SeenEnemy& enemy) {
            return enemy.id == entry.first && GroundDistance(enemy.position, at) < KeepClear + 1.0f;
        });
    });
    for (const SeenEnemy& enemy : sight.enemies) {
        const glm::vec2 away = Ground(at) - Ground(enemy.position);
        const float distance = glm::length(away);
        if (distance >= KeepClear || distance < 1e-4f) continue;
        const glm::vec2 out = away / distance;
        const glm::vec2 left(-out.y, out.x);
        // Round it rather than only away, on one side for as long as it is near: the side that
        // keeps the heading's way forward, unless the ground ends there.
        auto side = sides.find(enemy.id);
        if (side == sides.end()) {
            float chosen = glm::dot(left, heading) >= 0.0f ? 1.0f : -1.0f;
            const glm::vec3 there = at + glm::vec3(left.x, 0.0f, left.y) * (chosen * SideRoom);
            if (!terrain.HasGround(there)) chosen = -chosen;
            side = sides.emplace(enemy.id, chosen).first;
        }
        const float weight = (KeepClear - distance) / KeepClear;
        push += (out + left * side->second) * (weight * weight * 3.0f);
    }
    const glm::vec2 way = heading + push;
    const float length = glm::length(way);
    return length > 1e-4f ? way / length : heading;
}

glm::vec2 InputWriter::OnGround(glm::vec2 way, const glm::vec3& at, const Terrain& terrain) {
    // The first direction, turning ever further from the wanted one to either side, that still
    // has ground a step ahead.
    for (int turn = 0; turn <= 6; ++turn) {
        for (const float sign : {1.0f, -1.0f}) {
            const float angle = sign * static_cast<float>(turn) * glm::radians(15.0f);
            const glm::vec2 turned(way.x * std::cos(angle) - way.y * std::sin(angle),
                                   way.x * std::sin(angle) + way.y * std::cos(angle));
            const glm::vec3 ahead = at + glm::vec3(turned.x, 0.0f, turned.y) * LookAhead;
            if (terrain.HasGround(ahead)) return turned;
            if (turn == 0) break;
        }
    }
    return way;
}

glm::vec2 InputWriter::Steer(const Intent& intent, const Sight& sight, const Terrain& terrain) {
    const glm::vec3& at = sight.playerPosition;
    const glm::vec2 hold =
        sight.carrying ? Towards(at, at + sight.playerForward, TurnDeflection) : glm::vec2(0.0f);
    switch (intent.kind) {
        case Intent::Kind::Throw:
        case Intent::Kind::Tap:
        case Intent::Kind::Drag:
            return glm::vec2(0.0f);
        case Intent::Kind::Stand:
            return hold;
        case Intent::Kind::Face: {
            const glm::vec2 turn = Towards(at, intent.point, TurnDeflection);
            return turn != glm::vec2(0.0f) ? turn : hold;
        }
        case Intent::Kind::Walk:
            if (GroundDistance(at, intent.point) < Arrived) return hold;
            return OnGround(AroundEnemies(Heading(at, intent.point, terrain), sight, terrain), at, terrain);
    }
    return hold;
}

void InputWriter::SetStick(glm::vec2 value, Engine::Input& input) {
    if (stickSet && value == stick) return;
    stick = value;
    stickSet = true;
    input.InjectJoystick(value.x, value.y);
}

void InputWriter::Drag(float by, Engine::Input& input) {
    constexpr float Reach = 400.0f;  // screen units either side of the touch point
    if (!dragAt) {
        dragAt = TouchPoint;
        input.InjectFingerDown(0, *dragAt);
        return;
    }
    const glm::vec2 next = *dragAt + glm::vec2(by, 0.0f);
    if (std::abs(next.x - TouchPoint.x) > Reach) {
        input.InjectFingerUp(0);
        dragAt.reset();
        return;
    }
    dragAt = next;
    input.InjectFingerMove(0, next);
}

void InputWriter::Write(const Intent& intent, const Sight& sight, const Terrain& terrain,
                        Engine::Input& input) {
    if (intent.kind == Intent::Kind::Drag) {
        if (fingerDown) {
            input.InjectFingerUp(0);
            fingerDown = false;
            return;
        }
        Drag(intent.point.x, input);
        return;
    }
    if (dragAt) {
        input.InjectFingerUp(0);
        dragAt.reset();
        return;
    }
    SetStick(Steer(intent, sight, terrain), input);
    if (fingerDown) {
        input.InjectFingerUp(0);
        fingerDown = false;
    } else if (intent.kind == Intent::Kind::Tap) {
        input.InjectFingerDown(0, TouchPoint);
        fingerDown = true;
    }
}

}  // namespace Autoplay
