#pragma once
// The coin counter: a label that shows the balance, following it once per frame (not through
// the currency channels) for as long as its object exists, hidden or not.

#include "economy/currency/Currency.h"
#include "platform/streams/Observable.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class CurrencyPopup final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.CurrencyPopup")

    void OnCreate() override;
    // The balance in plain decimal digits.
    void UpdateCoinText();

    Engine::Ref<Currency> currency;
    Engine::Ref<Engine::RichLabel> currencyText;

private:
    Engine::Subscription balanceObservation;
};

}  // namespace GameAssets::Scripts
