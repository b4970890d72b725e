/*
 * Registers the level flow's assets, components and records, tying each listed name to a member or
 * method. The names are plain strings, so renaming a C++ member does not rename its entry, and a
 * new field or operation has to be added here by hand to be registered.
 */
#include "flow/level/LevelTypes.h"

#include "flow/level/LevelManager.h"

namespace GameAssets::Scripts {

void RegisterLevelTypes(Engine::TypeRegistry& registry) {
    using VornFramework::Level;
    using VornFramework::LevelSystem;
    using VornFramework::SubLevel;

    registry.Asset<Level>().Field("sceneNameToLoad", &Level::sceneNameToLoad);
    registry.Asset<GameLevel>().Inherits<Level>();
    // SubLevel is a plain struct without OVERHEAD_TYPE, so its type name is given here.
    registry.Record<SubLevel>("VornFramework.SubLevel").Field("levels", &SubLevel::levels);
    // The three current indices are private and reachable here through the friend declaration.
    // OnEnable replaces them from the preferences, but first clamps the saved level against the
    // chapter index held in the field.
    registry.Asset<LevelSystem>()
        .Field("levels", &LevelSystem::levels)
        .Field("onLevelsReset", &LevelSystem::onLevelsReset)
        .Field("onChapterReset", &LevelSystem::onChapterReset)
        .Field("onLevelPassed", &LevelSystem::onLevelPassed)
        .Field("onChapterPassed", &LevelSystem::onChapterPassed)
        .Field("restartChapterIndex", &LevelSystem::restartChapterIndex)
        .Field("restartLevelIndex", &LevelSystem::restartLevelIndex)
        .Field("currentLevelIndexInChapter", &LevelSystem::currentLevelIndexInChapter)
        .Field("currentChapterIndex", &LevelSystem::currentChapterIndex)
        .Field("virtualLevelIndexForUI", &LevelSystem::virtualLevelIndexForUI)
        .Operation("ProceedToNextLevel", &LevelSystem::ProceedToNextLevel)
        .Operation("ProceedToPreviousLevel", &LevelSystem::ProceedToPreviousLevel)
        .Operation("ResetLevel", &LevelSystem::ResetLevel)
        .Operation("ResetChapter", &LevelSystem::ResetChapter);
    registry.Asset<GameLevelSystem>().Inherits<LevelSystem>();

    registry.Component<EnvironmentRoot>();
    // The loaded elements, the current level and the reload's start channel are run-time state and
    // are not registered.
    registry.Asset<LevelLoader>()
        .Field("levelSystem", &LevelLoader::levelSystem)
        .Field("onNextLevelLoaded", &LevelLoader::onNextLevelLoaded)
        .Field("zoning", &LevelLoader::zoning)
        .Operation("LoadFirstLevel", &LevelLoader::LoadFirstLevel)
        .Operation("LoadNextLevel", &LevelLoader::LoadNextLevel)
        .Operation("RestartLevel", &LevelLoader::RestartLevel)
        .Operation("LoadPreviousLevel", &LevelLoader::LoadPreviousLevel);
    // The manager and the loader each hold their own levelSystem reference; both must name the
    // same asset for the number shown to follow the level loaded.
    registry.Component<LevelManager>()
        .Field("levelLoader", &LevelManager::levelLoader)
        .Field("levelSystem", &LevelManager::levelSystem)
        .Operation("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Operation("RestartLevel", &LevelManager::RestartLevel);

    registry.Asset<Zoning>()
        .Field("gameLevelSystem", &Zoning::gameLevelSystem)
        .Field("skyboxColors", &Zoning::skyboxColors)
        .Field("water01Colors", &Zoning::water01Colors)
        .Field("water02Colors", &Zoning::water02Colors)
        .Field("fogColors", &Zoning::fogColors)
        .Field("levelIndexToChangeZone", &Zoning::levelIndexToChangeZone)
        .Field("waterMat", &Zoning::waterMat)
        .Operation("ShowNextSkin", &Zoning::ShowNextSkin);
}

}  // namespace GameAssets::Scripts
