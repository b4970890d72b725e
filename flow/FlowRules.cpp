/*
 * Checks the authored content that the level flow depends on, and reports each fault with the
 * asset or file and the path of the field to correct. Each rule is a separate function that reads
 * the review's settings, scenes and assets and changes none of them. A rule goes on after a
 * problem where it can, so one run lists as many faults as possible. Where one rule skips a
 * missing reference, another often reports it, so they are meant to run together; FlowContentRules
 * hands them out as one list.
 */
#include "flow/FlowRules.h"

#include <algorithm>
#include <set>
#include <string>

#include "flow/level/EnvironmentRoot.h"
#include "flow/level/LevelExtensions.h"
#include "flow/level/LevelLoader.h"
#include "flow/level/LevelManager.h"
#include "flow/level/LevelSystem.h"
#include "flow/level/Zoning.h"
#include "flow/state/EventManager.h"

namespace GameAssets::Scripts {

namespace {

constexpr const char* GameScene = "Game";

// Counts the entries of each event type, then checks the channels the entries name. Without a sole
// event manager in the game scene there is nothing to count, and the rule ends.
void RegistryRule(Engine::ContentReview& review) {
    const EventManager* found = review.SoleRunning<EventManager>(GameScene);
    if (!found) return;
    const EventManager& manager = *found;
    int counts[GameEventTypeCount] = {};
    for (const GameEvents& entry : manager.events) {
        // As an unsigned index a negative type would become a huge number, so the one comparison
        // below keeps both ends out of the array. Such an entry is left uncounted.
        const auto index = static_cast<size_t>(entry.eventType);
        if (index < GameEventTypeCount) ++counts[index];
    }
    for (int i = 0; i < GameEventTypeCount; ++i) {
        const std::string type(ToString(static_cast<GameEventType>(i)));
        if (counts[i] != 1) {
            review.Problem(manager, "/fields/events",
                           type + " is registered " + std::to_string(counts[i]) +
                               " times; every game-event type needs exactly one entry");
        }
    }
    for (size_t i = 0; i < manager.events.size(); ++i) {
        if (!manager.events[i].gameEvent) {
            review.Problem(manager, "/fields/events/" + std::to_string(i) + "/gameEvent",
                           "the entry has no channel");
        }
    }
    // Compares the identity of the channels, not their names: two different channel assets would
    // leave listeners waiting on one while the loader raises the other. If both are unset they
    // count as equal here; the loop above reports the entry and LevelLoadingRule reports the
    // loader.
    for (LevelLoader* loader : review.Assets().AllOfType<LevelLoader>()) {
        for (const GameEvents& entry : manager.events) {
            if (entry.eventType == GameEventType::LevelLoaded &&
                entry.gameEvent.Get() != loader->onNextLevelLoaded.Get()) {
                review.Problem(manager, "/fields/events",
                               "the LevelLoaded entry must name the level loader's channel (" +
                                   (loader->onNextLevelLoaded ? loader->onNextLevelLoaded->Path()
                                                              : std::string("unset")) +
                                   ")");
            }
        }
    }
}

void BuildListRule(Engine::ContentReview& review) {
    const auto& scenes = review.Settings().BuildScenes;
    // With the game scene at position 0, level n stands at position n, which the loop over the
    // levels below relies on.
    if (scenes.empty() || scenes.front() != GameScene) {
        review.Problem("project.json", "/buildScenes/0", "the game scene \"Game\" comes first in the build");
    }
    for (VornFramework::LevelSystem* system : review.Assets().AllOfType<VornFramework::LevelSystem>()) {
        if (system->levels.empty())
            review.Problem(*system, "/fields/levels", "the level system needs at least one chapter");
        for (size_t chapter = 0; chapter < system->levels.size(); ++chapter) {
            if (system->levels[chapter].levels.empty()) {
                review.Problem(*system, "/fields/levels/" + std::to_string(chapter) + "/levels",
                               "a chapter needs at least one level");
            }
        }
        const int total = system->TotalLevelCount();
        // Levels are numbered from 1 straight through the system, not from 1 in each chapter.
        for (int number = 1; number <= total; ++number) {
            const std::string expected = LevelExtensions::LevelSceneName(number);
            // The size is tested first so that a short list is never read past its end: four
            // scenes fill positions 0 to 3, so level 4 is reported without looking at scenes[4].
            if (static_cast<int>(scenes.size()) <= number ||
                scenes[static_cast<size_t>(number)] != expected) {
                review.Problem("project.json", "/buildScenes/" + std::to_string(number),
                               "level " + std::to_string(number) + " needs the scene \"" + expected +
                                   "\" at build position " + std::to_string(number));
            }
        }
    }
}

void ZoningRule(Engine::ContentReview& review) {
    for (Zoning* zoning : review.Assets().AllOfType<Zoning>()) {
        // The skybox list sets the number of zones and the other palettes are measured against it.
        // With four skybox colours, three fog colours are a problem and five are not. With no
        // zones at all, only the skybox list is reported, since no palette can be shorter than 0.
        const size_t zones = zoning->skyboxColors.size();
        if (zones == 0)
            review.Problem(*zoning, "/fields/skyboxColors", "the palette needs at least one zone");
        const std::pair<const char*, const std::vector<glm::vec4>*> palettes[] = {
            {"fogColors", &zoning->fogColors},
            {"water01Colors", &zoning->water01Colors},
            {"water02Colors", &zoning->water02Colors}};
        for (const auto& [name, palette] : palettes) {
            if (palette->size() < zones) {
                review.Problem(*zoning, std::string("/fields/") + name,
                               std::string(name) + " has " + std::to_string(palette->size()) +
                                   " colours for " + std::to_string(zones) + " zones");
            }
        }
        if (!zoning->gameLevelSystem)
            review.Problem(*zoning, "/fields/gameLevelSystem", "the zoning needs its level system");
        if (zoning->levelIndexToChangeZone < 1) {
            review.Problem(*zoning, "/fields/levelIndexToChangeZone",
                           "the zone changes every 1 or more levels");
        }
    }
}

// What the level manager, the level loader and the levels they start dereference on the way.
void LevelLoadingRule(Engine::ContentReview& review) {
    // The manager is a component, so it is looked for in the game scene. Level systems and loaders
    // are assets and are all checked, whether or not the manager refers to them.
    if (const LevelManager* manager = review.SoleRunning<LevelManager>(GameScene)) {
        if (!manager->levelLoader)
            review.Problem(*manager, "/fields/levelLoader", "the level manager needs its level loader");
        if (!manager->levelSystem)
            review.Problem(*manager, "/fields/levelSystem", "the level manager needs its level system");
    }
    for (const VornFramework::LevelSystem* system : review.Assets().AllOfType<VornFramework::LevelSystem>()) {
        // Each name serves as both the field's path and the wording of the message, so it has to
        // match the field exactly.
        const std::pair<const char*, bool> channels[] = {
            {"onLevelPassed", static_cast<bool>(system->onLevelPassed)},
            {"onChapterPassed", static_cast<bool>(system->onChapterPassed)},
            {"onLevelsReset", static_cast<bool>(system->onLevelsReset)},
            {"onChapterReset", static_cast<bool>(system->onChapterReset)}};
        for (const auto& [name, set] : channels) {
            if (!set)
                review.Problem(*system, std::string("/fields/") + name,
                               std::string("the level system needs its ") + name + " channel");
        }
    }
    for (const LevelLoader* loader : review.Assets().AllOfType<LevelLoader>()) {
        if (!loader->levelSystem)
            review.Problem(*loader, "/fields/levelSystem", "the level loader needs its level system");
        if (!loader->zoning)
            review.Problem(*loader, "/fields/zoning", "the level loader needs its zoning (the colour zones)");
        if (!loader->onNextLevelLoaded) {
            review.Problem(*loader, "/fields/onNextLevelLoaded",
                           "the level loader needs the channel it raises when a level is ready");
        }
        // The missing level system was reported above, and without it there are no chapters to
        // walk.
        if (!loader->levelSystem) continue;
        const auto& chapters = loader->levelSystem->levels;
        for (size_t chapter = 0; chapter < chapters.size(); ++chapter) {
            for (size_t index = 0; index < chapters[chapter].levels.size(); ++index) {
                const VornFramework::Level* level = chapters[chapter].levels[index].Get();
                // Both numbers count from 0: "/fields/levels/0/levels/2" is the third level of the
                // first chapter. The problem is filed against the level system, which holds the
                // entry, not against the loader.
                const std::string where =
                    "/fields/levels/" + std::to_string(chapter) + "/levels/" + std::to_string(index);
                if (!level) {
                    review.Problem(*loader->levelSystem, where, "the entry names no level");
                } else if (!dynamic_cast<const GameLevel*>(level)) {
                    review.Problem(*loader->levelSystem, where,
                                   "'" + level->Path() + "' is a " + std::string(level->TypeName()) +
                                       ", not a " + std::string(GameLevel::StaticTypeName));
                }
            }
        }
    }
}

// The level loader hands each level to the EnvironmentRoot among its scene's roots.
void EnvironmentRootRule(Engine::ContentReview& review) {
    const auto& build = review.Settings().BuildScenes;
    std::set<std::string> checked;
    for (const VornFramework::LevelSystem* system : review.Assets().AllOfType<VornFramework::LevelSystem>()) {
        for (int number = 1; number <= system->TotalLevelCount(); ++number) {
            const std::string name = LevelExtensions::LevelSceneName(number);
            // A scene absent from the build is left to BuildListRule, which reports it by
            // position. The insert fails for a name seen before, so a scene that two level systems
            // share is examined once.
            if (std::find(build.begin(), build.end(), name) == build.end() || !checked.insert(name).second)
                continue;
            const Engine::Scene* scene = review.BuiltScene(name);
            if (!scene) continue;
            const auto& roots = scene->RootObjects();
            // Looks at the root objects alone; an EnvironmentRoot deeper in the hierarchy does not
            // count, because the loader would not find it there.
            if (std::none_of(roots.begin(), roots.end(), [](const Engine::SceneObject* root) {
                    return root->GetComponent<EnvironmentRoot>();
                })) {
                review.Problem("scenes/" + name + ".json", "/objects",
                               "a level scene needs a root object with a " +
                                   std::string(EnvironmentRoot::StaticTypeName));
            }
        }
    }
}

}  // namespace

// The rules are local to this source, so this list is their only way out: a new rule has no effect
// until it is added here.
std::vector<Engine::ContentRule> FlowContentRules() {
    return {RegistryRule, BuildListRule, ZoningRule, LevelLoadingRule, EnvironmentRootRule};
}

}  // namespace GameAssets::Scripts
