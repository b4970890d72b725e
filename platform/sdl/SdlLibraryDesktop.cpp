/*
 * Opens SDL2 at run time and binds each listed function by its name.
 */
#include "platform/core/DynamicLibrary.h"
#include "platform/sdl/SdlLibrary.h"

namespace Engine {

namespace {

SdlFunctions OpenSdl() {
    const DynamicLibrary library("libSDL2-2.0.so.0");
    SdlFunctions sdl;
#define OVERHEAD_SDL_BIND(name) library.Bind("SDL_" #name, sdl.name);
    OVERHEAD_SDL_FUNCTIONS(OVERHEAD_SDL_BIND)
#undef OVERHEAD_SDL_BIND
    return sdl;
}

}  // namespace

const SdlFunctions& Sdl() {
    // When OpenSdl throws, the static stays uninitialised, so a later call runs it again.
    static const SdlFunctions sdl = OpenSdl();
    return sdl;
}

}  // namespace Engine
