#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context that stays current on the
// main thread for the window's whole life. Opening it loads SDL2 (platform/sdl) and the context's
// GL functions (platform/render/GlFunctions.h); a run that never asks for a window loads neither.
//
// Portrait 540x960 by default and resizable; the game lays itself out in the 1080x1920 reference
// screen whatever the window's size (see SdlInput.h for how pixels map to it).

#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct WindowSettings {
    static constexpr glm::ivec2 DefaultSize{540, 960};

    glm::ivec2 Size = DefaultSize;
    std::string Title = "Overhead";
    // Swap in step with the display. Benchmarks turn it off to measure the frame itself.
    bool Vsync = true;
    // Multisampling for smooth edges: samples per pixel asked for; where the display cannot give
    // them the window opens without (0 or 1: none).
    int Samples = 4;
};

// "540x960" → {540, 960}; nothing for any other text or a zero side.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text);

class SdlWindow {
public:
    // The window, or nullptr with `reason` filled when there is no display to open it on, no
    // OpenGL 3.3 core there, or no SDL2 library to open it with (the reason names the library). Nothing is
    // left initialised after a failure, so the caller can go on headless.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& reason);

    // Destroys the context and the window; every GL object must be gone by then.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    void* GlContext() const { return context; }
    // In the units of mouse events; the drawable size may differ on high-density displays.
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    // Samples per pixel of the window's framebuffer (0 when not multisampled).
    int Samples() const;
    // Samples per pixel the 3D scene is drawn with in a target of its own, resolved into the
    // window's single-sampled framebuffer before anything is drawn over it (the browser's; see
    // platform/render/MultisampledTarget.h); 0 where the scene is drawn into the window's own.
    int SceneSamples() const { return sceneSamples; }
    void Swap();

private:
    SdlWindow(SDL_Window* window, SDL_GLContext context, bool controllers, int sceneSamples)
        : window(window), context(context), controllers(controllers), sceneSamples(sceneSamples) {}

    SDL_Window* window;
    SDL_GLContext context;
    bool controllers;  // this window holds a use of SDL's controller subsystem
    int sceneSamples;
};

}  // namespace Engine
