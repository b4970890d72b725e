/*
 * Opens the SDL2_mixer shared library on the first Mixer() call and binds each listed function by
 * its Mix_ name into one table kept for later calls.
 */
#include "platform/audio/MixerLibrary.h"
#include "platform/core/DynamicLibrary.h"

namespace Engine {

namespace {

MixerFunctions OpenMixer() {
    const DynamicLibrary library("libSDL2_mixer-2.0.so.0");
    MixerFunctions mixer;
#define OVERHEAD_MIXER_BIND(name) library.Bind("Mix_" #name, mixer.name);
    OVERHEAD_MIXER_FUNCTIONS(OVERHEAD_MIXER_BIND)
#undef OVERHEAD_MIXER_BIND
    return mixer;
}

}  // namespace

const MixerFunctions& Mixer() {
    static const MixerFunctions mixer = OpenMixer();
    return mixer;
}

}  // namespace Engine
