#include "flow/FlowRules.h"

#include <string>

#include "flow/level/LevelExtensions.h"
#include "flow/level/LevelLoader.h"
#include "flow/level/LevelSystem.h"
#include "flow/level/Zoning.h"
#include "flow/state/EventManager.h"

namespace GameAssets::Scripts {

namespace {

constexpr const char* GameScene = "Game";

void RegistryRule(Engine::ContentReview& review) {
    Engine::Scene* game = review.BuiltScene(GameScene);
    if (!game) return;
    std::vector<EventManager*> managers;
    for (Engine::SceneObject* object : game->AllObjects()) {
        for (EventManager* manager : object->GetComponents<EventManager>()) managers.push_back(manager);
    }
    if (managers.size() != 1) {
        review.Problem("scenes/Game.json", "", "the game scene needs exactly one EventManager, found " +
                                                   std::to_string(managers.size()));
        return;
    }
    const EventManager& manager = *managers.front();
    int counts[GameEventTypeCount] = {};
    for (const GameEvents& entry : manager.events) {
        const auto index = static_cast<size_t>(entry.eventType);
        if (index < GameEventTypeCount) ++counts[index];
    }
    for (int i = 0; i < GameEventTypeCount; ++i) {
        const std::string type(ToString(static_cast<GameEventType>(i)));
        if (counts[i] != 1) {
            review.Problem(manager, "/fields/events", type + " is registered " + std::to_string(counts[i]) +
                                                          " times; every game-event type needs exactly one entry");
        }
    }
    for (size_t i = 0; i < manager.events.size(); ++i) {
        if (!manager.events[i].gameEvent) {
            review.Problem(manager, "/fields/events/" + std::to_string(i) + "/gameEvent", "the entry has no channel");
        }
    }
    for (LevelLoader* loader : review.Assets().AllOfType<LevelLoader>()) {
        for (const GameEvents& entry : manager.events) {
            if (entry.eventType == GameEventType::LevelLoaded && entry.gameEvent.Get() != loader->onNextLevelLoaded.Get()) {
                review.Problem(manager, "/fields/events",
                               "the LevelLoaded entry must name the level loader's channel (" +
                                   (loader->onNextLevelLoaded ? loader->onNextLevelLoaded->Path() : std::string("unset")) + ")");
            }
        }
    }
}

void BuildListRule(Engine::ContentReview& review) {
    const auto& scenes = review.Settings().BuildScenes;
    if (scenes.empty() || scenes.front() != GameScene) {
        review.Problem("project.json", "/buildScenes/0", "the game scene \"Game\" comes first in the build");
    }
    for (VornFramework::LevelSystem* system : review.Assets().AllOfType<VornFramework::LevelSystem>()) {
        for (size_t chapter = 0; chapter < system->levels.size(); ++chapter) {
            if (system->levels[chapter].levels.empty()) {
                review.Problem(*system, "/fields/levels/" + std::to_string(chapter) + "/levels", "a chapter needs at least one level");
            }
        }
        const int total = system->TotalLevelCount();
        for (int number = 1; number <= total; ++number) {
            const std::string expected = LevelExtensions::LevelSceneName(number);
            if (static_cast<int>(scenes.size()) <= number || scenes[static_cast<size_t>(number)] != expected) {
                review.Problem("project.json", "/buildScenes/" + std::to_string(number),
                               "level " + std::to_string(number) + " needs the scene \"" + expected + "\" at build position " +
                                   std::to_string(number));
            }
        }
    }
}

void ZoningRule(Engine::ContentReview& review) {
    for (Zoning* zoning : review.Assets().AllOfType<Zoning>()) {
        const size_t zones = zoning->skyboxColors.size();
        if (zones == 0) review.Problem(*zoning, "/fields/skyboxColors", "the palette needs at least one zone");
        const std::pair<const char*, const std::vector<glm::vec4>*> palettes[] = {
            {"fogColors", &zoning->fogColors}, {"water01Colors", &zoning->water01Colors}, {"water02Colors", &zoning->water02Colors}};
        for (const auto& [name, palette] : palettes) {
            if (palette->size() < zones) {
                review.Problem(*zoning, std::string("/fields/") + name,
                               std::string(name) + " has " + std::to_string(palette->size()) + " colours for " +
                                   std::to_string(zones) + " zones");
            }
        }
        if (zoning->levelIndexToChangeZone < 1) {
            review.Problem(*zoning, "/fields/levelIndexToChangeZone", "the zone changes every 1 or more levels");
        }
    }
}

}  // namespace

std::vector<Engine::ContentRule> FlowContentRules() { return {RegistryRule, BuildListRule, ZoningRule}; }

}  // namespace GameAssets::Scripts
