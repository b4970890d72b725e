#pragma once
// The audio service: mixes clips on SDL_mixer channels. A runtime service
// (Runtime::Service<Audio>()); sources (AudioSource) are its usual callers.
//
// The device is opened lazily, on the first play, and only once the device has been allowed
// (the window does that; headless runs never touch a device). Without a device, whether it was
// never allowed or failed to open, every play is silent and one warning says so, once per run.
// Silent or not, every play is recorded as a "sound" trace line with the clip's name, so
// headless runs show what the player would have heard.
//
// A channel belongs to the source that started it until the mixer hands it to another play;
// volume changes and stops name the owner, so a channel that finished and was reused by someone
// else is never touched by its former owner.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"

struct Mix_Chunk;

namespace Engine {

class AudioClip;

struct AudioPlay {
    ObjectId owner;       // the source that plays, for later volume changes and stops
    std::string from;     // where the play comes from, for the trace (an object path); may be empty
    float volume = 1.0f;  // 0…1; 0 plays silently
    bool loop = false;
    bool muted = false;  // recorded in the trace; the caller passes volume 0 for it
};

class Audio {
public:
    // Channels mixed at once; a play finding none free is dropped (still traced).
    static constexpr int ChannelCount = 32;

    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The audio service of the current runtime.
    static Audio& Current();

    // Lets the next play open the audio device. Has no effect once a play has found no device.
    void AllowDevice(bool allowed) { deviceAllowed = allowed; }
    // Clip files are read relative to this folder (default "content").
    void SetContentRoot(std::filesystem::path root) { contentRoot = std::move(root); }
    // False until a play has opened the device; then true for the run.
    bool IsDeviceOpen() const { return state == State::Open; }

    // Starts `clip` and returns its channel, or -1 when nothing is audible (no device, or every
    // channel busy). With an open device, a clip whose file cannot be read throws
    // std::runtime_error naming the file.
    int Play(const AudioClip& clip, const AudioPlay& play);
    // Sets the volume (0…1) of every channel `owner` is still playing.
    void SetVolume(ObjectId owner, float volume);
    // Stops `channel` if `owner` still plays on it; every channel of `owner` when channel is -1.
    void Stop(ObjectId owner, int channel = -1);
    bool IsPlaying(ObjectId owner, int channel) const;
    // The loudest volume (0…1) among the channels `owner` plays; 0 when it plays none.
    float AudibleVolume(ObjectId owner) const;

private:
    enum class State { Closed, Open, Silent };

    bool Open();
    Mix_Chunk& Samples(const AudioClip& clip);
    bool Owns(ObjectId owner, int channel) const;

    State state = State::Closed;
    bool deviceAllowed = false;
    bool subsystemStarted = false;
    std::filesystem::path contentRoot{"content"};
    std::map<ObjectId, Mix_Chunk*> chunks;  // by clip; clips live all run
    std::vector<ObjectId> channelOwners;
};

}  // namespace Engine
