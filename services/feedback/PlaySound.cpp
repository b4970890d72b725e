/*
 * Plays clips through one audio source and keeps its mute state in step with a stored switch.
 * Random and indexed requests both end in PlaySoundByClip, which leaves muting to the source.
 */
#include "services/feedback/PlaySound.h"

#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"

namespace VornFramework {

namespace {

Engine::Preferences& Prefs() { return Engine::Runtime::Current().Prefs(); }

}  // namespace

void PlaySound::OnCreate() {
    // Applying the state also writes it back: an absent key becomes 0, and a stored 2 counts as
    // muted and becomes 1.
    if (IsActive()) {
        EnableSound();
    } else {
        DisableSound();
    }
}

void PlaySound::PlayRandom() {
    if (sounds.empty()) throw std::out_of_range("'" + Owner().Path() + "' has no sounds to choose from");
    PlaySoundAtIndex(Engine::Runtime::Current().Rng().Range(0, static_cast<int>(sounds.size())));
}

void PlaySound::PlaySoundAtIndex(int32_t index) {
    // The sign is tested before the cast, since −1 as size_t would be a huge number.
    if (index < 0 || static_cast<size_t>(index) >= sounds.size()) {
        throw std::out_of_range("'" + Owner().Path() + "' has no sound " + std::to_string(index) +
                                " (it has " + std::to_string(sounds.size()) + ")");
    }
    PlaySoundByClip(sounds[static_cast<size_t>(index)]);
}

void PlaySound::PlaySoundByClip(const Engine::Ref<Engine::AudioClip>& clip) { source->PlayOneShot(clip); }

void PlaySound::EnableSound() {
    // Mutes or unmutes this source alone, though the stored key is shared by all players.
    source->SetMute(false);
    Prefs().SetInt(soundKey, 0);
}

void PlaySound::DisableSound() {
    source->SetMute(true);
    Prefs().SetInt(soundKey, 1);
}

bool PlaySound::IsActive() const { return Prefs().GetInt(soundKey, 0) == 0; }

}  // namespace VornFramework
