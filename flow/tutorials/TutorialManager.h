#pragma once
// One-off hints bound to levels. Each tutorial is shown at most once per install: showing it
// runs its designer-wired response and stores 1 under "tutorial_" + its name in the preferences.
// Nothing in the code calls Show or ResetTutorials; designers wire them (Show typically to the
// level-loaded channel, so that it runs once the level is known and before play starts).

#include <string>
#include <vector>

#include "flow/level/LevelSystem.h"
#include "platform/core/Asset.h"
#include "platform/core/ResponseList.h"

namespace GameAssets::Scripts {

struct TutorialData {
    // The global level index (as LevelSystem::CurrentLevelIndex) the tutorial belongs to.
    int32_t level = 0;
    std::string tutorialName;
    Engine::ResponseList<> onTutorialShowed;

    int32_t Level() const { return level; }
    // The preference key, not the bare name.
    std::string TutorialName() const { return "tutorial_" + tutorialName; }
    // Runs the response and marks the tutorial shown, unless it was shown before. A tutorial
    // without a response is still marked.
    void Show();
};

class TutorialManager final : public Engine::Asset {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.TutorialManager")

    // Shows every tutorial of the current level, in array order.
    void Show();
    // Forgets that any of them was shown.
    void ResetTutorials();

    Engine::Ref<VornFramework::LevelSystem> levelSystem;
    std::vector<TutorialData> tutorialData;
};

}  // namespace GameAssets::Scripts
