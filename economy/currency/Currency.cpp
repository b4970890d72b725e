/*
 * Keeps an amount in memory and in the preferences under currencyKey, and raises events as it
 * changes. Adding and resetting both go through SetCurrency, which announces the new amount and
 * then stores it. OnEnable reads the saved amount, or 0, without raising an event.
 */
#include "economy/currency/Currency.h"

#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

// Truncation toward zero; products outside the 32-bit range stop at its ends instead of being
// undefined.
int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    // The largest int32_t has no exact float, so the bound is 2^31 itself; -2^31 is exact and
    // fits, so only values below it are clamped.
    if (value >= 2147483648.0f) return Int32Max;
    if (value < -2147483648.0f) return Int32Min;
    return static_cast<int32_t>(value);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > Int32Max) return Int32Max;
    if (sum < Int32Min) return Int32Min;
    return static_cast<int32_t>(sum);
}

}  // namespace

void Currency::OnEnable() { currentCurrency = Engine::Runtime::Current().Prefs().GetInt(currencyKey, 0); }

void Currency::AddCurrency(int32_t incrementAmount) {
    // With a multiplier of 1.5, adding 5 gives 7.5, which becomes 7.
    const int32_t amount = TruncateToInt32(multiplier * static_cast<float>(incrementAmount));
    onCurrencyChangedBy->Raise(amount);
    SetCurrency(SaturatingAdd(currentCurrency, amount));
}

void Currency::SetCurrency(int32_t currency) {
    currentCurrency = currency;
    onCurrencyChanged->Raise(currency);
    Engine::Runtime::Current().Prefs().SetInt(currencyKey, currentCurrency);
}

void Currency::RaiseCurrencyEvent() { onCurrencyChanged->Raise(currentCurrency); }

void Currency::ResetCurrency() {
    SetCurrency(0);
    onCurrencyReset->Raise();
}

}  // namespace GameAssets::Scripts
