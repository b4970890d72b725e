/*
 * Plays clips on mixer channels. A play writes its trace line, opens the device if no earlier play
 * has settled that, fetches the clip's samples from a cache and starts them on the first free
 * channel, noting the owner there. Later volume changes, stops and queries go through Owns, which
 * checks that note. The state leaves Closed once, for Open or Silent, and never returns.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlLibrary.h"

namespace Engine {

namespace {

int MixerVolume(float volume) {
    // Clamped before scaling to the mixer's whole-number range: with a maximum of 128, 0.5 gives
    // 64 and 1.7 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Audio& Audio::Current() { return Runtime::Current().Service<Audio>(); }

Audio::~Audio() {
    // Channels are halted before the chunks are freed, since a playing channel still reads its
    // chunk. Chunks are loaded only once the state is Open, so the other states have none to free.
    if (state == State::Open) {
        Mixer().HaltChannel(-1);
        for (auto& [clip, chunk] : chunks) Mixer().FreeChunk(chunk);
        Mixer().CloseAudio();
    }
    // Tested apart from the state: if the subsystem started but the mixer could not open the
    // device, the state is Silent and the subsystem must still be shut down.
    if (subsystemStarted) Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Open() {
    if (state != State::Closed) return state == State::Open;
    std::string reason = "no audio device was allowed";
    if (deviceAllowed) {
        try {
            // Loaded first, so a missing library is named rather than failing halfway.
            const SdlFunctions& sdl = Sdl();
            const MixerFunctions& mixer = Mixer();
            if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
                reason = sdl.GetError();
            } else {
                subsystemStarted = true;
                if (mixer.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                    reason = sdl.GetError();
                } else {
                    mixer.AllocateChannels(ChannelCount);
                    // Sized along with the channels, so Owns may index it whenever the state is
                    // Open.
                    channelOwners.assign(ChannelCount, ObjectId{});
                    state = State::Open;
                    return true;
                }
            }
        } catch (const std::runtime_error& error) {
            reason = error.what();
        }
    }
    state = State::Silent;
    Log::Warning("Sound is off for this run (" + reason + "); clips play silently");
    return false;
}

Mix_Chunk& Audio::Samples(const AudioClip& clip) {
    if (auto it = chunks.find(clip.Id()); it != chunks.end()) return *it->second;
    // Checked again here: the file may have changed since the content was checked.
    if (auto problem = clip.FileProblem(contentRoot))
        throw std::runtime_error("Audio clip '" + clip.Name() + "': " + *problem);
    const std::filesystem::path file = contentRoot / clip.File;
    // The final 1 hands the file stream to the mixer, which closes it even when the load fails.
    Mix_Chunk* chunk = Mixer().LoadWAV_RW(Sdl().RWFromFile(file.string().c_str(), "rb"), 1);
    if (!chunk) {
        throw std::runtime_error("Audio clip '" + clip.Name() + "' cannot read '" + file.string() +
                                 "': " + Sdl().GetError());
    }
    chunks.emplace(clip.Id(), chunk);
    return *chunk;
}

int Audio::Play(const AudioClip& clip, const AudioPlay& play) {
    // Recorded before the device is tried, so a play that ends up silent, dropped or throwing
    // still leaves its line.
    if (Runtime::Exists()) {
        Trace& trace = Runtime::Current().Trace();
        if (trace.IsOn()) {
            nlohmann::json fields{{"clip", clip.Name()}};
            if (!play.from.empty()) fields["object"] = play.from;
            if (play.muted) fields["muted"] = true;
            trace.Record("sound", fields);
        }
    }
    if (!Open()) return -1;
    Mix_Chunk& chunk = Samples(clip);
    // The channel is picked here rather than by the mixer so that its volume is in place before
    // the first sample is mixed. Only this thread starts channels, so a free one stays free.
    const MixerFunctions& mixer = Mixer();
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (mixer.Playing(channel)) continue;
        mixer.Volume(channel, MixerVolume(play.volume));
        // A loop count of -1 repeats until the channel is halted; 0 plays the clip once.
        if (mixer.PlayChannel(channel, &chunk, play.loop ? -1 : 0) != channel) return -1;
        channelOwners[static_cast<size_t>(channel)] = play.owner;
        return channel;
    }
    return -1;
}

bool Audio::Owns(ObjectId owner, int channel) const {
    // Until the device opens the owner list is empty; returning here also keeps a mere query from
    // loading the mixer library.
    if (state != State::Open || channel < 0 || channel >= ChannelCount) return false;
    // The owner's id stays noted after its sound ends, so the channel must also be playing.
    return channelOwners[static_cast<size_t>(channel)] == owner && Mixer().Playing(channel);
}

void Audio::SetVolume(ObjectId owner, float volume) {
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (Owns(owner, channel)) Mixer().Volume(channel, MixerVolume(volume));
    }
}

void Audio::Stop(ObjectId owner, int channel) {
    for (int c = 0; c < ChannelCount; ++c) {
        if ((channel < 0 || c == channel) && Owns(owner, c)) Mixer().HaltChannel(c);
    }
}

bool Audio::IsPlaying(ObjectId owner, int channel) const { return Owns(owner, channel); }

float Audio::AudibleVolume(ObjectId owner) const {
    int loudest = 0;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // A volume of -1 reads the channel's setting without changing it.
        if (Owns(owner, channel)) loudest = std::max(loudest, Mixer().Volume(channel, -1));
    }
    return static_cast<float>(loudest) / MIX_MAX_VOLUME;
}

}  // namespace Engine
