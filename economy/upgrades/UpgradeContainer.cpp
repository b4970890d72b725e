/*
 * Speed, Power and Income each bundle a store key, a price list, a value list and a button, and
 * the rest of the logic works on such a bundle without knowing which upgrade it is. Level is the
 * base of it: IsMax, CanBuy, Value and Buy all take the level from there, so they share its repair
 * of saved values. A click runs Buy, which pays or refuses and then refreshes all three buttons
 * through CheckStatusUpgrades; a change of balance leads to the same refresh.
 */
#include "economy/upgrades/UpgradeContainer.h"

#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"
#include "platform/log/Log.h"

namespace GameAssets::Scripts {

namespace {

Engine::Preferences& Prefs() { return Engine::Runtime::Current().Prefs(); }

// Told in the log and in the trace: play switches the log off, and a repair nobody hears of
// looks like lost progress.
void WarnRepaired(const std::string& message) {
    Engine::Log::Warning(message);
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("warning", {{"message", message}});
}

}  // namespace

void UpgradeContainer::OnCreate() {
    Instance = this;
    if (notEnoughCoins) notEnoughCoins->SetActive(false);
}

void UpgradeContainer::OnFirstFrame() {
    balanceObservation =
        Engine::Streams::TakeUntilDisable(Engine::Streams::ObserveEveryValueChanged<int32_t>(
                                              [this] { return currency->CurrentCurrency(); }),
                                          *this)
            .Subscribe([this](const int32_t&) { CheckStatusUpgrades(); });
    speedUpgrade->OnClicked.AddListener(Engine::Action::Bind<&UpgradeContainer::OnSpeedClicked>(this));
    incomeUpgrade->OnClicked.AddListener(Engine::Action::Bind<&UpgradeContainer::OnIncomeClicked>(this));
    powerUpgrade->OnClicked.AddListener(Engine::Action::Bind<&UpgradeContainer::OnPowerClicked>(this));
}

UpgradeContainer::Upgrade UpgradeContainer::Speed() const {
    // The bundle holds references into the config and this container, so it is built anew for each
    // use and must not outlive them.
    return {speedUpgradeKey, config->CoinRequiredSpeed(), config->SpeedUpgradeValues(), speedUpgrade};
}
UpgradeContainer::Upgrade UpgradeContainer::Power() const {
    return {powerUpgradeKey, config->CoinRequiredPower(), config->PowerUpgradeValues(), powerUpgrade};
}
UpgradeContainer::Upgrade UpgradeContainer::Income() const {
    return {incomeUpgradeKey, config->CoinRequiredIncome(), config->IncomeUpgradeValues(), incomeUpgrade};
}

// Gives a level from 1 to the number of prices, so callers can index the price list with level - 1
// unchecked. A key never saved reads as 1. With five prices a saved 9 becomes 5 and a saved 0
// becomes 1; the result is written back, so the next read finds a valid level and does not warn
// again. Although const, it can therefore write to the store. An empty list throws, as no level
// could be right.
int32_t UpgradeContainer::Level(const Upgrade& upgrade) const {
    const auto levels = static_cast<int32_t>(upgrade.prices.size());
    if (levels == 0) throw std::out_of_range("The upgrade '" + std::string(upgrade.key) + "' has no prices");
    const int32_t saved = Prefs().GetInt(upgrade.key, 1);
    if (saved >= 1 && saved <= levels) return saved;
    const int32_t level = saved < 1 ? 1 : levels;
    WarnRepaired("The saved upgrade level " + std::to_string(saved) + " of '" + std::string(upgrade.key) +
                 "' does not exist; it is now " + std::to_string(level));
    Prefs().SetInt(upgrade.key, level);
    return level;
}

bool UpgradeContainer::IsMax(const Upgrade& upgrade) const {
    return Level(upgrade) >= static_cast<int32_t>(upgrade.prices.size());
}

bool UpgradeContainer::CanBuy(const Upgrade& upgrade) const {
    const int32_t level = Level(upgrade);
    // With prices 100, 250 and 400, level 2 needs a balance of 250, while level 3 is refused at
    // any balance because it is the last.
    return currency->CurrentCurrency() >= upgrade.prices[static_cast<size_t>(level - 1)] &&
           level < static_cast<int32_t>(upgrade.prices.size());
}

float UpgradeContainer::Value(const Upgrade& upgrade) const {
    const int32_t level = Level(upgrade);
    // Level is bounded by the price list only, so a shorter value list needs this check of its
    // own.
    if (static_cast<size_t>(level) > upgrade.values.size()) {
        throw std::out_of_range("The upgrade '" + std::string(upgrade.key) + "' has no value for level " +
                                std::to_string(level));
    }
    return upgrade.values[static_cast<size_t>(level - 1)];
}

void UpgradeContainer::Buy(const Upgrade& upgrade) {
    if (CanBuy(upgrade)) {
        // Taken before anything changes, since the catch block needs it to undo the payment in
        // memory.
        const int32_t balance = currency->CurrentCurrency();
        const int32_t price = upgrade.prices[static_cast<size_t>(Level(upgrade) - 1)];
        try {
            // The balance and the level land in one transaction: a kill or a full disk between
            // them must not take the coins without the upgrade.
            Engine::Preferences::Batch purchase(Prefs());
            // Listeners of onCurrencyChanged run inside this call, when the balance is already
            // reduced but the new level is not yet saved.
            currency->SetCurrency(balance - price);
            Prefs().SetInt(upgrade.key, Level(upgrade) + 1);
        } catch (...) {
            // The batch put the store back; the balance in memory follows it.
            currency->RestoreBalance(balance);
            // Passing the error on also skips the refresh below, so a failed purchase never looks
            // like a completed one to the caller.
            throw;
        }
    } else {
        Refuse(upgrade);
    }
    // Refreshes at once, without waiting for the balance to be looked at in a later frame.
    CheckStatusUpgrades();
}

void UpgradeContainer::Refuse(const Upgrade& upgrade) {
    upgrade.button->Shake();
    if (IsMax(upgrade) || !notEnoughCoins) return;
    notEnoughCoins->SetActive(true);
    Engine::Scheduler& scheduler = Engine::Runtime::Current().Scheduler();
    // Without this the first timer would cut the notice short: after refusals at 0 s and 1 s it
    // would vanish at 1.5 s instead of 2.5 s.
    scheduler.Cancel(noticeTimer);
    noticeTimer = scheduler.After(NoticeDuration, [this] { notEnoughCoins->SetActive(false); }, this);
}

float UpgradeContainer::GetSpeedValue() const { return Value(Speed()); }
float UpgradeContainer::GetPowerValue() const { return Value(Power()); }
float UpgradeContainer::GetIncomeValue() const { return Value(Income()); }
int32_t UpgradeContainer::GetPowerLevel() const { return Level(Power()); }

void UpgradeContainer::OnSpeedClicked() { Buy(Speed()); }
void UpgradeContainer::OnPowerClicked() { Buy(Power()); }
void UpgradeContainer::OnIncomeClicked() { Buy(Income()); }

void UpgradeContainer::CheckStatusUpgrades() {
    const Upgrade upgrades[] = {Speed(), Income(), Power()};
    for (const Upgrade& upgrade : upgrades) upgrade.button->UpdateLevelText(Level(upgrade));
    for (const Upgrade& upgrade : upgrades) {
        // At the top level this is the last price, which the button ignores in favour of "MAX".
        upgrade.button->UpdateCoinText(upgrade.prices[static_cast<size_t>(Level(upgrade) - 1)],
                                       IsMax(upgrade));
    }
    for (const Upgrade& upgrade : upgrades) upgrade.button->SetActive(CanBuy(upgrade));
}

}  // namespace GameAssets::Scripts
