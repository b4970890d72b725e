// `overhead validate` on the shipped content and on copies broken one rule at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Harness.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement, before a
// test goes on to start the executable that reads the file. Opening it truncates what was there,
// which lets a test write the same file again after a further edit.
void Write(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(2); }

// One row of the table: `edit` changes the parsed JSON of `file` in place, and `expected` is then
// sought as a substring of the run's output. The file edited need not be the file blamed:
// NoFinishThrowable edits a template, yet its problem is printed for scenes/Level1.json, which
// lacks the tagged object as a result.
struct Breakage {
    const char* name;
    const char* file;  // relative to the content folder
    std::function<void(json&)> edit;
    const char* expected;  // a piece of the printed problem
};

// Returns a reference into the scene, so what a caller changes through it lands in the document
// that is written back. It looks through the top-level objects only and does not descend into
// children. An absent name throws: if the shipped content is renamed, the test fails by exception
// instead of running with an edit that went nowhere.
json& Root(json& scene, const std::string& object) {
    for (json& o : scene["objects"]) {
        if (o["name"] == object) return o;
    }
    throw std::runtime_error("fixture: no root object " + object);
}

// Gives the first component of the type on a root object. The type is compared as the full name,
// prefix included, such as "Engine.Camera". The result is a reference into the scene, good until
// the component array it lies in grows or shrinks.
json& Component(json& scene, const std::string& object, const std::string& type) {
    for (json& c : Root(scene, object)["components"]) {
        if (c["type"] == type) return c;
    }
    throw std::runtime_error("fixture: no " + type + " on " + object);
}

// Searches one level down, so deeper objects take chained calls, as in Platforms, then Platform2,
// then Bridge. It takes any JSON object with a "children" array, so it serves both a scene's root
// object and the "object" of a template file.
json& Child(json& object, const std::string& name) {
    for (json& child : object["children"]) {
        if (child["name"] == name) return child;
    }
    throw std::runtime_error("fixture: no child " + name);
}

// The fields of the Game scene's flying coins.
json& FlyingCoins(json& game) {
    // Returns the fields rather than the component, so a row can set a single value such as
    // maxCoins directly. The handler is found by its type, so its place among the components does
    // not matter.
    for (json& c : Child(Root(game, "Canvas"), "FlyingCoins")["components"]) {
        if (c["type"] == "GameAssets.Scripts.CurrencyMovementHandler") return c["fields"];
    }
    throw std::runtime_error("fixture: no flying coins");
}

// Assigns the whole "overrides" array, so overrides the child already had are replaced by this
// single entry. The path "." addresses the child's own object, and only objLevel is set, the other
// fields being left to the template.
void SetThrowableLevel(json& level, const std::string& throwable, int objLevel) {
    Child(Root(level, "Throwables"),
          throwable)["overrides"] = {{{"path", "."},
                                      {"type", "GameAssets.Scripts.ThrowableObject"},
                                      {"fields", {{"objLevel", objLevel}}}}};
}

// The name must be present: for an absent one find_if gives end(), which erase does not accept.
// Later elements move down by one, so an expected text that names an index after the erased object
// has to allow for the shift.
void Erase(json& objects, const std::string& name) {
    objects.erase(
        std::find_if(objects.begin(), objects.end(), [&](const json& o) { return o["name"] == name; }));
}

// A static block across the level's width at `z`, but for an opening of `opening` around x = 0.
json WallWithOpening(float z, float opening) {
    // The wall runs from x = -30 to 30 and each side piece takes what the opening leaves of its
    // half. For an opening of 2.4, side is 30 - 1.2 = 28.8 and the centres lie at -15.6 and 15.6,
    // so the pieces end at -1.2 and 1.2. For an opening of 0 they are 30 wide, centred at -15 and
    // 15, and meet at x = 0: a closed wall.
    const float half = 30.0f;
    const float side = half - opening / 2;
    // A piece is 3 high and sits at y = 1.5, so it stands from 0 to 3 above the wall's origin. It
    // is 0.4 deep around the wall's z, a depth that AddGate and the finish test reckon with.
    auto piece = [&](const char* name, float x) {
        return json{
            {"name", name},
            {"position", {x, 1.5, 0}},
            {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"Size", {side, 3, 0.4}}}}}}}};
    };
    // The surface sits on the parent and is marked as not walkable, while the colliders are on the
    // two children; the pieces are there to block the way, not to offer floor on top.
    return {{"name", "Wall"},
            {"position", {0, 0, z}},
            {"components", {{{"type", "Engine.NavMeshSurface"}, {"fields", {{"Walkable", false}}}}}},
            {"children", {piece("Left", -(opening + side) / 2), piece("Right", (opening + side) / 2)}}};
}

// Used for the bridge's rotation in the scene and for its tween's From, so the two agree before
// anything plays. Given as To as well, it makes a tween that ends where it began and leaves the
// bridge standing.
const json RaisedBridge = {-80, 0, 0};

// A drawbridge standing up in the only opening of a wall across the level at `z`, which its own
// platform (with no enemies, so any kill opens it) turns to `lowered`.
void AddGate(json& level, float z, const json& lowered) {
    // The opening is as wide as the bridge's collider below, 2.4, so the raised bridge fills it
    // from side to side and the lowered one leads through it. Change one and the other has to
    // follow.
    level["objects"].push_back(WallWithOpening(z, 2.4f));
    // The collider reaches from 0 to 3 along the bridge's own z (centre 1.5, size 3), so the
    // bridge turns about its near edge. The gate stands at z - 0.2, the near face of the 0.4 deep
    // wall; lowered to no rotation, the bridge therefore covers z - 0.2 to z + 2.8, past the
    // wall's far face at z + 0.2.
    const json bridge = {
        {"name", "Bridge"},
        {"rotation", RaisedBridge},
        {"components",
         {{{"type", "Engine.BoxCollider"}, {"fields", {{"Center", {0, 0.05, 1.5}}, {"Size", {2.4, 0.1, 3}}}}},
          {{"type", "Engine.NavMeshSurface"}},
          {{"type", "Engine.TweenAnimation"},
           {"fields", {{"Kind", "Rotate"}, {"From", RaisedBridge}, {"To", lowered}, {"Duration", 1}}}}}}};
    // The empty list is spelled json::array() because an empty pair of braces would make a null.
    // The bridge is referred to by its path from the scene's root, "Gate/Bridge", which must match
    // the names given to the gate and its child. A second gate in the same level would repeat that
    // path.
    const json platform = {
        {"type", "GameAssets.Scripts.Platform"},
        {"fields",
         {{"enemies", json::array()},
          {"bridgeAnimation", {{"object", "Gate/Bridge"}, {"component", "Engine.TweenAnimation"}}}}}};
    // The gate is added after the wall, so it is the last object of the level, and the bridge test
    // reaches it through back(). Both go to the end, which keeps the indexes of the shipped
    // objects. json::array is written out around the single elements because braces around one
    // json value may be taken as a copy of that value instead of an array.
    level["objects"].push_back({{"name", "Gate"},
                                {"position", {0, 0, z - 0.2f}},
                                {"components", json::array({platform})},
                                {"children", json::array({bridge})}});
}

// Each row is applied to its own fresh copy of the content, so rows do not affect each other. The
// numbers in the edits and in the expected paths, such as /objects/1/components/0, follow the
// order of the shipped files; reordering those means updating the rows. Where an expected text
// begins in the middle of a path, the part left out is free to change.
const Breakage breakages[] = {
    {"MissingEventType", "scenes/Game.json",
     [](json& s) {
         // Entry 2 is the one for GameLost, as the expected text shows; removing it leaves that
         // event registered 0 times.
         Component(s, "Managers", "GameAssets.Scripts.EventManager")["fields"]["events"].erase(2);
     },
     "scenes/Game.json:/objects/1/components/0/fields/events: GameLost is registered 0 times"},
    {"DuplicateEventType", "scenes/Game.json",
     [](json& s) {
         // Taken by reference so that the push below changes the document; a copy of the array
         // would be altered and dropped. Entry 0 is GameStart, which the repeat brings to 2
         // registrations.
         auto& events = Component(s, "Managers", "GameAssets.Scripts.EventManager")["fields"]["events"];
         events.push_back(events[0]);
     },
     "GameStart is registered 2 times"},
    {"LevelLoadedNotTheLoaders", "scenes/Game.json",
     [](json& s) {
         // The entry for LevelLoaded stays in the list and still names a channel, just not the
         // level loader's. That separates this rule from the one that counts how often an event is
         // registered.
         Component(s, "Managers", "GameAssets.Scripts.EventManager")["fields"]["events"][4]["gameEvent"] =
             "assets/channels/GameEnd";
     },
     "the LevelLoaded entry must name the level loader's channel"},
    {"LevelSceneOutOfPlace", "project.json",
     [](json& p) { std::swap(p["buildScenes"][1], p["buildScenes"][2]); },
     "project.json:/buildScenes/1: level 1 needs the scene \"Level1\" at build position 1"},
    {"EmptyChapter", "assets/levels/GameLevelSystem.json",
     [](json& a) { a["fields"]["levels"].push_back({{"levels", json::array()}}); },
     "assets/levels/GameLevelSystem.json:/fields/levels/3/levels: a chapter needs at least one level"},
    {"ShortFogPalette", "assets/zones/Zoning.json", [](json& a) { a["fields"]["fogColors"].erase(2); },
     "assets/zones/Zoning.json:/fields/fogColors"},
    {"ZoneStepZero", "assets/zones/Zoning.json", [](json& a) { a["fields"]["levelIndexToChangeZone"] = 0; },
     "assets/zones/Zoning.json:/fields/levelIndexToChangeZone"},
    {"SecondMainPanel", "scenes/Game.json",
     [](json& s) {
         for (json& o : s["objects"]) {
             if (o["name"] != "Canvas") continue;
             // The main panel is the canvas's first child. It is copied by value, so it can be
             // renamed without touching the original and then joins the same array.
             json copy = o["children"][0];
             copy["name"] = "SecondMainPanel";  // its references still name the first one
             o["children"].push_back(copy);
         }
     },
     "exactly one Main panel below it, found 2"},
    {"PoolWithoutTemplate", "scenes/Game.json",
     [](json& s) {
         // Removes the key altogether, where other rows set a value to null or to something out of
         // range. Pool 0 is 'Hit', whose name the problem prints.
         Component(s, "Pools", "GameAssets.Scripts.PoolManager")["fields"]["pools"][0].erase("Template");
     },
     "scenes/Game.json:/objects/2/components/0/fields/pools/0/Template: the pool 'Hit' needs a template"},
    {"RagdollPartOfAnotherCharacter", "scenes/Level1.json",
     [](json& s) {
         // Both enemies come from the same template, and EnemyB's ragdoll is made to list a
         // collider of EnemyA. The reference names an object that is in the scene, so what is
         // wrong is whose body part it is, not that it leads nowhere.
         s["objects"].push_back({{"template", "templates/characters/Enemy"}, {"name", "EnemyA"}});
         s["objects"].push_back(
             {{"template", "templates/characters/Enemy"},
              {"name", "EnemyB"},
              {"overrides",
               {{{"path", "."},
                 {"type", "GameAssets.Scripts.RagdollController"},
                 {"fields",
                  {{"colliders", {{{"object", "EnemyA"}, {"component", "Engine.CapsuleCollider"}}}}}}}}}});
     },
     "'EnemyA' is not part of the character 'EnemyB'"},
    // What the game requires of content at run time.
    {"LevelLoaderWithoutZoning", "assets/levels/LevelLoader.json",
     [](json& a) { a["fields"].erase("zoning"); },
     "assets/levels/LevelLoader.json:/fields/zoning: the level loader needs its zoning"},
    {"ZoningWithoutItsLevelSystem", "assets/zones/Zoning.json",
     [](json& a) { a["fields"].erase("gameLevelSystem"); },
     "assets/zones/Zoning.json:/fields/gameLevelSystem: the zoning needs its level system"},
    {"LevelSystemWithoutItsPassedChannel", "assets/levels/GameLevelSystem.json",
     [](json& a) { a["fields"].erase("onLevelPassed"); },
     "assets/levels/GameLevelSystem.json:/fields/onLevelPassed: the level system needs its onLevelPassed "
     "channel"},
    {"LevelSystemWithoutChapters", "assets/levels/GameLevelSystem.json",
     [](json& a) { a["fields"]["levels"] = json::array(); },
     "assets/levels/GameLevelSystem.json:/fields/levels: the level system needs at least one chapter"},
    {"LevelSceneWithoutEnvironmentRoot", "scenes/Level1.json",
     [](json& s) { s["objects"][0]["components"] = json::array(); },
     "scenes/Level1.json:/objects: a level scene needs a root object with a "
     "GameAssets.Scripts.EnvironmentRoot"},
    {"ManagersInactive", "scenes/Game.json", [](json& s) { Root(s, "Managers")["active"] = false; },
     "scenes/Game.json:/objects/1/components/1: the GameAssets.Scripts.LevelManager is switched off"},
    {"MainPanelWithoutImage", "scenes/Game.json",
     [](json& s) {
         // Again the main panel by its position, child 0 of the canvas. Only its image is erased,
         // so the panel itself is still there to be found and checked. The search must succeed,
         // since erase does not accept end().
         json& components = Root(s, "Canvas")["children"][0]["components"];
         components.erase(std::find_if(components.begin(), components.end(),
                                       [](const json& c) { return c["type"] == "Engine.Image"; }));
     },
     "the Main panel's object needs an Engine.Image"},
    // Counts the start-up would take a minute and a gigabyte to honour.
    {"PoolOfAMillion", "scenes/Game.json",
     [](json& s) {
         Component(s, "Pools", "GameAssets.Scripts.PoolManager")["fields"]["pools"][0]["Size"] = 1000000;
     },
     "scenes/Game.json:/objects/2/components/0/fields/pools/0/Size: the pool 'Hit' makes 1000000 copies in "
     "advance; a pool "
     "makes 1 to 1000"},
    {"UpgradeValueMissing", "assets/economy/UpgradeConfig.json",
     [](json& a) { a["fields"]["speedUpgradeValues"].erase(4); },
     "assets/economy/UpgradeConfig.json:/fields/speedUpgradeValues: needs a value for each of the 5 levels"},
    {"CoinFlightLongerThanASecond", "scenes/Game.json",
     [](json& s) { FlyingCoins(s)["maxAnimDuration"] = 1.5; },
     "/fields/maxAnimDuration: a coin's flight lasts 0 to 1 seconds"},
    {"CoinFlightOfNegativeLength", "scenes/Game.json",
     [](json& s) { FlyingCoins(s)["minAnimDuration"] = -0.1; },
     "/fields/minAnimDuration: a coin's flight lasts 0 to 1 seconds"},
    {"NegativeCoinCount", "scenes/Game.json", [](json& s) { FlyingCoins(s)["maxCoins"] = -1; },
     "/fields/maxCoins: the count of coins made in advance is 0 or more"},
    {"UpgradeWithoutPrices", "assets/economy/UpgradeConfig.json",
     [](json& a) { a["fields"]["coinRequiredPower"] = json::array(); },
     "assets/economy/UpgradeConfig.json:/fields/coinRequiredPower: an upgrade needs at least one price"},
    {"AnalyticsEndpointNotWeb", "project.json", [](json& p) { p["analyticsEndpoint"] = "file:///tmp/calls"; },
     "project.json:/analyticsEndpoint: expected an http:// or https:// address"},
    {"TutorialForAMissingLevel", "assets/tutorials/TutorialManager.json",
     [](json& a) { a["fields"]["tutorialData"][1]["level"] = 12; },
     "assets/tutorials/TutorialManager.json:/fields/tutorialData/1/level: the tutorial 'carry' is for level "
     "index 12, but "
     "the levels are 0 to 11"},
    {"TutorialPanelWithoutContent", "scenes/Game.json",
     [](json& s) {
         for (json& o : s["objects"]) {
             if (o["name"] != "Canvas") continue;
             for (json& child : o["children"]) {
                 // The key stays, with a null as its value, unlike the rows that erase a field; a
                 // null counts as not set too. The expected text starts at /components/1, so the
                 // panel's place among the canvas's children may change.
                 if (child["name"] == "TutorialMove") child["components"][1]["fields"]["content"] = nullptr;
             }
         }
     },
     "/components/1/fields/content: 'content' must be set"},
    {"RaiserTagNotInTheProject", "scenes/Level1.json",
     [](json& s) {
         // The trigger component is second, after the collider, hence /components/1 in the
         // expected text. The index of the appended object is left out, so the level may gain or
         // lose objects without breaking this row.
         s["objects"].push_back(
             {{"name", "Gate"},
              {"components",
               {{{"type", "Engine.BoxCollider"}, {"fields", {{"IsTrigger", true}}}},
                {{"type", "VornFramework.TriggerEnter"}, {"fields", {{"tag", "Ghost"}}}}}}});
     },
     "/components/1/fields/tag: the tag 'Ghost' is not one of the project's tags"},
    {"RunnerWithoutDominoPool", "scenes/Runner.json",
     [](json& s) {
         // The new name still begins with "Domino", so a check that compared only the beginning
         // would accept it. The pool has to carry the exact name.
         Component(s, "Pools", "GameAssets.Scripts.PoolManager")["fields"]["pools"][0]["Name"] = "Dominoes";
     },
     "scenes/Runner.json:/objects/3/components/0: the scene 'Runner' holds a stack runner but no pool "
     "\"Domino\""},
    {"RunnerWithoutHaptics", "scenes/Runner.json",
     [](json& s) { Root(s, "Managers")["components"].erase(1); },
     "scenes/Runner.json:/objects/3/components/0: the scene 'Runner' holds a stack runner but no "
     "HapticManager"},
    {"RunnerWithoutModel", "scenes/Runner.json",
     [](json& s) {
         Component(s, "Runner", "GameAssets.Scripts.StackController")["fields"].erase("playerModel");
     },
     "scenes/Runner.json:/objects/3/components/0/fields/playerModel: 'playerModel' must be set"},
    {"RunnerGateWithoutItsCollider", "scenes/Runner.json",
     [](json& s) {
         // The collider is the piece's first component. Once it is gone the next one moves down to
         // index 0, which is why the expected path ends in components/0.
         json& components = Child(Root(s, "Course"), "Gate1")["components"];
         components.erase(components.begin());
     },
     "scenes/Runner.json:/objects/4/children/0/components/0: a runner's course piece needs a collider on its "
     "object"},
    {"SceneSwitchToAMissingScene", "scenes/Runner.json",
     [](json& s) {
         for (json& o : s["objects"]) {
             // The indexes here are those of the expected path: child 2 of the canvas, component
             // 3. "Menu" is a well-formed name, but no scene of the build has it.
             if (o["name"] == "Canvas") o["children"][2]["components"][3]["fields"]["sceneName"] = "Menu";
         }
     },
     "scenes/Runner.json:/objects/5/children/2/components/3/fields/sceneName: 'Menu' is not a scene of the "
     "build"},
    // A level as it must be to be played to its end.
    {"LevelWithoutFinish", "scenes/Level1.json", [](json& s) { Erase(s["objects"], "Finish"); },
     "scenes/Level1.json:/objects: a level needs exactly one \"Finish\" trigger (an object tagged \"Finish\" "
     "with a trigger "
     "collider), found 0"},
    {"FinishThatIsNoTrigger", "scenes/Level1.json",
     [](json& s) { Component(s, "Finish", "Engine.BoxCollider")["fields"]["IsTrigger"] = false; },
     "scenes/Level1.json:/objects: a level needs exactly one \"Finish\" trigger"},
    {"SecondPlayerInALevel", "scenes/Level1.json",
     [](json& s) {
         // The game scene already holds a player, the one PlayerStartOffTheFloor moves. The count
         // spans the level and the game scene together, so one more in the level makes 2.
         s["objects"].push_back({{"template", "templates/characters/Player"}, {"name", "Player"}});
     },
     "scenes/Level1.json:/objects: a level needs exactly one object tagged \"Player\" (in the level or the "
     "game scene), found 2"},
    {"FinishWithoutMidPoint", "scenes/Level1.json",
     [](json& s) {
         Component(s, "LevelGameplay", "GameAssets.Scripts.FinishGameplay")["fields"].erase("midPoint");
     },
     "scenes/Level1.json:/objects/9/components/0/fields/midPoint: the finish needs its midPoint"},
    {"NoFinishThrowable", "templates/finish/FinishArea.json",
     [](json& t) { Child(t["object"], "FinishThrowable")["tag"] = "Untagged"; },
     "scenes/Level1.json:/objects: a level needs exactly one object tagged \"FinishThrowable\", found 0"},
    {"FinishThrowsAnotherObject", "scenes/Level1.json",
     [](json& s) {
         // The spare ball gets a body and a sphere collider but no tag. The finish can then refer
         // to an existing object while the object tagged "FinishThrowable" is still the one in the
         // finish area, so the two disagree.
         s["objects"].push_back({{"name", "SpareBall"},
                                 {"components",
                                  {{{"type", "Engine.RigidBody"}, {"fields", {{"IsKinematic", true}}}},
                                   {{"type", "Engine.SphereCollider"}, {"fields", {{"Radius", 0.7}}}}}}});
         // Only the "object" part of the reference is replaced; the rest of it stays as shipped.
         Component(s, "LevelGameplay",
                   "GameAssets.Scripts.FinishGameplay")["fields"]["throwingObject"]["object"] = "SpareBall";
     },
     "/fields/throwingObject: the finish throws 'SpareBall', but the object tagged \"FinishThrowable\" is "
     "'FinishArea/FinishThrowable'"},
    {"NoFinishEnemy", "templates/finish/FinishArea.json",
     [](json& t) { Child(t["object"], "FinishEnemies")["children"] = json::array(); },
     "scenes/Level1.json:/objects: a level needs at least one finish enemy"},
    {"EnemyOffThePlatforms", "scenes/Level1.json",
     [](json& s) {
         // The level ships with ten objects, so the appended enemy has index 10, as the expected
         // text says. It is a root object, not a child of a platform.
         s["objects"].push_back(
             {{"template", "templates/characters/Enemy"}, {"name", "Stray"}, {"position", {3, 0, 10}}});
     },
     "scenes/Level1.json:/objects/10: the enemy 'Stray' stands under no platform"},
    {"FinishBehindAWall", "scenes/Level1.json",
     [](json& s) { s["objects"].push_back(WallWithOpening(40, 0)); },
     "scenes/Level1.json:/objects/5: the \"Finish\" trigger 'Finish' cannot be reached from the player's "
     "start with every "
     "bridge down: the way ends at"},
    {"PlayerStartOffTheFloor", "scenes/Game.json",
     [](json& s) { Root(s, "Player")["position"] = {100, 0, 0}; },
     "scenes/Level1.json:/objects: the player's start (100.0, 0.0, 0.0) is off the level's navigation mesh"},
    {"FinishOffTheMesh", "scenes/Level1.json", [](json& s) { Root(s, "Finish")["position"] = {0, 1.5, 200}; },
     "scenes/Level1.json:/objects/5: the \"Finish\" trigger 'Finish' is off the navigation mesh"},
    {"FinishRaisedOverTheFloor", "scenes/Level1.json",
     [](json& s) { Root(s, "Finish")["position"] = {0, 8, 44}; },
     "the \"Finish\" trigger 'Finish' is off the navigation mesh"},
    {"CrateAboveWhatTheKillsReach", "scenes/Level1.json", [](json& s) { SetThrowableLevel(s, "Crate4", 4); },
     "scenes/Level1.json:/objects/1/children/5: 'Throwables/Crate4' is level 4, but the 3 kills the level "
     "offers raise the "
     "carry level only to 3, so it can never be lifted"},
    {"CrateAboveWhatSevenKillsReach", "scenes/Level7.json",
     [](json& s) { SetThrowableLevel(s, "Crate4", 6); },
     "'Throwables/Crate4' is level 6, but the 7 kills the level offers raise the carry level only to 5"},
    {"NothingToArmWithOutOfTheFirstEnemysReach", "scenes/Level2.json",
     [](json& s) {
         // Both crates are moved to z = 5, so neither meets the printed rule any longer: nearer
         // the start than the first platform's enemies and yet 10 or more from them.
         for (const char* crate : {"Crate1", "Crate2"})
             Child(Root(s, "Throwables"), crate)["position"] = {0, 0.5, 5};
     },
     "scenes/Level2.json:/objects/2/children/0: nothing of carry level 1 or below (what the 0 kills before "
     "it give) lies "
     "nearer the start than the enemies of 'Platforms/Platform1' and 10 or more from them"},
    {"EverythingLiftableBehindAGate", "scenes/Level1.json", [](json& s) { AddGate(s, 3, {0, 0, 0}); },
     "scenes/Level1.json:/objects: nothing liftable at the start carry level 1 can be walked to from the "
     "player's start while "
     "the bridges are up, so the first kill cannot be made"},
    {"SmallerKillRewards", "resources/GameConfig.json", [](json& a) { a["fields"]["XPAmount"] = 25; },
     "scenes/Level1.json:/objects/1/children/5: 'Throwables/Crate4' is level 3, but the 3 kills the level "
     "offers raise the "
     "carry level only to 2"},
    {"NothingLiftableForTheFirstKill", "scenes/Level1.json",
     [](json& s) {
         // Emptying the throwables is not enough, because the two persons can be lifted as well.
         // All of them must go before the level has nothing for the first kill.
         Root(s, "Throwables")["children"] = json::array();
         Erase(s["objects"], "Person1");
         Erase(s["objects"], "Person2");
     },
     "scenes/Level1.json:/objects: nothing in the level can be lifted at the start carry level 1, so no "
     "enemy can be killed"},
    {"AShippedBridgeItsTweenLeavesRaised", "scenes/Level1.json",
     [](json& s) {
         // The bridge lies two levels below the root object, and its tween is picked out by type.
         // Only To changes, so the tween is still present and valid in form, but the bridge ends
         // raised and the way to the finish is cut.
         json& bridge = Child(Child(Root(s, "Platforms"), "Platform2"), "Bridge");
         for (json& component : bridge["components"]) {
             if (component["type"] == "Engine.TweenAnimation") component["fields"]["To"] = RaisedBridge;
         }
     },
     "scenes/Level1.json:/objects/5: the \"Finish\" trigger 'Finish' cannot be reached from the player's "
     "start with every "
     "bridge down: the way ends at ("},
    // Sizes and places beyond the world's limits would stall the navigation bake or its searches.
    {"CrateColliderOfAbsurdSize", "templates/throwables/Crate.json",
     [](json& t) { t["object"]["components"][1]["fields"]["Size"] = {1e11, 1, 1}; },
     "templates/throwables/Crate.json:/object/components/1/fields/Size: Size x must lie within 0 to 1000, "
     "not 1e+11"},
    {"BarrelOfNegativeRadius", "templates/throwables/Barrel.json",
     [](json& t) { t["object"]["components"][1]["fields"]["Radius"] = -1e6; },
     "templates/throwables/Barrel.json:/object/components/1/fields/Radius: Radius must lie within 0 to 1000, "
     "not -1e+06"},
    {"LevelObjectFarAway", "scenes/Level1.json",
     [](json& s) { Root(s, "Finish")["position"] = {0, 0, 9.2e18}; },
     "scenes/Level1.json:/objects/5/position: position z must lie within -5000 to 5000, not 9.2e+18"},
    {"ClipOutsideTheContent", "assets/audio/Pop.json",
     [](json& a) { a["fields"]["File"] = "../../../etc/passwd"; },
     "assets/audio/Pop.json:/fields/File: '../../../etc/passwd' is not a path inside the content folder"},
    {"ClipMissing", "assets/audio/Pop.json", [](json& a) { a["fields"]["File"] = "audio/gone.wav"; },
     "assets/audio/Pop.json:/fields/File: the clip's file 'audio/gone.wav' does not exist"},
    // References a component or asset cannot work without, which play would meet as errors.
    {"CurrencyWithoutItsChannels", "assets/economy/Currency.json",
     [](json& a) { a["fields"] = json::object(); },
     "assets/economy/Currency.json:/fields/onCurrencyChanged: 'onCurrencyChanged' must be set"},
    {"ThrowableWithoutItsCanvas", "templates/throwables/Crate.json",
     [](json& t) { t["object"]["components"][2]["fields"].erase("canvas"); },
     "templates/throwables/Crate.json:/object/components/2/fields/canvas: 'canvas' must be set: the "
     "GameAssets.Scripts.ThrowableObject cannot work without it"},
    {"FloatingTextWithoutComponents", "templates/ui/FloatingText.json",
     [](json& t) { t["object"]["components"] = json::array(); },
     "templates/ui/FloatingText.json:/object: a floating text's root needs an Engine.UiRect and an "
     "Engine.RichLabel"},
    {"UnknownField", "scenes/Game.json",
     [](json& s) { Component(s, "Main Camera", "Engine.Camera")["fields"]["Zoom"] = 2; },
     "scenes/Game.json:/objects/0/components/0/fields/Zoom: unknown field"},
};

// Holds no state of its own: gtest makes one instance for each row, and the test body sets up its
// sandbox and its copy of the content itself.
class BrokenContent : public ::testing::TestWithParam<Breakage> {};

}  // namespace

// Written apart from the table because it adds a file, while a row can only edit the JSON of an
// existing one. The copy differs from the original in its file name alone, so it is the number of
// assets of that type in the folder that is wrong, not their contents.
TEST(Validate, ASecondTuningAssetIsRejected) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    fs::copy_file(content / "resources/GameConfig.json", content / "resources/GameConfig2.json");
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("exactly one GameAssets.Scripts.GameConfig in the resources folder, found 2"),
              std::string::npos)
        << run.output;
}

// Something by the template's name still exists here, so a check that only asked whether the path
// exists would be satisfied. The validator must report it like a template that is absent, at the
// pool that refers to it.
TEST(Validate, ADirectoryInPlaceOfAPooledTemplateIsRejected) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    // The file has to go first, since create_directory cannot make a directory where a file of
    // that name stands.
    fs::remove(content / "templates/effects/Hit.json");
    fs::create_directory(content / "templates/effects/Hit.json");
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("scenes/Game.json:/objects/2/components/0/fields/pools/0/Template: no template "
                              "'templates/effects/Hit'"),
              std::string::npos)
        << run.output;
}

namespace {

// A copy of the shipped content whose Level1 a test edits and then validates.
struct EditedLevel {
    // Members are initialised in the order they are declared: content is built from sandbox and
    // file from content, so these three must keep their order. The sandbox lives as long as the
    // struct, and so does the copy across several validations.
    E2E::Sandbox sandbox;
    fs::path content = sandbox.Dir() / "content";
    fs::path file = content / "scenes/Level1.json";
    json level;

    // The copy comes before the read because `file` points into the copy. From then on `level` is
    // the working document, and the file on disk lags behind it until Validate writes it.
    EditedLevel() {
        fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
        level = E2E::ReadJson(file);
    }
    // Writes the level as it stands at each call, so a test can validate, edit further and
    // validate again on the same copy.
    E2E::Run Validate() {
        Write(file, level);
        return sandbox.Overhead({"validate", "--content", content.string()}, false);
    }
};

}  // namespace

// Validates one gate twice, with nothing changed but the rotation its tween ends at. Exit code 0
// for the lowered bridge shows that the wall alone does not cut the way; 3 for the raised one then
// has to come from the bridge.
TEST(Validate, ABridgeThatClosesTheOnlyOpeningIsCheckedWhereItsAnimationLeavesIt) {
    EditedLevel edited;
    // Beyond the first crates, before the first platform.
    AddGate(edited.level, 8.5f, {0, 0, 0});
    const E2E::Run lowered = edited.Validate();
    EXPECT_EQ(lowered.exitCode, 0) << "the lowered bridge leads through the opening: " << lowered.output;

    // back() is the gate, which AddGate adds last; its only child is the bridge, whose component 2
    // is the tween, after the collider and the surface. Adding another object to the level before
    // this line would make the path point elsewhere.
    edited.level["objects"].back()["children"][0]["components"][2]["fields"]["To"] = RaisedBridge;
    const E2E::Run raised = edited.Validate();
    EXPECT_EQ(raised.exitCode, 3);
    // The text stops at the opening bracket, leaving out the coordinates where the way ends. The
    // finish is still object 5 because the wall and the gate were added behind it.
    EXPECT_NE(raised.output.find(
                  "scenes/Level1.json:/objects/5: the \"Finish\" trigger 'Finish' cannot be reached from the "
                  "player's start with every bridge down: the way ends at ("),
              std::string::npos)
        << "a bridge its animation leaves standing closes the way: " << raised.output;
}

// Touching the trigger's near part must count as reaching the finish, even though its middle
// cannot be walked to.
TEST(Validate, AFinishTheWayTouchesBeforeAWallInsideItIsReached) {
    EditedLevel edited;
    // The trigger is 1 deep around its line; the floor beyond the wall lies nearer its middle.
    const float line = Root(edited.level, "Finish")["position"][2].get<float>();
    // With the line at 44, for example, the wall is centred at 43.9 and fills 43.7 to 44.1, while
    // the trigger spans 43.5 to 44.5. That leaves 0.2 of the trigger in front of the wall. The
    // middle is 0.1 from the wall's far face but 0.3 from its near one, so a search for the floor
    // nearest the middle would land on the far side. The opening of 0 rules out a way through.
    edited.level["objects"].push_back(WallWithOpening(line - 0.1f, 0));
    const E2E::Run run = edited.Validate();
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(Validate, ANulByteInAContentFileIsAProblem) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    // The length is passed because a plain literal would end at its leading NUL and append
    // nothing. Append mode keeps the valid JSON in front, so a reader that stopped at the NUL
    // would see a complete document and miss the rest.
    std::ofstream(content / "scenes/Level1.json", std::ios::app) << std::string("\0{{{", 4);
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("scenes/Level1.json:/: is not valid JSON: holds a NUL byte"), std::string::npos)
        << run.output;
}

// The base the rejections rest on: a copy that gives 3 after one edit says something about that
// edit only while the unedited content gives 0.
TEST(Validate, TheShippedContentIsValid) {
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead({"validate"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Takes one row through copy, parse, edit, write and validate. If a lookup helper throws inside
// the edit, the test fails there, before the executable runs. Both the exit code and the text are
// checked, since the code alone would not show which rule was broken.
TEST_P(BrokenContent, IsRejectedAtTheFileAndPath) {
    const Breakage& breakage = GetParam();
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    json document = E2E::ReadJson(content / breakage.file);
    breakage.edit(document);
    Write(content / breakage.file, document);
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    // A substring search, so the output may hold further problems that follow from the same edit,
    // as can happen when a template used in several places is changed.
    EXPECT_NE(run.output.find(breakage.expected), std::string::npos) << run.output;
}

// Names each test after its row, giving for example
// Rules/BrokenContent.IsRejectedAtTheFileAndPath/MissingEventType. gtest requires these names to
// be unique and made of letters, digits and underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenContent, ::testing::ValuesIn(breakages),
                         [](const auto& info) { return std::string(info.param.name); });
