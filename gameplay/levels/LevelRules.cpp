#include "gameplay/levels/LevelRules.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "flow/level/LevelExtensions.h"
#include "flow/level/LevelSystem.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/SceneSearch.h"
#include "gameplay/config/Tags.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/finish/FinishEnemy.h"
#include "gameplay/finish/FinishGameplay.h"
#include "gameplay/people/PeopleMovement.h"
#include "gameplay/platforms/Platform.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshRoute.h"
#include "platform/navigation/NavTileCache.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenAnimation.h"

namespace GameAssets::Scripts {

namespace {

constexpr std::string_view FinishThrowableTag = "FinishThrowable";

// A level as it plays: its own scene on top of the game scene (null when that does not build).
struct LevelUnderCheck {
    std::string file;
    // A reference into the review's build, so that build has to outlive this record.
    Engine::Scene& scene;
    Engine::Scene* game;
};

std::vector<LevelUnderCheck> LevelsToCheck(Engine::ContentReview& review) {
    const auto& build = review.Settings().BuildScenes;
    Engine::Scene* game = build.empty() ? nullptr : review.BuiltScene(build.front());
    std::vector<LevelUnderCheck> levels;
    std::set<std::string> seen;
    for (const VornFramework::LevelSystem* system : review.Assets().AllOfType<VornFramework::LevelSystem>()) {
        for (int number = 1; number <= system->TotalLevelCount(); ++number) {
            const std::string name = LevelExtensions::LevelSceneName(number);
            if (std::find(build.begin(), build.end(), name) == build.end() || !seen.insert(name).second)
                continue;
            if (Engine::Scene* scene = review.BuiltScene(name))
                levels.push_back({"scenes/" + name + ".json", *scene, game});
        }
    }
    return levels;
}

// Dormant builds keep only the written active flags, so activity is read along the parents.
bool WouldBeActive(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (!o->ActiveSelf()) return false;
    }
    return true;
}

// Collects the components of one type that would run in play. A null scene gives an empty list, so
// callers can pass a game scene that did not build without testing it first.
template <typename T>
std::vector<T*> Running(const Engine::Scene* scene) {
    std::vector<T*> found;
    if (!scene) return found;
    for (Engine::SceneObject* object : scene->AllObjects()) {
        for (T* component : object->template GetComponents<T>()) {
            if (Engine::ContentReview::WouldRun(*component)) found.push_back(component);
        }
    }
    return found;
}

// Finds active objects by tag; as with Running, a null scene gives an empty list.
std::vector<Engine::SceneObject*> Tagged(const Engine::Scene* scene, std::string_view tag) {
    std::vector<Engine::SceneObject*> found;
    if (!scene) return found;
    for (Engine::SceneObject* object : scene->AllObjects()) {
        if (object->CompareTag(tag) && WouldBeActive(*object)) found.push_back(object);
    }
    return found;
}

// Joins both scenes because they play together: one player in the game scene and one in the level
// make two, which PiecesRule reports.
std::vector<Engine::SceneObject*> Players(const LevelUnderCheck& level) {
    std::vector<Engine::SceneObject*> players = Tagged(level.game, Tags::Player);
    for (Engine::SceneObject* player : Tagged(&level.scene, Tags::Player)) players.push_back(player);
    return players;
}

// The trigger the player runs into: a running trigger collider on an object tagged "Finish".
const Engine::Collider* FinishTrigger(const Engine::SceneObject& object) {
    for (const Engine::Collider* collider : object.GetComponents<Engine::Collider>()) {
        if (collider->IsTrigger() && Engine::ContentReview::WouldRun(*collider)) return collider;
    }
    return nullptr;
}

// Counts objects and not colliders, since FinishTrigger returns at most one for each object. An
// object tagged "Finish" without a running trigger collider does not count.
std::vector<const Engine::Collider*> FinishTriggers(const LevelUnderCheck& level) {
    std::vector<const Engine::Collider*> triggers;
    for (const Engine::SceneObject* object : Tagged(&level.scene, Tags::Finish)) {
        if (const Engine::Collider* trigger = FinishTrigger(*object)) triggers.push_back(trigger);
    }
    return triggers;
}

std::string Count(size_t n) { return std::to_string(n); }

std::string Text(const glm::vec3& point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(point.x),
                  static_cast<double>(point.y), static_cast<double>(point.z));
    return text;
}

void PiecesRule(Engine::ContentReview& review) {
    for (const LevelUnderCheck& level : LevelsToCheck(review)) {
        const size_t players = Players(level).size();
        if (players != 1) {
            review.Problem(level.file, "/objects",
                           "a level needs exactly one object tagged \"Player\" (in the level or the game "
                           "scene), found " +
                               Count(players));
        }
        const size_t finishes = FinishTriggers(level).size();
        if (finishes != 1) {
            review.Problem(
                level.file, "/objects",
                "a level needs exactly one \"Finish\" trigger (an object tagged \"Finish\" with a trigger "
                "collider), found " +
                    Count(finishes));
        }
        const std::vector<Engine::SceneObject*> balls = Tagged(&level.scene, FinishThrowableTag);
        if (balls.size() != 1) {
            review.Problem(
                level.file, "/objects",
                "a level needs exactly one object tagged \"FinishThrowable\", found " + Count(balls.size()));
        }
        const std::vector<FinishGameplay*> finishGameplays = Running<FinishGameplay>(&level.scene);
        if (finishGameplays.size() != 1) {
            review.Problem(level.file, "/objects",
                           "a level needs exactly one " + std::string(FinishGameplay::StaticTypeName) +
                               " (the finish, with its midPoint), found " + Count(finishGameplays.size()));
        } else {
            const FinishGameplay& finish = *finishGameplays.front();
            if (!finish.midPoint) {
                review.Problem(
                    finish, "/fields/midPoint",
                    "the finish needs its midPoint, the spot the player is placed on for the final throw");
            }
            const Engine::RigidBody* thrown = finish.throwingObject.Get();
            if (thrown && balls.size() == 1 && &thrown->Owner() != balls.front()) {
                review.Problem(finish, "/fields/throwingObject",
                               "the finish throws '" + thrown->Owner().Path() +
                                   "', but the object tagged \"FinishThrowable\" is '" +
                                   balls.front()->Path() + "'");
            }
        }
        if (Running<FinishEnemy>(&level.scene).empty()) {
            review.Problem(level.file, "/objects",
                           "a level needs at least one finish enemy (a " +
                               std::string(FinishEnemy::StaticTypeName) +
                               ") for the final throw to knock over");
        }
    }
}

// Starts at the object itself, so a Platform on the enemy's own object counts as well as one on a
// parent at any depth.
bool UnderAPlatform(const Engine::SceneObject& object) {
    for (const Engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o->GetComponent<Platform>()) return true;
    }
    return false;
}

void EnemiesOnPlatformsRule(Engine::ContentReview& review) {
    for (const LevelUnderCheck& level : LevelsToCheck(review)) {
        for (const Enemy* enemy : Running<Enemy>(&level.scene)) {
            if (UnderAPlatform(enemy->Owner())) continue;
            review.Problem(
                enemy->Owner(), "",
                "the enemy '" + enemy->Owner().Path() +
                    "' stands under no platform; place it under a platform's object, whose bridge it guards");
        }
    }
}

// Takes the first GameConfig whose path lies in the resources folder and ignores those stored
// elsewhere. Null when there is none.
const GameConfig* TuningAsset(Engine::ContentReview& review) {
    for (const GameConfig* config : review.Assets().AllOfType<GameConfig>()) {
        if (config->Path().starts_with(Engine::AssetStore::ResourcesFolder)) return config;
    }
    return nullptr;
}

// The game scene loads first, so its character is the one ThrowController.Instance finds.
const ThrowController* StartingThrower(const LevelUnderCheck& level) {
    // The level's own throwers matter only when the game scene has none or did not build.
    std::vector<ThrowController*> throwers = Running<ThrowController>(level.game);
    if (throwers.empty()) throwers = Running<ThrowController>(&level.scene);
    return throwers.empty() ? nullptr : throwers.front();
}

// The carry level after `kills` kills, each worth `xpAmount`, from `start` with an empty first
// bar: the character's progression, which raises the level by at most one per kill.
int32_t CarryPowerAfter(size_t kills, int32_t start, float xpAmount) {
    int32_t carryPower = start;
    float currentXp = 0.0f;
    float levelXp = ThrowController::FirstBarXp;
    for (size_t kill = 0; kill < kills; ++kill) {
        currentXp += xpAmount;
        // With a bar of 100 and 40 a kill, the total runs 40, 80, 120, so the third kill raises
        // the level.
        if (currentXp < levelXp) continue;
        // What exceeds the bar is dropped and not carried over: after 120 on a bar of 100 the next
        // bar starts at 0, not 20. Keeping the rest here would promise higher carry levels than
        // this progression gives.
        currentXp = 0.0f;
        ++carryPower;
        levelXp = ThrowController::NextBarXp(levelXp);
    }
    return carryPower;
}

void CarryLevelsRule(Engine::ContentReview& review) {
    const GameConfig* config = TuningAsset(review);
    if (!config) return;  // the tuning rule reports it
    for (const LevelUnderCheck& level : LevelsToCheck(review)) {
        const ThrowController* thrower = StartingThrower(level);
        if (!thrower) continue;  // no player: the pieces rule reports it
        const int32_t start = thrower->CarryPower;
        const size_t kills = Running<Enemy>(&level.scene).size();
        const std::vector<ThrowableObject*> throwables = Running<ThrowableObject>(&level.scene);
        const bool liftableAtStart =
            std::any_of(throwables.begin(), throwables.end(),
                        [&](const ThrowableObject* t) { return t->objLevel <= start; });
        if (kills > 0 && !liftableAtStart) {
            review.Problem(level.file, "/objects",
                           "nothing in the level can be lifted at the start carry level " +
                               std::to_string(start) +
                               ", so no enemy can be killed and the carry level never rises");
        }
        const int32_t reached = liftableAtStart ? CarryPowerAfter(kills, start, config->XPAmount) : start;
        for (const ThrowableObject* throwable : throwables) {
            if (throwable->objLevel <= reached) continue;
            review.Problem(throwable->Owner(), "",
                           "'" + throwable->Owner().Path() + "' is level " +
                               std::to_string(throwable->objLevel) + ", but the " + Count(kills) +
                               " kills the level offers raise the carry level only to " +
                               std::to_string(reached) + ", so it can never be lifted");
        }
    }
}

// Poses every platform's bridge where its animation leaves it, and puts each back as it was
// written when it goes out of scope, since later rules read the same builds.
class BridgesDown {
public:
    explicit BridgesDown(const Engine::Scene& level) {
        for (const Platform* platform : Running<Platform>(&level)) {
            Engine::TweenAnimation* bridge = platform->bridgeAnimation.Get();
            if (!bridge) continue;
            Engine::Transform& moved = bridge->Animated().GetTransform();
            // Saved before posing, so that PutBack also covers a bridge whose PoseAtEnd throws
            // halfway through.
            written.push_back({&moved, moved.LocalPosition(), moved.LocalRotation(), moved.LocalScale()});
            try {
                bridge->PoseAtEnd();
            } catch (...) {
                PutBack();  // no destructor runs for a constructor that throws
                throw;
            }
        }
    }
    ~BridgesDown() { PutBack(); }
    // A copy would hold the same saved poses and write them back a second time at the end of its
    // own life, so copying is ruled out.
    BridgesDown(const BridgesDown&) = delete;
    BridgesDown& operator=(const BridgesDown&) = delete;

private:
    void PutBack() {
        for (const Pose& pose : written) {
            pose.transform->SetLocalPosition(pose.position);
            pose.transform->SetLocalRotation(pose.rotation);
            pose.transform->SetLocalScale(pose.scale);
        }
    }

    // The values are local to the parent, matching the setters in PutBack. The transform belongs
    // to the scene, which has to outlive this guard.
    struct Pose {
        Engine::Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    std::vector<Pose> written;
};

// Also supplies the agent's radius and height to WayInto, so routes are judged with the same body
// the mesh was baked for.
constexpr Engine::NavMeshSettings MeshSettings{};  // the navigation module's, as the game bakes

// The level's navigation meshes as the game bakes them, from the level and the game scene: with
// the bridges as written (before any kill) and with every bridge down. One bake serves both
// when the bridges move no baked geometry. Both go through the process's tile cache, so the
// game's own bakes of the level find their tiles there (and a start with the cache's file baked
// nothing at all). Throws std::runtime_error when a bake fails.
class LevelMeshes {
public:
    explicit LevelMeshes(const LevelUnderCheck& level) {
        std::vector<Engine::Scene*> scenes{&level.scene};
        if (level.game) scenes.insert(scenes.begin(), level.game);
        const Engine::NavGeometry written = Engine::GatherNavGeometry(scenes);
        Engine::NavGeometry down;
        {
            const BridgesDown bridges(level.scene);
            down = Engine::GatherNavGeometry(scenes);
        }
        asWritten = Engine::BuildNavMesh(written, MeshSettings, Engine::NavTileCache::Process());
        if (!(down == written)) {
            bridgesDown = Engine::BuildNavMesh(down, MeshSettings, Engine::NavTileCache::Process());
            bridgesMove = true;
        }
    }
    // Null where there is no floor agents fit on.
    const dtNavMesh* AsWritten() const { return asWritten.get(); }
    const dtNavMesh* WithBridgesDown() const { return bridgesMove ? bridgesDown.get() : asWritten.get(); }

private:
    Engine::NavMeshPtr asWritten;
    Engine::NavMeshPtr bridgesDown;
    bool bridgesMove = false;
};

// The way from `start` until the player's body touches `box`: its radius around it, its height
// below. The floor nearest the box's middle may lie on a far side the way never gets to, while
// the way still ends within the box's reach; that counts as reached.
Engine::NavRoute WayInto(const dtNavMesh& mesh, const glm::vec3& start, const Engine::Bounds& box) {
    const glm::vec3 reach = box.Extents() + glm::vec3(MeshSettings.AgentRadius, MeshSettings.AgentHeight,
                                                      MeshSettings.AgentRadius);
    const glm::vec3 startReach(2.0f, MeshSettings.AgentHeight, 2.0f);  // the player stands on the floor
    Engine::NavRoute route = Engine::FindNavRoute(mesh, start, startReach, box.Center(), reach);
    const Engine::Bounds touched{box.Center() - reach, box.Center() + reach};
    if (route.Result == Engine::NavRoute::Outcome::EndsShort && touched.Contains(route.End)) {
        route.Result = Engine::NavRoute::Outcome::Reached;
    }
    return route;
}

// False when the start is off the mesh (and reported), which leaves nothing else to ask.
bool CheckWayToTheFinish(Engine::ContentReview& review, const LevelUnderCheck& level, const dtNavMesh& mesh,
                         const glm::vec3& start, const Engine::Collider& finish) {
    const Engine::NavRoute route = WayInto(mesh, start, finish.WorldBounds());
    const std::string name = "the \"Finish\" trigger '" + finish.Owner().Path() + "'";
    switch (route.Result) {
        case Engine::NavRoute::Outcome::StartOffMesh:
            review.Problem(level.file, "/objects",
                           "the player's start " + Text(start) + " is off the level's navigation mesh");
            return false;
        case Engine::NavRoute::Outcome::GoalOffMesh:
            review.Problem(finish.Owner(), "",
                           name + " is off the navigation mesh: no floor within its reach");
            break;
        case Engine::NavRoute::Outcome::EndsShort:
            review.Problem(
                finish.Owner(), "",
                name + " cannot be reached from the player's start with every bridge down: the way ends at " +
                    Text(route.End));
            break;
        case Engine::NavRoute::Outcome::Reached:
            break;
    }
    return true;
}

Engine::Bounds BoundsOf(const Engine::SceneObject& object) {
    if (const Engine::Collider* collider = object.GetComponent<Engine::Collider>())
        return collider->WorldBounds();
    const glm::vec3 at = object.GetTransform().Position();
    return {at, at};
}

// Before the first kill no bridge has opened, so the first throwable has to be within the
// player's walk with the bridges as written.
void CheckFirstLift(Engine::ContentReview& review, const LevelUnderCheck& level, const dtNavMesh& mesh,
                    const glm::vec3& start) {
    const ThrowController* thrower = StartingThrower(level);
    if (!thrower || Running<Enemy>(&level.scene).empty()) return;
    std::vector<const ThrowableObject*> liftable;
    for (const ThrowableObject* throwable : Running<ThrowableObject>(&level.scene)) {
        if (throwable->objLevel <= thrower->CarryPower) liftable.push_back(throwable);
    }
    if (liftable.empty()) return;  // the carry-level rule reports it
    const bool reached = std::any_of(liftable.begin(), liftable.end(), [&](const ThrowableObject* throwable) {
        return WayInto(mesh, start, BoundsOf(throwable->Owner())).Result ==
               Engine::NavRoute::Outcome::Reached;
    });
    if (reached) return;
    review.Problem(
        level.file, "/objects",
        "nothing liftable at the start carry level " + std::to_string(thrower->CarryPower) +
            " can be walked to from the player's start while the bridges are up, so the first kill "
            "cannot be made");
}

void WaysRule(Engine::ContentReview& review) {
    for (const LevelUnderCheck& level : LevelsToCheck(review)) {
        const std::vector<Engine::SceneObject*> players = Players(level);
        const std::vector<const Engine::Collider*> finishes = FinishTriggers(level);
        if (players.size() != 1 || finishes.size() != 1) continue;  // the pieces rule reports it
        std::optional<LevelMeshes> meshes;
        try {
            meshes.emplace(level);
        } catch (const std::exception& error) {
            review.Problem(level.file, "/objects",
                           std::string("the level's navigation mesh cannot be baked: ") + error.what());
            continue;
        }
        if (!meshes->WithBridgesDown()) {
            review.Problem(
                level.file, "/objects",
                "the level has no navigation mesh: no walkable NavMeshSurface geometry the player fits on");
            continue;
        }
        const glm::vec3 start = players.front()->GetTransform().Position();
        if (!CheckWayToTheFinish(review, level, *meshes->WithBridgesDown(), start, *finishes.front()))
            continue;
        if (meshes->AsWritten()) CheckFirstLift(review, level, *meshes->AsWritten(), start);
    }
}

// Platforms are met in the order of their distance from the player's start, each with the carry
// level the kills of the platforms before it give. For each one something of that level has to
// lie nearer the start than its enemies and out of their chasing reach, so the character can
// arm itself before they come at it. People are left out: they wander off where they stand.
void ArmedBeforeEachPlatformRule(Engine::ContentReview& review) {
    const GameConfig* config = TuningAsset(review);
    if (!config) return;  // the tuning rule reports it
    for (const LevelUnderCheck& level : LevelsToCheck(review)) {
        const std::vector<Engine::SceneObject*> players = Players(level);
        const ThrowController* thrower = StartingThrower(level);
        if (players.size() != 1 || !thrower) continue;  // the pieces rule reports it
        const glm::vec3 start = players.front()->GetTransform().Position();
        std::vector<const Platform*> platforms;
        for (const Platform* platform : Running<Platform>(&level.scene)) platforms.push_back(platform);
        std::stable_sort(platforms.begin(), platforms.end(), [&](const Platform* a, const Platform* b) {
            return GroundDistance(a->GetTransform().Position(), start) <
                   GroundDistance(b->GetTransform().Position(), start);
        });
        std::vector<const ThrowableObject*> lying;
        for (const ThrowableObject* throwable : Running<ThrowableObject>(&level.scene)) {
            if (!throwable->Owner().GetComponent<PeopleMovement>()) lying.push_back(throwable);
        }
        size_t killsBefore = 0;
        for (const Platform* platform : platforms) {
            std::vector<glm::vec3> guards;
            for (const Engine::Ref<Enemy>& enemy : platform->enemies) {
                if (enemy) guards.push_back(enemy->GetTransform().Position());
            }
            if (guards.empty()) continue;
            const int32_t carry = CarryPowerAfter(killsBefore, thrower->CarryPower, config->XPAmount);
            killsBefore += guards.size();
            const bool armed = std::any_of(lying.begin(), lying.end(), [&](const ThrowableObject* throwable) {
                const glm::vec3 at = throwable->GetTransform().Position();
                if (throwable->objLevel > carry) return false;
                return std::all_of(guards.begin(), guards.end(), [&](const glm::vec3& guard) {
                    return GroundDistance(at, guard) >= config->FollowDistance &&
                           GroundDistance(at, start) < GroundDistance(guard, start);
                });
            });
            if (armed) continue;
            review.Problem(
                platform->Owner(), "",
                "nothing of carry level " + std::to_string(carry) + " or below (what the " +
                    Count(killsBefore - guards.size()) +
                    " kills before it give) lies nearer the start than the enemies of '" +
                    platform->Owner().Path() + "' and " +
                    std::to_string(static_cast<int>(config->FollowDistance)) +
                    " or more from them, so the character has to walk into their chase to arm itself");
        }
    }
}

}  // namespace

std::vector<Engine::ContentRule> LevelContentRules() {
    return {PiecesRule, EnemiesOnPlatformsRule, CarryLevelsRule, WaysRule, ArmedBeforeEachPlatformRule};
}

}  // namespace GameAssets::Scripts
