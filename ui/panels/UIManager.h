#pragma once
// The scene's panel switcher. It owns no panels: they are scene objects below it, collected once
// when the manager is created (inactive ones too, in hierarchy order) and never re-collected.
// The first panel of a type is the first of that type in that list; a second panel of a type is
// never shown, hidden or returned. The panel that is shown is the UI state; the manager only also
// remembers whether it has shown one yet.
//
// The game starts, wins and loses through the registry's GameStart, GameWon and GameLost, which
// show the in-game, success and fail panels; the main panel is shown on the first frame unless a
// panel was already shown. Input is delivered before first-frame calls, so a touch on the game
// scene's first frame starts the game before the manager's first frame runs; showing the main
// panel then would undo that start and let the next touch start the level a second time. The
// subscriptions are never ended here: the registry drops them when it is disabled.

#include <vector>

#include "framework/singletons/MonoSingleton.h"
#include "ui/panels/PanelBase.h"

namespace GameAssets::Scripts {

class UIManager final : public VornFramework::MonoSingleton<UIManager> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.UIManager")

    // Hides every panel, then shows the first panel of the type and records a "panel" trace line.
    // Without a panel of the type it throws std::out_of_range and every panel stays hidden.
    void ShowPanel(PanelType type);
    // Shows the first panel of the type and leaves the others as they are. Without one it logs
    // the error "Panel not found" and changes nothing.
    void ShowPanelAdditive(PanelType type);
    // The first panel of the type, or nullptr.
    PanelBase* GetPanel(PanelType type) const;
    // Hides the first panel of the type; std::out_of_range without one.
    void HidePanel(PanelType type);
    void HideAllPanels();

    const std::vector<Engine::Ref<PanelBase>>& AllPanels() const { return allPanels; }

    void OnCreate() override;
    void OnFirstFrame() override {
        if (!panelShown) ShowPanel(PanelType::Main);
    }

private:
    void OnGameStarted() { ShowPanel(PanelType::InGame); }
    void OnGameWon() { ShowPanel(PanelType::Success); }
    void OnGameLost() { ShowPanel(PanelType::Fail); }

    PanelBase& FirstPanel(PanelType type) const;
    void Show(PanelBase& panel);

    std::vector<Engine::Ref<PanelBase>> allPanels;
    bool panelShown = false;  // once set, the first frame leaves the chosen panel alone
};

}  // namespace GameAssets::Scripts
