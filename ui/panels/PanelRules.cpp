#include "ui/panels/PanelRules.h"

#include <string>

#include "ui/panels/UIManager.h"

namespace GameAssets::Scripts {

namespace {

void OnePanelOfEachType(Engine::ContentReview& review) {
    Engine::Scene* game = review.BuiltScene("Game");
    if (!game) return;
    std::vector<UIManager*> managers;
    for (Engine::SceneObject* object : game->AllObjects()) {
        for (UIManager* manager : object->GetComponents<UIManager>()) managers.push_back(manager);
    }
    if (managers.size() != 1) {
        review.Problem("scenes/Game.json", "", "the game scene needs exactly one UIManager, found " + std::to_string(managers.size()));
        return;
    }
    const UIManager& manager = *managers.front();
    const auto panels = manager.Owner().GetComponentsInChildren<PanelBase>(true);
    for (PanelType type : {PanelType::Main, PanelType::InGame, PanelType::Success, PanelType::Fail}) {
        int count = 0;
        for (const PanelBase* panel : panels) count += panel->Type() == type ? 1 : 0;
        if (count != 1) {
            review.Problem(manager, "", "the panel manager needs exactly one " + std::string(ToString(type)) +
                                            " panel below it, found " + std::to_string(count));
        }
    }
}

}  // namespace

std::vector<Engine::ContentRule> PanelContentRules() { return {OnePanelOfEachType}; }

}  // namespace GameAssets::Scripts
