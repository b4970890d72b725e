#pragma once
// SDL_mixer's functions as the audio service calls them: Mixer().OpenAudio(…) for
// Mix_OpenAudio(…). On the desktop the library is opened by the first call, when a play first
// opens the audio device, instead of being linked: a run without sound never maps it, nor its
// decoders and what they bring (synthesisers, glib). In the browser it is linked in and Mixer()
// never fails. SDL's own functions come from Sdl() (platform/sdl/SdlLibrary.h).

#include <SDL_mixer.h>

// X(name) for each Mix_name the audio service calls; a new call adds its name here.
#define OVERHEAD_MIXER_FUNCTIONS(X) \
    X(OpenAudio)                    \
    X(CloseAudio)                   \
    X(AllocateChannels)             \
    X(LoadWAV_RW)                   \
    X(FreeChunk)                    \
    X(PlayChannel)                  \
    X(HaltChannel)                  \
    X(Playing)                      \
    X(Volume)

namespace Engine {

struct MixerFunctions {
#define OVERHEAD_MIXER_POINTER(name)             \
    using name##Pointer = decltype(&Mix_##name); \
    name##Pointer name = nullptr;
    OVERHEAD_MIXER_FUNCTIONS(OVERHEAD_MIXER_POINTER)
#undef OVERHEAD_MIXER_POINTER
};

// SDL_mixer, opened at the first call; throws std::runtime_error naming the library when it
// cannot be loaded or lacks one of the functions, and the next call tries again.
const MixerFunctions& Mixer();

}  // namespace Engine
