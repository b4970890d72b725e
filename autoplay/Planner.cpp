#include "autoplay/Planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "autoplay/Terrain.h"

namespace Autoplay {

namespace {

// How high over its feet an enemy is widest.
constexpr float EnemyMiddle = 1.0f;
// How far one step of running away goes, and in how many directions it looks.
constexpr float RunStep = 3.0f;
constexpr int RunDirections = 16;
// An enemy closing in faster than this walks at the character.
constexpr float ChaseSpeed = 0.5f;
// How much longer than straight the way to one step may be.
constexpr float DetourAllowed = 1.3f;
// What a thing off the mesh's reach adds to its trip.
constexpr float UnreachedCost = 30.0f;

const SeenEnemy* Nearest(const std::vector<SeenEnemy>& enemies, const glm::vec3& at) {
    const SeenEnemy* nearest = nullptr;
    for (const SeenEnemy& enemy : enemies) {
        if (!nearest || GroundDistance(enemy.position, at) < GroundDistance(nearest->position, at))
            nearest = &enemy;
    }
    return nearest;
}

float NearestEnemyDistance(const std::vector<SeenEnemy>& enemies, const glm::vec3& at) {
    const SeenEnemy* nearest = Nearest(enemies, at);
    return nearest ? GroundDistance(nearest->position, at) : std::numeric_limits<float>::infinity();
}

// An enemy walking at the character, not standing or falling limp.
bool Chasing(const SeenEnemy& enemy, const Sight& sight) {
    const glm::vec2 towards = Ground(sight.playerPosition) - Ground(enemy.position);
    return glm::length(towards) > 1e-4f &&
           glm::dot(Ground(enemy.velocity), glm::normalize(towards)) > ChaseSpeed;
}

// How far beside `point` a throw along the character's facing passes; infinite behind it.
float Miss(const Sight& sight, const glm::vec3& point) {
    glm::vec2 facing = Ground(sight.playerForward);
    if (glm::length(facing) < 1e-5f) return std::numeric_limits<float>::infinity();
    facing = glm::normalize(facing);
    const glm::vec2 line = Ground(point) - Ground(sight.playerPosition);
    if (glm::dot(line, facing) <= 0.0f) return std::numeric_limits<float>::infinity();
    return std::abs(line.x * facing.y - line.y * facing.x);
}

}  // namespace

Intent Planner::Decide(const Sight& sight, const Terrain& terrain) {
    if (!home) home = sight.playerPosition;
    std::erase_if(shunned, [&](const auto& entry) { return entry.second <= sight.time; });
    WatchHeadway(sight);
    walkingFor.reset();
    if (sight.enemies.empty()) return RunToFinish(sight);
    return sight.carrying ? Attack(sight, terrain) : Fetch(sight, terrain);
}

void Planner::WatchHeadway(const Sight& sight) {
    if (!walkingFor || GroundDistance(sight.playerPosition, headwayFrom) > 0.5f) {
        headwayFrom = sight.playerPosition;
        headwaySince = sight.time;
        return;
    }
    if (sight.time - headwaySince < tactics.giveUpAfter) return;
    // Walking at it got nowhere: too heavy after all, or behind something (a closed way).
    shunned[*walkingFor] = sight.time + tactics.shunFor;
    if (chosen == walkingFor) chosen.reset();
    headwaySince = sight.time;
}

ThrowWindow Planner::WindowFor(const SeenThrowable& thing) const {
    const float underside = tactics.carryHeight + 0.5f * thing.height + thing.underside;
    const float nearest =
        tactics.nearestThrow + tactics.dropReach * std::max(0.0f, underside - tactics.enemyHeight);
    return {nearest, std::max(tactics.throwReach, nearest + 4.0f)};
}

bool Planner::Fetchable(const SeenThrowable& thing, const Sight& sight) const {
    return sight.CanLift(thing) && glm::length(thing.velocity) < tactics.thingSpeed &&
           !shunned.contains(thing.id) &&
           NearestEnemyDistance(sight.enemies, thing.position) >= tactics.thingClearance;
}

const SeenThrowable* Planner::ChooseThing(const Sight& sight, const Terrain& terrain) {
    if (chosen) {
        for (const SeenThrowable& thing : sight.throwables) {
            if (thing.id == *chosen && Fetchable(thing, sight)) return &thing;
        }
        chosen.reset();
    }
    const SeenEnemy* target = Nearest(sight.enemies, sight.playerPosition);
    const SeenThrowable* best = nullptr;
    float bestCost = 0.0f;
    for (const SeenThrowable& thing : sight.throwables) {
        if (!Fetchable(thing, sight)) continue;
        // The whole trip: to the thing, then on to within a throw of the enemy. A thing the mesh
        // does not reach lies behind a closed gate, whose bridge may be down (and the mesh baked
        // anew) by the time the character gets there, so it is only dear: the headway watch
        // gives it up while the way stays closed.
        const Route route = terrain.RouteBetween(sight.playerPosition, thing.position);
        float cost = route.length;
        if (!route.reached) {
            cost += UnreachedCost +
                    (route.corners.empty() ? 0.0f : GroundDistance(route.corners.back(), thing.position));
        }
        if (target)
            cost += std::max(0.0f,
                             GroundDistance(thing.position, target->position) - (tactics.throwReach - 2.0f));
        // A thing that rides too high to hit a chasing enemy is a last resort.
        if (WindowFor(thing).nearest > tactics.followDistance) cost += tactics.followDistance;
        // Enemies that could be at the thing about when the character gets there make it dear.
        const float walkersReach =
            route.length / tactics.runSpeed * tactics.enemySpeed + tactics.thingClearance;
        for (const SeenEnemy& enemy : sight.enemies) {
            cost += std::max(0.0f, walkersReach - GroundDistance(thing.position, enemy.position)) * 3.0f;
        }
        if (!best || cost < bestCost) {
            best = &thing;
            bestCost = cost;
        }
    }
    if (best) chosen = best->id;
    return best;
}

Intent Planner::Fetch(const Sight& sight, const Terrain& terrain) {
    backingAway = false;
    aimedAt.reset();
    // Empty-handed with a chaser at its heels, any walk that is not away from it (to a thing
    // behind it, or into a closed gate) ends in its arms: outrun it first.
    const SeenEnemy* threat = Nearest(sight.enemies, sight.playerPosition);
    if (GroundDistance(threat->position, sight.playerPosition) < tactics.nearestThrow &&
        Chasing(*threat, sight)) {
        chosen.reset();
        return RunFrom(threat->position, sight, terrain);
    }
    if (const SeenThrowable* thing = ChooseThing(sight, terrain)) {
        carried = WindowFor(*thing);
        walkingFor = thing->id;
        return {Intent::Kind::Walk, thing->position};
    }
    // A thrown thing still rolling may soon lie within reach again.
    for (const SeenThrowable& thing : sight.throwables) {
        if (sight.CanLift(thing) && glm::length(thing.velocity) >= tactics.thingSpeed)
            return {Intent::Kind::Stand, {}};
    }
    return RunToFinish(sight);
}

Intent Planner::Attack(const Sight& sight, const Terrain& terrain) {
    chosen.reset();
    std::optional<Engine::ObjectId> held;
    for (const SeenThrowable& thing : sight.throwables) {
        if (!thing.carried) continue;
        carried = WindowFor(thing);
        held = thing.id;
    }
    const SeenEnemy* threat = Nearest(sight.enemies, sight.playerPosition);
    const float nearest = GroundDistance(threat->position, sight.playerPosition);
    if (nearest < tactics.nearestThrow) BackAway(tactics.nearestThrow, sight.time);
    if (backingAway && sight.time - backingSince > tactics.giveUpRoomAfter) {
        // A thing that must fly far before it is low enough to hit, with a chaser that keeps
        // within that reach on a small floor, is never thrown from here: let it go, away from
        // the chaser, and fetch something else.
        backingAway = false;
        if (held) shunned[*held] = sight.time + tactics.shunFor;
        return {Intent::Kind::Throw, {}};
    }
    if (backingAway && nearest < backAwayTo) return RunFrom(threat->position, sight, terrain);
    backingAway = false;

    if (const auto throwAt = Aim(sight, terrain)) return *throwAt;
    // Too near to hit the nearest (a high thing flies over it): make room.
    if (nearest < carried.nearest) {
        BackAway(carried.nearest, sight.time);
        return RunFrom(threat->position, sight, terrain);
    }

    // Otherwise on towards the enemy nearest along the ground, to a throw short of it.
    const SeenEnemy* target = nullptr;
    float targetLength = 0.0f;
    for (const SeenEnemy& enemy : sight.enemies) {
        const Route route = terrain.RouteBetween(sight.playerPosition, enemy.position);
        // Ways that got nowhere, or cannot be walked, come last.
        const float length =
            route.length + (route.reached ? 0.0f : 1000.0f) + (shunned.contains(enemy.id) ? 2000.0f : 0.0f);
        if (!target || length < targetLength) {
            target = &enemy;
            targetLength = length;
        }
    }
    glm::vec2 away = Ground(sight.playerPosition) - Ground(target->position);
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec2(0.0f, -1.0f);
    const float reach = 0.5f * (carried.nearest + carried.farthest);
    const glm::vec3 spot = target->position + glm::vec3(away.x, 0.0f, away.y) * reach;
    walkingFor = target->id;
    return {Intent::Kind::Walk, terrain.NearestWalkable(spot)};
}

void Planner::BackAway(float from, double now) {
    if (backingAway) return;
    backingAway = true;
    backingSince = now;
    backAwayTo = from + tactics.backAwayMore;
}

std::optional<Intent> Planner::Aim(const Sight& sight, const Terrain& terrain) {
    // The enemy aimed at stays the target while it can still be hit, so the aim settles;
    // otherwise the nearest that can be.
    const glm::vec3 head = sight.playerPosition + glm::vec3(0.0f, tactics.carryHeight, 0.0f);
    const auto hittable = [&](const SeenEnemy& enemy) -> std::optional<glm::vec3> {
        const float distance = GroundDistance(enemy.position, sight.playerPosition);
        if (distance < carried.nearest || distance > carried.farthest) return std::nullopt;
        const glm::vec3 aim = enemy.position + enemy.velocity * (distance / tactics.throwSpeed);
        if (!terrain.ClearLine(head, aim + glm::vec3(0.0f, EnemyMiddle, 0.0f), enemy.id, sight.player))
            return std::nullopt;
        return aim;
    };
    std::optional<glm::vec3> aim;
    for (const SeenEnemy& enemy : sight.enemies) {
        if (aimedAt && enemy.id == *aimedAt) aim = hittable(enemy);
    }
    if (!aim) {
        aimedAt.reset();
        std::vector<const SeenEnemy*> byDistance;
        byDistance.reserve(sight.enemies.size());
        for (const SeenEnemy& enemy : sight.enemies) byDistance.push_back(&enemy);
        std::stable_sort(byDistance.begin(), byDistance.end(), [&](const SeenEnemy* a, const SeenEnemy* b) {
            return GroundDistance(a->position, sight.playerPosition) <
                   GroundDistance(b->position, sight.playerPosition);
        });
        for (const SeenEnemy* enemy : byDistance) {
            aim = hittable(*enemy);
            if (aim) {
                aimedAt = enemy->id;
                break;
            }
        }
    }
    if (!aim) return std::nullopt;
    return Intent{Miss(sight, *aim) <= tactics.aimSlack ? Intent::Kind::Throw : Intent::Kind::Face, *aim};
}

Intent Planner::RunFrom(const glm::vec3& threat, const Sight& sight, const Terrain& terrain) const {
    // Straight away from the threat, unless the ground offers more room elsewhere.
    glm::vec2 away = Ground(sight.playerPosition) - Ground(threat);
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec2(0.0f, -1.0f);
    glm::vec3 best = sight.playerPosition + glm::vec3(away.x, 0.0f, away.y) * RunStep;
    float bestRoom = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < RunDirections; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / RunDirections;
        const glm::vec3 step =
            sight.playerPosition + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * RunStep;
        // A step beyond a wall or a raised bridge has ground too, but no way to it: a character
        // that runs at it stands still while the chaser closes in.
        if (!terrain.HasGround(step)) continue;
        const Route way = terrain.RouteBetween(sight.playerPosition, step);
        if (!way.reached || way.length > RunStep * DetourAllowed) continue;
        // Room from the enemies counts up to where they stop chasing; beyond that, back the way
        // the character came.
        const float room = std::min(NearestEnemyDistance(sight.enemies, step), tactics.followDistance) -
                           0.1f * GroundDistance(step, home.value_or(sight.playerPosition));
        if (room > bestRoom) {
            best = step;
            bestRoom = room;
        }
    }
    return {Intent::Kind::Walk, best};
}

Intent Planner::RunToFinish(const Sight& sight) const {
    if (!sight.finish) return {Intent::Kind::Stand, {}};
    // The nearest point well inside the line's box.
    const Engine::Bounds& line = *sight.finish;
    glm::vec3 point = sight.playerPosition;
    for (int axis : {0, 2}) {
        const float margin = std::min(0.3f, line.Extents()[axis]);
        point[axis] = std::clamp(point[axis], line.Min[axis] + margin, line.Max[axis] - margin);
    }
    return {Intent::Kind::Walk, point};
}

}  // namespace Autoplay
