#pragma once
// SDL2's functions as the engine calls them: Sdl().CreateWindow(…) for SDL_CreateWindow(…).
//
// On the desktop libSDL2 is opened by the first call of Sdl(), which the window makes when it is
// asked for, instead of being linked: a headless run then never maps it, nor the display, sound
// and input libraries it brings. Everything that calls SDL either runs only once a window is
// open (input, presentation, the UI, sound and rumble, which the window allows) or is the window.
// In the browser SDL is linked in and Sdl() never fails.

#include <SDL.h>

// X(name) for each SDL_name the engine calls; a new call adds its name here.
#define OVERHEAD_SDL_FUNCTIONS(X) \
    X(InitSubSystem)              \
    X(QuitSubSystem)              \
    X(GetError)                   \
    X(Delay)                      \
    X(GetPerformanceCounter)      \
    X(GetPerformanceFrequency)    \
    X(PollEvent)                  \
    X(CreateWindow)               \
    X(DestroyWindow)              \
    X(GetWindowID)                \
    X(GetWindowSize)              \
    X(GL_SetAttribute)            \
    X(GL_GetAttribute)            \
    X(GL_CreateContext)           \
    X(GL_DeleteContext)           \
    X(GL_GetProcAddress)          \
    X(GL_GetDrawableSize)         \
    X(GL_SetSwapInterval)         \
    X(GL_SwapWindow)              \
    X(NumJoysticks)               \
    X(JoystickUpdate)             \
    X(JoystickInstanceID)         \
    X(IsGameController)           \
    X(GameControllerOpen)         \
    X(GameControllerClose)        \
    X(GameControllerGetAttached)  \
    X(GameControllerGetJoystick)  \
    X(GameControllerRumble)       \
    X(RWFromFile)

namespace Engine {

struct SdlFunctions {
#define OVERHEAD_SDL_POINTER(name)               \
    using name##Pointer = decltype(&SDL_##name); \
    name##Pointer name = nullptr;
    OVERHEAD_SDL_FUNCTIONS(OVERHEAD_SDL_POINTER)
#undef OVERHEAD_SDL_POINTER
};

// SDL2, opened at the first call; throws std::runtime_error naming the library when it cannot be
// loaded or lacks one of the functions, and the next call tries again.
const SdlFunctions& Sdl();

}  // namespace Engine
