/*
 * Gives a type registry the economy's assets and components, and supplies two rules that check the
 * content made from them. Registration ties each field or operation to a string and a member
 * pointer, so renaming the C++ member alone leaves the string as it was. The rules report through
 * the review they are handed, naming the object and a path such as "/fields/maxCoins". Those paths
 * repeat the registered strings as plain text, so a string changed in the registration has to be
 * changed in the rules as well.
 */
#include "economy/EconomyTypes.h"

#include <string>

#include "economy/currency/Currency.h"
#include "economy/feedback/CurrencyMovementHandler.h"
#include "economy/feedback/CurrencyPopup.h"
#include "economy/feedback/EarningsCount.h"
#include "economy/feedback/LevelEarnings.h"
#include "economy/upgrades/UpgradeContainer.h"

namespace GameAssets::Scripts {

void RegisterEconomyTypes(Engine::TypeRegistry& registry) {
    // Currency raises all three events without a null check: AddCurrency the changed-by event,
    // SetCurrency the changed event and ResetCurrency the reset event. That is why an asset has to
    // name each of them, while the multiplier may be left out.
    registry.Asset<Currency>()
        .Field("onCurrencyChanged", &Currency::onCurrencyChanged)
        .Field("onCurrencyReset", &Currency::onCurrencyReset)
        .Field("onCurrencyChangedBy", &Currency::onCurrencyChangedBy)
        .Required({"onCurrencyChanged", "onCurrencyReset", "onCurrencyChangedBy"})
        .Field("multiplier", &Currency::multiplier)
        .Operation("AddCurrency", &Currency::AddCurrency)
        .Operation("SetCurrency", &Currency::SetCurrency)
        .Operation("RaiseCurrencyEvent", &Currency::RaiseCurrencyEvent)
        .Operation("ResetCurrency", &Currency::ResetCurrency)
        .Operation("SetMultiplier", &Currency::SetMultiplier);
    // The lists come in pairs, whole-number prices beside float values, one pair per upgrade.
    // UpgradeListsRule holds the two lengths of a pair together.
    registry.Asset<UpgradeConfig>()
        .Field("coinRequiredSpeed", &UpgradeConfig::coinRequiredSpeed)
        .Field("speedUpgradeValues", &UpgradeConfig::speedUpgradeValues)
        .Field("coinRequiredPower", &UpgradeConfig::coinRequiredPower)
        .Field("powerUpgradeValues", &UpgradeConfig::powerUpgradeValues)
        .Field("coinRequiredIncome", &UpgradeConfig::coinRequiredIncome)
        .Field("incomeUpgradeValues", &UpgradeConfig::incomeUpgradeValues);
    registry.Component<UpgradeButton>()
        .Field("currencyText", &UpgradeButton::currencyText)
        .Field("levelText", &UpgradeButton::levelText)
        .Field("disableImage", &UpgradeButton::disableImage)
        .Operation("OnClick", &UpgradeButton::OnClick);
    registry.Component<UpgradeContainer>()
        .Field("config", &UpgradeContainer::config)
        .Field("currency", &UpgradeContainer::currency)
        .Field("speedUpgrade", &UpgradeContainer::speedUpgrade)
        .Field("powerUpgrade", &UpgradeContainer::powerUpgrade)
        .Field("incomeUpgrade", &UpgradeContainer::incomeUpgrade)
        .Field("notEnoughCoins", &UpgradeContainer::notEnoughCoins)
        .Operation("OnSpeedClicked", &UpgradeContainer::OnSpeedClicked)
        .Operation("OnPowerClicked", &UpgradeContainer::OnPowerClicked)
        .Operation("OnIncomeClicked", &UpgradeContainer::OnIncomeClicked)
        .Operation("CheckStatusUpgrades", &UpgradeContainer::CheckStatusUpgrades);
    registry.Component<CurrencyPopup>()
        .Field("currency", &CurrencyPopup::currency)
        .Field("currencyText", &CurrencyPopup::currencyText)
        .Operation("UpdateCoinText", &CurrencyPopup::UpdateCoinText);
    registry.Component<CurrencyMovementHandler>()
        .Field("animatedCoinTemplate", &CurrencyMovementHandler::animatedCoinTemplate)
        .Field("target", &CurrencyMovementHandler::target)
        .Field("maxCoins", &CurrencyMovementHandler::maxCoins)
        .Field("minAnimDuration", &CurrencyMovementHandler::minAnimDuration)
        .Field("maxAnimDuration", &CurrencyMovementHandler::maxAnimDuration)
        .Field("easeType", &CurrencyMovementHandler::easeType)
        .Field("spread", &CurrencyMovementHandler::spread)
        .Field("coinsPerSend", &CurrencyMovementHandler::coinsPerSend)
        .Field("counter", &CurrencyMovementHandler::counter)
        .Field("onCoinsLanded", &CurrencyMovementHandler::onCoinsLanded)
        .Operation("SendFrom", &CurrencyMovementHandler::SendFrom);
    registry.Component<LevelEarnings>()
        .Field("currency", &LevelEarnings::currency)
        .Field("labels", &LevelEarnings::labels);
    registry.Component<EarningsCount>()
        .Field("earnings", &EarningsCount::earnings)
        .Field("label", &EarningsCount::label)
        .Field("duration", &EarningsCount::duration)
        .Field("onCounted", &EarningsCount::onCounted)
        .Operation("Finish", &EarningsCount::Finish);
}

// The returned rule captures nothing, so it can be kept and run after this call has returned.
// Nothing in it leaves early, so one run can report several problems in the same config.
Engine::ContentRule UpgradeListsRule() {
    return [](Engine::ContentReview& review) {
        for (const UpgradeConfig* config : review.Assets().AllOfType<UpgradeConfig>()) {
            // The length of the price list sets how many levels an upgrade has; the value list is
            // measured against it. A new upgrade pair needs its own call below, or its lists go
            // unchecked.
            const auto check = [&](const char* pricesName, const std::vector<int32_t>& prices,
                                   const char* valuesName, const std::vector<float>& values) {
                const std::string member = std::string("/fields/") + pricesName;
                // An empty price list gets this one problem only: the loop has nothing to visit,
                // and no value list can be shorter than 0.
                if (prices.empty()) review.Problem(*config, member, "an upgrade needs at least one price");
                for (size_t i = 0; i < prices.size(); ++i) {
                    // The index counts from 0, so a third speed price of 0 is reported at
                    // "/fields/coinRequiredSpeed/2".
                    if (prices[i] <= 0)
                        review.Problem(*config, member + "/" + std::to_string(i), "prices are above 0");
                }
                // Surplus values pass. With 5 prices, 6 values are accepted, while 4 are reported
                // against the value list rather than the price list.
                if (values.size() < prices.size()) {
                    review.Problem(
                        *config, std::string("/fields/") + valuesName,
                        "needs a value for each of the " + std::to_string(prices.size()) + " levels");
                }
            };
            check("coinRequiredSpeed", config->coinRequiredSpeed, "speedUpgradeValues",
                  config->speedUpgradeValues);
            check("coinRequiredPower", config->coinRequiredPower, "powerUpgradeValues",
                  config->powerUpgradeValues);
            check("coinRequiredIncome", config->coinRequiredIncome, "incomeUpgradeValues",
                  config->incomeUpgradeValues);
        }
    };
}

Engine::ContentRule CoinFlightRule() {
    return [](Engine::ContentReview& review) {
        review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
            for (const CurrencyMovementHandler* coins :
                 root.GetComponentsInChildren<CurrencyMovementHandler>(true)) {
                // 0 passes, meaning that no coins are made ahead of time.
                if (coins->maxCoins < 0)
                    review.Problem(*coins, "/fields/maxCoins",
                                   "the count of coins made in advance is 0 or more");
                const auto duration = [&](const char* field, float seconds) {
                    // Written as a negated range so that NaN, which fails both comparisons, is
                    // reported too; testing for below 0 or above 1 would let it through. Exactly 0
                    // and exactly 1 are accepted.
                    if (!(seconds >= 0.0f && seconds <= 1.0f)) {
                        review.Problem(*coins, std::string("/fields/") + field,
                                       "a coin's flight lasts 0 to 1 seconds");
                    }
                };
                duration("minAnimDuration", coins->minAnimDuration);
                duration("maxAnimDuration", coins->maxAnimDuration);
            }
        });
    };
}

}  // namespace GameAssets::Scripts
