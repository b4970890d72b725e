#pragma once
// What the player earned since the game scene was loaded (one level's play): the sum of the
// amounts AddCurrency added, shown on the result panels' labels. Purchases are not earnings:
// they change the balance without onCurrencyChangedBy. The labels are kept up to date whether
// their panels show or not, so a panel shows the right sum the moment it appears.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/currency/Currency.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class LevelEarnings final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.LevelEarnings")

    void OnCreate() override { Show(); }
    void OnEnable() override;
    void OnDisable() override;

    int32_t Earned() const { return earned; }
    // The text of a panel's earnings line for `amount` coins.
    static std::string Line(int32_t amount);

    Engine::Ref<Currency> currency;
    std::vector<Engine::Ref<Engine::RichLabel>> labels;

private:
    void OnEarned(int32_t amount);
    void Show();
    Engine::Delegate<void(int32_t)> Callback() {
        return Engine::Delegate<void(int32_t)>::Bind<&LevelEarnings::OnEarned>(this);
    }

    int32_t earned = 0;
};

}  // namespace GameAssets::Scripts
