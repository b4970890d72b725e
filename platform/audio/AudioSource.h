#pragma once
// A sound emitter on a scene object: plays its own clip, or any clip once on top of whatever it
// is already playing. Muting keeps every play going silently, so unmuting mid-sound makes the
// rest of it heard; a muted play is still a play (it is traced). Sounds are not placed in space.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Engine {

class TypeRegistry;

class AudioSource final : public Component {
public:
    OVERHEAD_TYPE("Engine.AudioSource")

    // The clip Play() plays; a source without one plays nothing.
    Ref<AudioClip> Clip;
    // Whether Play() repeats the clip until Stop() or until the source is disabled.
    bool Loop = false;

    bool Mute() const { return mute; }
    void SetMute(bool value);
    float Volume() const { return volume; }
    // Clamped to 0…1; applies to the sounds already playing too.
    void SetVolume(float value);

    // Starts Clip from the beginning, replacing what the previous Play() started (one-shots go on).
    void Play();
    // Plays `clip` once, on top of everything this source plays. Throws MissingReferenceError for
    // an absent clip.
    void PlayOneShot(const Ref<AudioClip>& clip);
    // Stops every sound of this source, one-shots included.
    void Stop();
    // Whether the sound of the last Play() is still audible or would be (false without a device).
    bool IsPlaying() const;

    // A looping sound stops with its source; one-shots and single plays run to their end.
    void OnDisable() override;

private:
    friend void RegisterAudioTypes(TypeRegistry&);
    float EffectiveVolume() const { return mute ? 0.0f : volume; }

    bool mute = false;
    float volume = 1.0f;
    int channel = -1;  // the last Play()'s channel
};

}  // namespace Engine
