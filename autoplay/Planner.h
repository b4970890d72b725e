#pragma once
// The player bot's plan, made afresh each frame from what it sees: fetch a thing it can lift,
// carry it to within a throw of the nearest enemy, turn to it and let go; back away from enemies
// that come too near; once no enemy is left standing (or nothing is left to lift), run to the
// finish line.
//
// It plans with what a player learns of the rules: enemies walk at you (slower than you run)
// while you are nearer than their follow distance and kill on touch; a throw flies the way the
// character faces, fast enough to kill for a few metres past where it lands; walking into a thing
// whose number is at most your carry level lifts it.

#include <map>
#include <optional>

#include "autoplay/Intent.h"
#include "autoplay/Sight.h"

namespace Autoplay {

class Terrain;

// Where a throw of a carried thing kills: a thing that rides high falls for a while before it is
// low enough to hit, and flies on that much farther.
struct ThrowWindow {
    float nearest = 0.0f;
    float farthest = 0.0f;
};

struct Tactics {
    float followDistance = 10.0f;  // enemies chase a character nearer than this
    float throwReach = 10.0f;      // the farthest throw of a low thing that still kills
    float nearestThrow = 3.0f;     // nearer than this the bot backs away before it throws
    float backAwayMore = 2.0f;     // and backs away until this much farther
    float carryHeight = 2.0f;  // how high over the feet a carried thing's middle rides, less half its height
    float enemyHeight = 2.0f;  // how high an enemy is hit
    float dropReach = 8.0f;    // how much farther a throw flies per unit it must fall to hit
    float enemySpeed = 2.0f;   // how fast a chasing enemy walks
    float runSpeed = 5.0f;     // how fast the character runs
    float throwSpeed = 10.0f;  // how fast a throw flies, to lead a walking enemy
    float aimSlack = 0.4f;     // how far beside an enemy's middle a throw may pass
    float thingSpeed = 1.0f;   // a thing moving faster is flying or rolling: not to fetch
    float thingClearance = 2.5f;   // a thing this near an enemy is left lying
    double giveUpAfter = 1.5;      // seconds of no headway before the bot gives up what it walks for
    double shunFor = 8.0;          // and leaves it for this long
    double giveUpRoomAfter = 6.0;  // seconds of backing away that never made room for a throw: let go
};

class Planner {
public:
    explicit Planner(Tactics tactics = {})
        : tactics(tactics), carried{tactics.nearestThrow, tactics.throwReach} {}

    // Called on frames on which the joystick steers.
    Intent Decide(const Sight& sight, const Terrain& terrain);

private:
    Intent Fetch(const Sight& sight, const Terrain& terrain);
    Intent Attack(const Sight& sight, const Terrain& terrain);
    std::optional<Intent> Aim(const Sight& sight, const Terrain& terrain);
    void BackAway(float from, double now);
    Intent RunFrom(const glm::vec3& threat, const Sight& sight, const Terrain& terrain) const;
    Intent RunToFinish(const Sight& sight) const;
    const SeenThrowable* ChooseThing(const Sight& sight, const Terrain& terrain);
    ThrowWindow WindowFor(const SeenThrowable& thing) const;
    bool Fetchable(const SeenThrowable& thing, const Sight& sight) const;
    void WatchHeadway(const Sight& sight);

    Tactics tactics;
    std::optional<Engine::ObjectId> chosen;      // the thing being fetched
    ThrowWindow carried;                         // of the thing last fetched, so of the one carried
    std::map<Engine::ObjectId, double> shunned;  // things and enemies given up on, until then
    std::optional<Engine::ObjectId> walkingFor;  // what the walk of the last frame went for
    glm::vec3 headwayFrom{0.0f};
    double headwaySince = 0.0;
    bool backingAway = false;
    float backAwayTo = 0.0f;
    double backingSince = 0.0;
    std::optional<Engine::ObjectId> aimedAt;  // the enemy the carried thing is for
    std::optional<glm::vec3> home;            // where the character first stood: the way back is clear
};

}  // namespace Autoplay
