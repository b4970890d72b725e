/*
 * Runs the tutorials bound to the current level and keeps a shown mark for each tutorial name in
 * the preferences.
 */
#include "flow/tutorials/TutorialManager.h"

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

namespace {
Engine::Preferences& Prefs() { return Engine::Runtime::Current().Prefs(); }
}  // namespace

void TutorialData::Show() {
    const std::string key = TutorialName();
    if (Prefs().GetInt(key, 0) == 1) return;
    onTutorialShowed.Invoke();
    // Stored after the response returns, so a response that throws leaves the tutorial unmarked
    // and a later Show runs it again.
    Prefs().SetInt(key, 1);
}

void TutorialManager::Show() {
    const int32_t level = levelSystem->CurrentLevelIndex();
    for (TutorialData& tutorial : tutorialData) {
        if (tutorial.level == level) tutorial.Show();
    }
}

void TutorialManager::ResetTutorials() {
    for (const TutorialData& tutorial : tutorialData) Prefs().DeleteKey(tutorial.TutorialName());
}

}  // namespace GameAssets::Scripts
