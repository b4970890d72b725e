/*
 * Turns upgrade state into label text and overlay visibility, and forwards clicks.
 */
#include "economy/upgrades/UpgradeButton.h"

#include <string>

namespace GameAssets::Scripts {

void UpgradeButton::OnClick() {
    if (!OnClicked.IsEmpty()) OnClicked.Invoke();
}

void UpgradeButton::UpdateCoinText(int32_t coin, bool isMax) {
    currencyText->SetText(isMax ? std::string("MAX") : "$" + std::to_string(coin));
}

void UpgradeButton::UpdateLevelText(int32_t level) { levelText->SetText("Level " + std::to_string(level)); }

// The object switched here is the dimming overlay, hence the inverted value; the button itself
// stays active.
void UpgradeButton::SetActive(bool value) { disableImage->SetActive(!value); }

}  // namespace GameAssets::Scripts
