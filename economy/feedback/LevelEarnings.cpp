/*
 * Adds up the amounts the balance channel announces while the component is enabled, and rewrites
 * the labels after each one.
 */
#include "economy/feedback/LevelEarnings.h"

namespace GameAssets::Scripts {

void LevelEarnings::OnEnable() { currency->onCurrencyChangedBy->AddListener(Callback()); }

void LevelEarnings::OnDisable() {
    // Callback binds the same method and object as in OnEnable, which is how the listener to
    // remove is identified.
    if (currency && currency->onCurrencyChangedBy) currency->onCurrencyChangedBy->RemoveListener(Callback());
}

void LevelEarnings::OnEarned(int32_t amount) {
    earned += amount;
    Show();
}

std::string LevelEarnings::Line(int32_t amount) { return "Coins earned: " + std::to_string(amount); }

void LevelEarnings::Show() {
    for (const auto& label : labels) label->SetText(Line(earned));
}

}  // namespace GameAssets::Scripts
