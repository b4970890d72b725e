/*
 * Fills the label once at creation, so that it is right before any change is observed, then
 * rewrites it from the asset's current balance on each observed change.
 */
#include "economy/feedback/CurrencyPopup.h"

#include <string>

#include "platform/core/TimeStreams.h"

namespace GameAssets::Scripts {

void CurrencyPopup::OnCreate() {
    UpdateCoinText();
    balanceObservation =
        Engine::Streams::TakeUntilDestroy(
            Engine::Streams::ObserveEveryValueChanged<int32_t>([this] { return currency->CurrentCurrency(); }), *this)
            .Subscribe([this](const int32_t&) { UpdateCoinText(); });
}

void CurrencyPopup::UpdateCoinText() { currencyText->SetText(std::to_string(currency->CurrentCurrency())); }

}  // namespace GameAssets::Scripts
