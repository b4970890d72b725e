/*
 * Turns a haptic request into a platform pattern, with the stored switch as the gate in front of
 * it. Enabling and disabling write the store and the cached flag together, while a request
 * refreshes the flag from the store first.
 */
#include "services/feedback/HapticManager.h"

#include "platform/haptics/Haptics.h"

namespace GameAssets::Scripts {

namespace {

Engine::Preferences& Prefs() { return Engine::Runtime::Current().Prefs(); }

Engine::HapticPattern PatternOf(HapticType type) {
    switch (type) {
        case HapticType::Medium:
            return Engine::HapticPattern::MediumImpact;
        case HapticType::Heavy:
            return Engine::HapticPattern::HeavyImpact;
        case HapticType::Success:
            return Engine::HapticPattern::Success;
        case HapticType::Failure:
            return Engine::HapticPattern::Failure;
        // Light leaves the switch instead of returning, so it shares the final return with values
        // outside the enumeration.
        case HapticType::Light:
            break;
    }
    return Engine::HapticPattern::LightImpact;
}

}  // namespace

void HapticManager::HapticFeedback(HapticType type) {
    isHapticOn = GetHapticStatus();
    if (!isHapticOn) return;
    Engine::Haptics::Current().Play(PatternOf(type));
}

void HapticManager::EnableHaptic() {
    Prefs().SetInt(hapticKey, 1);
    isHapticOn = true;
}

void HapticManager::DisableHaptic() {
    Prefs().SetInt(hapticKey, 0);
    isHapticOn = false;
}

bool HapticManager::GetHapticStatus() const { return Prefs().GetInt(hapticKey, 1) == 1; }

}  // namespace GameAssets::Scripts
