#pragma once
// The coin balance: one asset that every user references. The balance is read from the
// preferences store once, when the asset is loaded, and written back on every SetCurrency.
//
// Listeners of onCurrencyChangedBy run before the balance changes; listeners of
// onCurrencyChanged run after the field changed and before the store is written, and the store
// receives what the field holds once they ran. All three channels are required.
//
// The balance has no bounds beyond those of a 32-bit whole number: SetCurrency keeps whatever it
// is given, so loading keeps whatever the store holds and writes nothing. Sums that would leave
// the 32-bit range stop at its ends, so play never saves a value that loading would refuse; a
// stored value that is no 32-bit whole number reads as absent, with the store's warning.

#include <cstdint>
#include <string_view>

#include "framework/events/GameEvents.h"
#include "platform/core/Asset.h"

namespace GameAssets::Scripts {

class Currency final : public Engine::Asset {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.Currency")

    static constexpr std::string_view currencyKey = "currency";

    void OnEnable() override;

    int32_t CurrentCurrency() const { return currentCurrency; }
    float Multiplier() const { return multiplier; }
    void SetMultiplier(float value) { multiplier = value; }

    // Adds multiplier × incrementAmount, formed in single precision and truncated toward zero.
    void AddCurrency(int32_t incrementAmount);
    void SetCurrency(int32_t currency);
    void RaiseCurrencyEvent();
    void ResetCurrency();
    // Puts back the balance a step held before it failed half-way, after the store's batch undid
    // that step's writes: nothing is raised or written.
    void RestoreBalance(int32_t balance) { currentCurrency = balance; }

    Engine::Ref<Tessel::IntGameEvent> onCurrencyChanged;
    Engine::Ref<Tessel::GameEventBase> onCurrencyReset;
    Engine::Ref<Tessel::IntGameEvent> onCurrencyChangedBy;
    float multiplier = 1.0f;

private:
    int32_t currentCurrency = 0;
};

}  // namespace GameAssets::Scripts
