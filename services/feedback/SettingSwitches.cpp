/*
 * Flips a setting and refreshes its label from the stored state, not from the value just
 * requested.
 */
#include "services/feedback/SettingSwitches.h"

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

void SettingSwitch::Toggle() {
    Switch(!IsOn());
    Show();
}

void SettingSwitch::Show() { label->SetText(IsOn() ? onText : offText); }

void HapticSwitch::Switch(bool on) {
    if (on) {
        haptics->EnableHaptic();
    } else {
        haptics->DisableHaptic();
    }
}

void SoundSwitch::Switch(bool on) {
    // The players write the preference themselves, each the same value, so with none found nothing
    // is stored.
    for (VornFramework::PlaySound* player :
         Engine::Runtime::Current().FindAll<VornFramework::PlaySound>(true)) {
        if (on) {
            player->EnableSound();
        } else {
            player->DisableSound();
        }
    }
}

}  // namespace GameAssets::Scripts
