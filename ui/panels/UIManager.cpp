/*
 * Turns game events and direct requests into panel visibility by switching the panels' scene
 * objects on and off. OnCreate fills the list that every later lookup walks, so a lookup made
 * earlier finds nothing and returns nullptr or throws. ShowPanel hides everything before showing
 * one panel; ShowPanelAdditive skips the hiding.
 */
#include "ui/panels/UIManager.h"

#include <stdexcept>
#include <string>

#include "flow/state/EventManager.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace GameAssets::Scripts {

void UIManager::OnCreate() {
    for (PanelBase* panel : Owner().GetComponentsInChildren<PanelBase>(true)) allPanels.emplace_back(panel);
    EventManager& events = EventManager::Require();
    events.SubscribeEvent(GameEventType::GameStart, Engine::Action::Bind<&UIManager::OnGameStarted>(this));
    events.SubscribeEvent(GameEventType::GameWon, Engine::Action::Bind<&UIManager::OnGameWon>(this));
    events.SubscribeEvent(GameEventType::GameLost, Engine::Action::Bind<&UIManager::OnGameLost>(this));
}

PanelBase* UIManager::GetPanel(PanelType type) const {
    for (const Engine::Ref<PanelBase>& panel : allPanels) {
        if (panel->Type() == type) return panel.Get();
    }
    return nullptr;
}

PanelBase& UIManager::FirstPanel(PanelType type) const {
    if (PanelBase* panel = GetPanel(type)) return *panel;
    throw std::out_of_range("Sequence contains no matching element: no panel of type " +
                            std::string(ToString(type)));
}

void UIManager::Show(PanelBase& panel) {
    // Both show paths pass through here, and the trace line is recorded before the panel is
    // activated.
    Engine::Runtime::Current().Trace().Record("panel", {{"panel", ToString(panel.Type())}});
    panel.Owner().SetActive(true);
}

void UIManager::ShowPanel(PanelType type) {
    // Set before the lookup that can throw, so even a failed request keeps OnFirstFrame from
    // switching to the main panel.
    panelShown = true;
    HideAllPanels();
    Show(FirstPanel(type));
}

void UIManager::ShowPanelAdditive(PanelType type) {
    // This path leaves panelShown alone, so an additive panel by itself does not stop OnFirstFrame
    // from showing the main one.
    PanelBase* panel = GetPanel(type);
    if (!panel) {
        Engine::Log::Error("Panel not found");
        return;
    }
    Show(*panel);
}

void UIManager::HidePanel(PanelType type) { FirstPanel(type).Owner().SetActive(false); }

void UIManager::HideAllPanels() {
    for (const Engine::Ref<PanelBase>& panel : allPanels) panel->Owner().SetActive(false);
}

}  // namespace GameAssets::Scripts
