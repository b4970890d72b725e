/*
 * Connects the audio types to content: one function registers their fields, operations and enum
 * names, the other builds a rule that checks the clips' files.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Asset<AudioClip>().Field("File", &AudioClip::File);
    // Mute and Volume bind to private members, not to the setters, hence the friend declaration in
    // AudioSource.
    registry.Component<AudioSource>()
        .Field("Clip", &AudioSource::Clip)
        .Field("Loop", &AudioSource::Loop)
        .Field("Mute", &AudioSource::mute)
        .Field("Volume", &AudioSource::volume)
        .Operation("Play", &AudioSource::Play)
        .Operation("PlayOneShot", &AudioSource::PlayOneShot)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("SetMute", &AudioSource::SetMute)
        .Operation("SetVolume", &AudioSource::SetVolume);
    registry.Enum<HapticPattern>("Engine.HapticPattern", HapticPatternNames);
}

ContentRule AudioClipsRule() {
    return [](ContentReview& review) {
        // Reports each faulty clip and goes on, so one pass lists them all.
        for (const AudioClip* clip : review.Assets().AllOfType<AudioClip>()) {
            if (auto problem = clip->FileProblem(review.ContentRoot()))
                review.Problem(*clip, "/fields/File", *problem);
        }
    };
}

}  // namespace Engine
