#pragma once
// The upgrade panel's logic: three upgrades (speed, power, income) whose levels live in the
// preferences store and are read again at every use. Buying takes the price off the balance
// with SetCurrency (no multiplier, no onCurrencyChangedBy), then saves the next level; both
// writes are one step of the store, so a purchase is kept whole or not at all, on disk and in
// memory.
//
// From its first frame until it is first disabled the container follows the balance once per
// frame and refreshes the buttons whenever it changes; after that only clicks refresh them.
//
// A click on an upgrade that cannot be bought shakes its button, and when coins are what it
// lacks (not a level) shows `notEnoughCoins` for NoticeDuration seconds; a later refusal shows
// it for the full time again.
//
// A saved level below 1 or beyond the price list (a damaged file, or a list the designers
// shortened) is replaced by the nearest level that exists and saved, with a warning in the log
// and the trace, so the lists are never read outside their bounds.

#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/currency/Currency.h"
#include "economy/upgrades/UpgradeButton.h"
#include "economy/upgrades/UpgradeConfig.h"
#include "framework/singletons/MonoSingleton.h"
#include "platform/core/Scheduler.h"
#include "platform/streams/Observable.h"

namespace GameAssets::Scripts {

class UpgradeContainer final : public VornFramework::MonoSingleton<UpgradeContainer> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.UpgradeContainer")

    static constexpr std::string_view speedUpgradeKey = "_speed_upgrade_level";
    static constexpr std::string_view powerUpgradeKey = "_power_upgrade_level";
    static constexpr std::string_view incomeUpgradeKey = "_income_upgrade_level";

    // The last container created; nothing reads it.
    static inline Engine::Ref<UpgradeContainer> Instance;

    void OnCreate() override;
    void OnFirstFrame() override;

    float GetSpeedValue() const;
    float GetPowerValue() const;
    float GetIncomeValue() const;
    int32_t GetPowerLevel() const;

    void OnSpeedClicked();
    void OnPowerClicked();
    void OnIncomeClicked();
    void CheckStatusUpgrades();

    Engine::Ref<UpgradeConfig> config;
    Engine::Ref<Currency> currency;
    Engine::Ref<UpgradeButton> speedUpgrade;
    Engine::Ref<UpgradeButton> powerUpgrade;
    Engine::Ref<UpgradeButton> incomeUpgrade;
    // Optional: the "Not enough coins" notice, hidden when the container is created.
    Engine::Ref<Engine::SceneObject> notEnoughCoins;

    static constexpr double NoticeDuration = 1.5;

private:
    // One upgrade as the level model sees it.
    struct Upgrade {
        std::string_view key;
        const std::vector<int32_t>& prices;
        const std::vector<float>& values;
        const Engine::Ref<UpgradeButton>& button;
    };
    Upgrade Speed() const;
    Upgrade Power() const;
    Upgrade Income() const;

    int32_t Level(const Upgrade& upgrade) const;
    bool IsMax(const Upgrade& upgrade) const;
    bool CanBuy(const Upgrade& upgrade) const;
    float Value(const Upgrade& upgrade) const;
    void Buy(const Upgrade& upgrade);
    void Refuse(const Upgrade& upgrade);

    Engine::Subscription balanceObservation;
    Engine::TimerHandle noticeTimer;
};

}  // namespace GameAssets::Scripts
