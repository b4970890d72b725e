/*
 * Falls and rises of the balance take separate paths that meet in Show, which keeps `shown` equal
 * to the number on the label. The subscription handles falls, even while coins are awaited;
 * OnUpdate handles rises once none are.
 */
#include "economy/feedback/CurrencyPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"
#include "platform/tween/Tweens.h"

namespace GameAssets::Scripts {

namespace {
const glm::vec3 LandingPunch{0.25f, 0.25f, 0.0f};
constexpr float PunchSeconds = 0.25f;
}  // namespace

void CurrencyPopup::OnCreate() {
    UpdateCoinText();
    balanceObservation =
        Engine::Streams::TakeUntilDestroy(Engine::Streams::ObserveEveryValueChanged<int32_t>(
                                              [this] { return currency->CurrentCurrency(); }),
                                          *this)
            .Subscribe([this](const int32_t& balance) {
                if (balance < shown) Show(balance);
            });
}

void CurrencyPopup::OnUpdate() {
    const int32_t balance = currency->CurrentCurrency();
    const float deltaTime = Engine::Runtime::Current().Time().deltaTime;
    if (awaited > 0 || balance <= shown || deltaTime <= 0.0f) return;
    const double gap = static_cast<double>(balance) - shown;
    // An exponential approach, rounded up so that the count arrives: with a gap of 100 and a frame
    // of 0.02 s the step is 15.4, so 16 coins. The minimum of 1 covers frames so short that the
    // factor rounds to 0.
    const double step = std::ceil(gap * (1.0 - std::exp(-deltaTime / CountSeconds)));
    Show(static_cast<int32_t>(std::min<double>(balance, shown + std::max(step, 1.0))));
}

void CurrencyPopup::UpdateCoinText() { Show(currency->CurrentCurrency()); }

void CurrencyPopup::CoinsLanded() {
    // Stopping at 0 keeps a landing nobody announced from cancelling out a later AwaitCoins.
    awaited = std::max(awaited - 1, 0);
    Engine::Tweens::Repunch(punch, Owner(), LandingPunch, PunchSeconds, 5, 0.5f);
}

void CurrencyPopup::Show(int32_t value) {
    shown = value;
    currencyText->SetText(std::to_string(value));
}

}  // namespace GameAssets::Scripts
