/*
 * Lists the haptic, sound, settings and analytics types in the type registry, pairing text names
 * with enum values, member fields and methods. The names are plain strings, separate from the C++
 * identifiers: renaming a member leaves its string unchanged, and a new member stays unlisted
 * until it is added here. Everything happens in one call on the registry passed in, and nothing is
 * kept afterwards.
 */
#include "services/ServiceTypes.h"

#include "services/analytics/AnalyticsHandler.h"
#include "services/feedback/SettingSwitches.h"

namespace GameAssets::Scripts {

void RegisterServiceTypes(Engine::TypeRegistry& registry) {
    // The enum's type name is spelled out here, whereas the classes below are registered by type
    // alone.
    registry.Enum<HapticType>("GameAssets.Scripts.HapticType", {{"Light", HapticType::Light},
                                                                {"Medium", HapticType::Medium},
                                                                {"Heavy", HapticType::Heavy},
                                                                {"Success", HapticType::Success},
                                                                {"Failure", HapticType::Failure}});
    registry.Component<HapticManager>()
        .Operation("HapticFeedback", &HapticManager::HapticFeedback)
        .Operation("EnableHaptic", &HapticManager::EnableHaptic)
        .Operation("DisableHaptic", &HapticManager::DisableHaptic);
    registry.Component<VornFramework::PlaySound>()
        .Field("sounds", &VornFramework::PlaySound::sounds)
        .Field("source", &VornFramework::PlaySound::source)
        .Operation("PlayRandom", &VornFramework::PlaySound::PlayRandom)
        .Operation("PlaySoundAtIndex", &VornFramework::PlaySound::PlaySoundAtIndex)
        .Operation("PlaySoundByClip", &VornFramework::PlaySound::PlaySoundByClip)
        .Operation("EnableSound", &VornFramework::PlaySound::EnableSound)
        .Operation("DisableSound", &VornFramework::PlaySound::DisableSound);
    registry.Component<SettingSwitch>()
        .Field("label", &SettingSwitch::label)
        .Field("onText", &SettingSwitch::onText)
        .Field("offText", &SettingSwitch::offText)
        .Operation("Toggle", &SettingSwitch::Toggle);
    // Both switches name SettingSwitch as their base, so the label, the two texts and Toggle are
    // not repeated; each adds only the reference to what it switches.
    registry.Component<HapticSwitch>().Inherits<SettingSwitch>().Field("haptics", &HapticSwitch::haptics);
    registry.Component<SoundSwitch>().Inherits<SettingSwitch>().Field("sound", &SoundSwitch::sound);
    // Registered as an asset, matching its base class, while the other classes here are
    // components. LevelName is public but not listed.
    registry.Asset<ZestraReporter>()
        .Field("currency", &ZestraReporter::currency)
        .Field("levels", &ZestraReporter::levels)
        .Operation("OnGameStart", &ZestraReporter::OnGameStart)
        .Operation("OnGameWon", &ZestraReporter::OnGameWon)
        .Operation("OnGameLost", &ZestraReporter::OnGameLost);
    // The event handlers are private and attached in OnEnable, so only the reporter reference is
    // listed.
    registry.Component<AnalyticsHandler>().Field("reporter", &AnalyticsHandler::reporter);
}

}  // namespace GameAssets::Scripts
