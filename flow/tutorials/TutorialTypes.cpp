/*
 * Binds the tutorial records, manager and panel to the names content files use, and supplies two
 * rules that check how designers filled them in. One rule compares each tutorial's level with the
 * level count of its manager's level system; the other looks for unset references on panels in
 * built scenes. The rules only report problems and change nothing.
 */
#include "flow/tutorials/TutorialTypes.h"

#include <string>

#include "flow/tutorials/TutorialManager.h"
#include "flow/tutorials/TutorialPanel.h"
#include "framework/FrameworkRules.h"

namespace GameAssets::Scripts {

void RegisterTutorialTypes(Engine::TypeRegistry& registry) {
    registry.Record<TutorialData>("GameAssets.Scripts.TutorialData")
        .Field("level", &TutorialData::level)
        .Field("tutorialName", &TutorialData::tutorialName)
        .Field("onTutorialShowed", &TutorialData::onTutorialShowed);
    registry.Asset<TutorialManager>()
        .Field("levelSystem", &TutorialManager::levelSystem)
        .Field("tutorialData", &TutorialManager::tutorialData)
        .Operation("Show", &TutorialManager::Show)
        .Operation("ResetTutorials", &TutorialManager::ResetTutorials);
    // thisTutorialLevel is not bound, because OnCreate resets it and a value from content would be
    // lost.
    registry.Component<TutorialPanel>()
        .Field("skipTutorialDuration", &TutorialPanel::skipTutorialDuration)
        .Field("content", &TutorialPanel::content)
        .Field("onGameStart", &TutorialPanel::onGameStart)
        .Field("onFirstTutorialShowed", &TutorialPanel::onFirstTutorialShowed);
}

namespace {

void TutorialLevelsRule(Engine::ContentReview& review) {
    for (TutorialManager* manager : review.Assets().AllOfType<TutorialManager>()) {
        Tessel::RequireReference(review, *manager, "levelSystem", manager->levelSystem);
        // Without a level system there is no count to compare with; the gap is already reported,
        // so go on to the next manager.
        if (!manager->levelSystem) continue;
        const int32_t levels = manager->levelSystem->TotalLevelCount();
        for (size_t i = 0; i < manager->tutorialData.size(); ++i) {
            const TutorialData& tutorial = manager->tutorialData[i];
            // Indices start at 0: with 10 levels, 0 to 9 pass, while 10 and -1 are reported.
            if (tutorial.level < 0 || tutorial.level >= levels) {
                // The path holds the array index, so a bad third tutorial is reported at
                // /fields/tutorialData/2/level.
                review.Problem(*manager, "/fields/tutorialData/" + std::to_string(i) + "/level",
                               "the tutorial '" + tutorial.tutorialName + "' is for level index " +
                                   std::to_string(tutorial.level) + ", but the levels are 0 to " +
                                   std::to_string(levels - 1));
            }
        }
    }
}

void TutorialPanelsRule(Engine::ContentReview& review) {
    review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
        for (TutorialPanel* panel : root.GetComponentsInChildren<TutorialPanel>(true)) {
            // OnCreate dereferences all three references without a check, so an unset one would
            // fail as soon as the panel is created.
            Tessel::RequireReference(review, *panel, "content", panel->content);
            Tessel::RequireReference(review, *panel, "onGameStart", panel->onGameStart);
            Tessel::RequireReference(review, *panel, "onFirstTutorialShowed", panel->onFirstTutorialShowed);
        }
    });
}

}  // namespace

std::vector<Engine::ContentRule> TutorialContentRules() { return {TutorialLevelsRule, TutorialPanelsRule}; }

}  // namespace GameAssets::Scripts
