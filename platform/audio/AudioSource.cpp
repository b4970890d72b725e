/*
 * Passes a source's plays, stops and volume changes to the current audio service under the
 * source's own id, which is how the service finds its channels.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"

namespace Engine {

void AudioSource::SetMute(bool value) {
    mute = value;
    Audio::Current().SetVolume(Id(), EffectiveVolume());
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    Audio::Current().SetVolume(Id(), EffectiveVolume());
}

void AudioSource::Play() {
    AudioClip* clip = Clip.Get();
    if (!clip) return;
    Audio& audio = Audio::Current();
    audio.Stop(Id(), channel);
    channel = audio.Play(*clip, {Id(), Owner().Path(), EffectiveVolume(), Loop, mute});
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip) {
    // The returned channel is not kept, so the member still refers to the last Play().
    Audio::Current().Play(*clip, {Id(), Owner().Path(), EffectiveVolume(), false, mute});
}

void AudioSource::Stop() {
    Audio::Current().Stop(Id());
    channel = -1;
}

bool AudioSource::IsPlaying() const { return Audio::Current().IsPlaying(Id(), channel); }

void AudioSource::OnDisable() {
    // The channel check matters because Stop takes -1 as every channel of the owner, one-shots
    // included.
    if (Loop && channel >= 0) Audio::Current().Stop(Id(), channel);
}

}  // namespace Engine
