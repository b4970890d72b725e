#pragma once
// One upgrade's button: its price and level labels and the overlay that dims it while the
// upgrade cannot be bought. It never blocks a click itself; OnClick (bound by the designers to
// the engine button) passes every click on to whatever code attached to OnClicked. Shake is how
// it says no: a short sideways shudder of its UiRect, which ends where it started.

#include <cstdint>

#include "platform/core/Delegate.h"
#include "platform/core/ResponseList.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

class UpgradeButton final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.UpgradeButton")

    void OnClick();
    // "MAX" when isMax, else "$" and the price.
    void UpdateCoinText(int32_t coin, bool isMax);
    void UpdateLevelText(int32_t level);
    // The overlay shows while value is false.
    void SetActive(bool value);
    // A shake that starts during another finishes that one first. Nothing without a UiRect.
    void Shake();

    Engine::Ref<Engine::RichLabel> currencyText;
    Engine::Ref<Engine::RichLabel> levelText;
    Engine::Ref<Engine::SceneObject> disableImage;
    // Run in the order attached.
    Engine::ResponseList<> OnClicked;

private:
    Engine::Tween shake;
};

}  // namespace GameAssets::Scripts
