/*
 * Passes clicks on, writes the labels and plays the refusal shake; what a click means is left to
 * the listeners.
 */
#include "economy/upgrades/UpgradeButton.h"

#include <cmath>
#include <string>

#include "platform/tween/Tweens.h"
#include "platform/ui/UiRect.h"

namespace GameAssets::Scripts {

void UpgradeButton::OnClick() {
    if (!OnClicked.IsEmpty()) OnClicked.Invoke();
}

void UpgradeButton::UpdateCoinText(int32_t coin, bool isMax) {
    currencyText->SetText(isMax ? std::string("MAX") : "$" + std::to_string(coin));
}

void UpgradeButton::UpdateLevelText(int32_t level) { levelText->SetText("Level " + std::to_string(level)); }

void UpgradeButton::SetActive(bool value) { disableImage->SetActive(!value); }

void UpgradeButton::Shake() {
    constexpr float Duration = 0.4f;
    constexpr float Travel = 22.0f;  // screen units
    constexpr float Swings = 4.0f;
    Engine::UiRect* rect = GetComponent<Engine::UiRect>();
    if (!rect) return;
    // Finishing the old shake first puts the button back at rest. Otherwise `rest` would be read
    // in mid-swing and repeated clicks would make the button drift.
    if (shake.IsActive()) shake.Complete();
    const glm::vec2 rest = rect->Position;
    Engine::Ref<Engine::UiRect> shaken(*rect);
    shake = Engine::Tweens::Float(0.0f, 1.0f, Duration, [shaken, rest](float t) {
                if (!shaken) return;
                // Four full sine swings that fade out: at t = 1/16 the sine peaks and the offset
                // is 22 × 0.9375, about 20.6 units; at t = 1 the fade factor is 0, so the button
                // ends at `rest`.
                const float swing = std::sin(t * Swings * 6.2831853f) * (1.0f - t);
                shaken->Position = rest + glm::vec2(Travel * swing, 0.0f);
            }).SetLink(*this);
}

}  // namespace GameAssets::Scripts
