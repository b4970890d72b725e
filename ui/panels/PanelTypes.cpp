/*
 * Connects the panel classes to the names content files use for them. Fields are what content
 * fills in; operations are what it can call by name, such as a button's click or the end of a
 * fade. The strings must match those in the content, so renaming a C++ member is harmless while
 * changing its string is not.
 */
#include "ui/panels/PanelTypes.h"

#include "ui/panels/FailPanel.h"
#include "ui/panels/InGamePanel.h"
#include "ui/panels/LevelCaption.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/SaveProblemNotice.h"
#include "ui/panels/SuccessPanel.h"
#include "ui/panels/UIManager.h"

namespace GameAssets::Scripts {

void RegisterPanelTypes(Engine::TypeRegistry& registry) {
    registry.Enum<PanelType>("GameAssets.Scripts.PanelType", PanelTypeNames);
    // PanelBase is abstract, so it is registered as the base the panels below name and not as
    // something to place on an object.
    registry.Component<PanelBase>();
    registry.Component<MainMenuPanel>().Inherits<PanelBase>().Field("fadeAnimation",
                                                                    &MainMenuPanel::fadeAnimation);
    registry.Component<InGamePanel>()
        .Inherits<PanelBase>()
        .Field("levelText", &InGamePanel::levelText)
        .Operation("RestartLevel", &InGamePanel::RestartLevel);
    registry.Component<SuccessPanel>()
        .Inherits<PanelBase>()
        .Field("fadeAnimation", &SuccessPanel::fadeAnimation)
        .Field("continueReveal", &SuccessPanel::continueReveal)
        .Field("onSkipped", &SuccessPanel::onSkipped)
        .Operation("ContinueButtonClicked", &SuccessPanel::ContinueButtonClicked)
        .Operation("RevealContinue", &SuccessPanel::RevealContinue)
        .Operation("PanelTapped", &SuccessPanel::PanelTapped)
        .Operation("OnFadeComplete", &SuccessPanel::OnFadeComplete);
    // The type a panel reports is set in its constructor and is not offered as a field. The two
    // operations are the two ends of one restart: the button starts the fade, and the fade's
    // completion calls the second.
    registry.Component<FailPanel>()
        .Inherits<PanelBase>()
        .Field("fadeAnimation", &FailPanel::fadeAnimation)
        .Operation("RestartButtonClicked", &FailPanel::RestartButtonClicked)
        .Operation("OnFadeComplete", &FailPanel::OnFadeComplete);
    registry.Component<Overhead::LevelNumberLabel>();
    registry.Component<Overhead::FirstLevelOnly>();
    // Not a PanelBase, so the one-panel-of-each-type rule does not count it.
    registry.Component<SaveProblemNotice>()
        .Field("text", &SaveProblemNotice::text)
        .Field("charactersPerLine", &SaveProblemNotice::charactersPerLine);
    registry.Component<UIManager>()
        .Operation("ShowPanel", &UIManager::ShowPanel)
        .Operation("ShowPanelAdditive", &UIManager::ShowPanelAdditive)
        .Operation("HidePanel", &UIManager::HidePanel)
        .Operation("HideAllPanels", &UIManager::HideAllPanels);
}

}  // namespace GameAssets::Scripts
