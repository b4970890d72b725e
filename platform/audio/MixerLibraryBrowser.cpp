/*
 * Builds the mixer function table on first use from the addresses of linked Mix_ functions.
 */
#include "platform/audio/MixerLibrary.h"

namespace Engine {

const MixerFunctions& Mixer() {
#define OVERHEAD_MIXER_ADDRESS(name) .name = &Mix_##name,
    static const MixerFunctions mixer{OVERHEAD_MIXER_FUNCTIONS(OVERHEAD_MIXER_ADDRESS)};
#undef OVERHEAD_MIXER_ADDRESS
    return mixer;
}

}  // namespace Engine
