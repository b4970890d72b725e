#pragma once
// A level as designers list it in the level system's chapters.
//
// Every level carries the name of a scene, but the game builds level scene names from the global
// level number instead (see LevelExtensions), so nothing in the game reads it.

#include <string>

#include "platform/core/Asset.h"

namespace VornFramework {

class Level : public Engine::Asset {
public:
    OVERHEAD_TYPE("VornFramework.Level")

    virtual const std::string& SceneNameToLoad() const { return sceneNameToLoad; }

    std::string sceneNameToLoad;
};

}  // namespace VornFramework

namespace GameAssets::Scripts {

// The kind of level the game's chapters hold; the level loader refuses any other.
class GameLevel final : public VornFramework::Level {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.GameLevel")
};

}  // namespace GameAssets::Scripts
