#pragma once
// The designers' price and value lists of the three upgrades. A price list of N entries gives
// levels 1 to N: entry k is the price of going from level k + 1 to k + 2, so the last entry is
// never charged. Each value list needs one entry per level (validate checks both).

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"

namespace GameAssets::Scripts {

class UpgradeConfig final : public Engine::Asset {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.UpgradeConfig")

    const std::vector<int32_t>& CoinRequiredSpeed() const { return coinRequiredSpeed; }
    const std::vector<int32_t>& CoinRequiredIncome() const { return coinRequiredIncome; }
    const std::vector<int32_t>& CoinRequiredPower() const { return coinRequiredPower; }
    const std::vector<float>& SpeedUpgradeValues() const { return speedUpgradeValues; }
    const std::vector<float>& IncomeUpgradeValues() const { return incomeUpgradeValues; }
    const std::vector<float>& PowerUpgradeValues() const { return powerUpgradeValues; }

    std::vector<int32_t> coinRequiredSpeed;
    std::vector<float> speedUpgradeValues;
    std::vector<int32_t> coinRequiredPower;
    std::vector<float> powerUpgradeValues;
    std::vector<int32_t> coinRequiredIncome;
    std::vector<float> incomeUpgradeValues;
};

}  // namespace GameAssets::Scripts
