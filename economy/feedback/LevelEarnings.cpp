/*
 * Adds up announced earnings while enabled and rewrites every label after each one.
 */
#include "economy/feedback/LevelEarnings.h"

#include <string>

namespace GameAssets::Scripts {

void LevelEarnings::OnEnable() { currency->onCurrencyChangedBy->AddListener(Callback()); }

void LevelEarnings::OnDisable() {
    // Both references are tested because either may already be gone when the component is
    // disabled.
    if (currency && currency->onCurrencyChangedBy) currency->onCurrencyChangedBy->RemoveListener(Callback());
}

void LevelEarnings::OnEarned(int32_t amount) {
    earned += amount;
    Show();
}

void LevelEarnings::Show() {
    for (const auto& label : labels) label->SetText("Coins earned: " + std::to_string(earned));
}

}  // namespace GameAssets::Scripts
