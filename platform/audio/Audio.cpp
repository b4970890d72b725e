#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioClip.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace Engine {

namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Audio& Audio::Current() { return Runtime::Current().Service<Audio>(); }

Audio::~Audio() {
    if (state == State::Open) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::Open() {
    if (state != State::Closed) return state == State::Open;
    std::string reason = "no audio device was allowed";
    if (deviceAllowed) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
        } else {
            subsystemStarted = true;
            if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                reason = Mix_GetError();
            } else {
                Mix_AllocateChannels(ChannelCount);
                channelOwners.assign(ChannelCount, ObjectId{});
                state = State::Open;
                return true;
            }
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
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        throw std::runtime_error("Audio clip '" + clip.Name() + "' cannot read '" + file.string() +
                                 "': " + Mix_GetError());
    }
    chunks.emplace(clip.Id(), chunk);
    return *chunk;
}

int Audio::Play(const AudioClip& clip, const AudioPlay& play) {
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
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (Mix_Playing(channel)) continue;
        Mix_Volume(channel, MixerVolume(play.volume));
        if (Mix_PlayChannel(channel, &chunk, play.loop ? -1 : 0) != channel) return -1;
        channelOwners[static_cast<size_t>(channel)] = play.owner;
        return channel;
    }
    return -1;
}

bool Audio::Owns(ObjectId owner, int channel) const {
    if (state != State::Open || channel < 0 || channel >= ChannelCount) return false;
    return channelOwners[static_cast<size_t>(channel)] == owner && Mix_Playing(channel);
}

void Audio::SetVolume(ObjectId owner, float volume) {
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (Owns(owner, channel)) Mix_Volume(channel, MixerVolume(volume));
    }
}

void Audio::Stop(ObjectId owner, int channel) {
    for (int c = 0; c < ChannelCount; ++c) {
        if ((channel < 0 || c == channel) && Owns(owner, c)) Mix_HaltChannel(c);
    }
}

bool Audio::IsPlaying(ObjectId owner, int channel) const { return Owns(owner, channel); }

float Audio::AudibleVolume(ObjectId owner) const {
    int loudest = 0;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if (Owns(owner, channel)) loudest = std::max(loudest, Mix_Volume(channel, -1));
    }
    return static_cast<float>(loudest) / MIX_MAX_VOLUME;
}

}  // namespace Engine
