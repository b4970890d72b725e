#pragma once
// A sound player next to an audio source: plays a random, an indexed or a given clip once, on
// top of what the source already plays, and mutes or unmutes its source. The sound switch lives
// in the preferences store under "sound-enabled" (0 = on, 1 = muted, on when absent); each
// PlaySound applies it to its own source when it is created.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace VornFramework {

class PlaySound final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.PlaySound")

    static constexpr std::string_view soundKey = "sound-enabled";

    void OnCreate() override;

    // Throws std::out_of_range when `sounds` is empty or the index is outside it.
    void PlayRandom();
    void PlaySoundAtIndex(int32_t index);
    void PlaySoundByClip(const Engine::Ref<Engine::AudioClip>& clip);
    void EnableSound();
    void DisableSound();
    bool IsActive() const;

    std::vector<Engine::Ref<Engine::AudioClip>> sounds;
    Engine::Ref<Engine::AudioSource> source;
};

}  // namespace VornFramework
