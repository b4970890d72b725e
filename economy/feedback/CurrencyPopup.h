#pragma once
// The coin counter: a label that follows the balance, looking at it once per frame (not through
// the currency channels) for as long as its object exists, hidden or not.
//
// A balance that drops (a purchase) shows at once. One that rises is counted up to, a few coins
// a frame, on game time; while flying coins are on their way to the counter (AwaitCoins) the
// count waits for them, and each request's landing (CoinsLanded) starts it and punches the
// counter, so the number grows as the coins arrive.

#include <cstdint>

#include "economy/currency/Currency.h"
#include "platform/streams/Observable.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class CurrencyPopup final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.CurrencyPopup")

    // Seconds in which the count closes about two thirds of the gap to the balance.
    static constexpr float CountSeconds = 0.12f;

    void OnCreate() override;
    void OnUpdate() override;
    // Shows the balance at once, in plain decimal digits.
    void UpdateCoinText();

    // A request's coins are on their way / its first coin has landed.
    void AwaitCoins() { ++awaited; }
    void CoinsLanded();

    int32_t Shown() const { return shown; }

    Engine::Ref<Currency> currency;
    Engine::Ref<Engine::RichLabel> currencyText;

private:
    void Show(int32_t value);

    Engine::Subscription balanceObservation;
    int32_t shown = 0;
    int32_t awaited = 0;
    Engine::Tween punch;
};

}  // namespace GameAssets::Scripts
