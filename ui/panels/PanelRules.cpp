/*
 * Reviews content for the set-up the panels rely on at run time and reports each gap as a problem
 * instead of stopping at the first. One rule counts the panels below the game scene's manager; the
 * other walks the built roots and checks the references of each panel class. The two are
 * independent, so parts are checked even where no manager is found.
 */
#include "ui/panels/PanelRules.h"

#include <string>

#include "platform/ui/Image.h"
#include "ui/panels/FailPanel.h"
#include "ui/panels/InGamePanel.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/SuccessPanel.h"
#include "ui/panels/UIManager.h"

namespace GameAssets::Scripts {

namespace {

void OnePanelOfEachType(Engine::ContentReview& review) {
    const UIManager* found = review.SoleRunning<UIManager>("Game");
    if (!found) return;
    const UIManager& manager = *found;
    const auto panels = manager.Owner().GetComponentsInChildren<PanelBase>(true);
    // Counts by the type a panel reports, not by its class. Two Fail panels and no Success panel
    // give two problems: Success with 0 found and Fail with 2.
    for (PanelType type : {PanelType::Main, PanelType::InGame, PanelType::Success, PanelType::Fail}) {
        int count = 0;
        for (const PanelBase* panel : panels) count += panel->Type() == type ? 1 : 0;
        if (count != 1) {
            review.Problem(manager, "",
                           "the panel manager needs exactly one " + std::string(ToString(type)) +
                               " panel below it, found " + std::to_string(count));
        }
    }
}

// What the panels reach for when they are shown or their fade ends.
void PanelParts(Engine::ContentReview& review) {
    review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
        for (const MainMenuPanel* panel : root.GetComponentsInChildren<MainMenuPanel>(true)) {
            // Catches in review what MainMenuPanel::OnEnable would otherwise throw on when the
            // panel is shown. The Image is looked up on the object and is no field of the panel,
            // so the problem carries no field path.
            if (!panel->GetComponent<Engine::Image>()) {
                review.Problem(*panel, "",
                               "the Main panel's object needs an " +
                                   std::string(Engine::Image::StaticTypeName) +
                                   " (the panel switches it on when it is shown)");
            }
            if (!panel->fadeAnimation)
                review.Problem(*panel, "/fields/fadeAnimation", "the panel needs its fade animation");
        }
        for (const SuccessPanel* panel : root.GetComponentsInChildren<SuccessPanel>(true)) {
            if (!panel->fadeAnimation)
                review.Problem(*panel, "/fields/fadeAnimation", "the panel needs its fade animation");
        }
        for (const FailPanel* panel : root.GetComponentsInChildren<FailPanel>(true)) {
            if (!panel->fadeAnimation)
                review.Problem(*panel, "/fields/fadeAnimation", "the panel needs its fade animation");
        }
        for (const InGamePanel* panel : root.GetComponentsInChildren<InGamePanel>(true)) {
            if (!panel->levelText)
                review.Problem(*panel, "/fields/levelText", "the panel needs its level label");
        }
    });
}

}  // namespace

std::vector<Engine::ContentRule> PanelContentRules() { return {OnePanelOfEachType, PanelParts}; }

}  // namespace GameAssets::Scripts
