/*
 * Fills the table once, at the first call, with addresses of the linked SDL.
 */
#include "platform/sdl/SdlLibrary.h"

namespace Engine {

const SdlFunctions& Sdl() {
#define OVERHEAD_SDL_ADDRESS(name) .name = &SDL_##name,
    static const SdlFunctions sdl{OVERHEAD_SDL_FUNCTIONS(OVERHEAD_SDL_ADDRESS)};
#undef OVERHEAD_SDL_ADDRESS
    return sdl;
}

}  // namespace Engine
