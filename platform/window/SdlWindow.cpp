#include "platform/window/SdlWindow.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "platform/host/Host.h"
#include "platform/render/Gl.h"
#include "platform/sdl/SdlLibrary.h"

namespace Engine {

namespace {

constexpr Uint32 WindowSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// SDL would otherwise probe every video driver it has, and some of them complain on the console
// on the way; where no display server is named and no driver is asked for, there is none.
bool DisplayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(variable); value && *value) return true;
    }
    return false;
}

}  // namespace

std::optional<glm::ivec2> ParseWindowSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParseSide(text.substr(0, x));
    const auto height = ParseSide(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return glm::ivec2(*width, *height);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& reason) {
    if (!DisplayNamed()) {
        reason = "no display is set";
        return nullptr;
    }
    const SdlFunctions* loaded = nullptr;
    try {
        loaded = &Sdl();
    } catch (const std::runtime_error& error) {
        reason = error.what();
        return nullptr;
    }
    const SdlFunctions& sdl = *loaded;
    if (sdl.InitSubSystem(WindowSubsystems) != 0) {
        reason = sdl.GetError();
        return nullptr;
    }
    // Controllers are optional: a machine without the subsystem still gets its window.
    const bool controllers = sdl.InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    const auto fail = [&](std::string why) -> std::unique_ptr<SdlWindow> {
        reason = std::move(why);
        if (controllers) sdl.QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        sdl.QuitSubSystem(WindowSubsystems);
        return nullptr;
    };

    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, Gl::ContextMajorVersion);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, Gl::ContextMinorVersion);
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        Gl::Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // In the browser the scene is multisampled in a target of its own, with its own depth; the
    // page's canvas then needs neither.
    const int sceneSamples = Gl::Es && settings.Samples > 1 ? settings.Samples : 0;
    const int windowSamples = sceneSamples > 0 ? 0 : settings.Samples;
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, sceneSamples > 0 ? 0 : 24);
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    const Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                               (Host::HighDensityWindows() ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    // With multisampling first; a display that has no multisampled visual, or a driver that
    // refuses the context, gets a plain window instead.
    for (const int samples : {windowSamples > 1 ? windowSamples : 0, 0}) {
        sdl.GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        sdl.GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window = sdl.CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.Size.x, settings.Size.y, windowFlags);
        if (window) context = sdl.GL_CreateContext(window);
        if (context || samples == 0) break;
        if (window) sdl.DestroyWindow(window);
        window = nullptr;
    }
    if (!window) return fail(sdl.GetError());
    if (!context) {
        std::string why = std::string("no ") + Gl::ContextName + " context: " + sdl.GetError();
        sdl.DestroyWindow(window);
        return fail(why);
    }
    if (std::string why; !Gl::LoadFunctions(sdl.GL_GetProcAddress, why)) {
        sdl.GL_DeleteContext(context);
        sdl.DestroyWindow(window);
        return fail(why);
    }
    sdl.GL_SetSwapInterval(settings.Vsync ? 1 : 0);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, controllers, sceneSamples));
}

SdlWindow::~SdlWindow() {
    const SdlFunctions& sdl = Sdl();
    sdl.GL_DeleteContext(context);
    sdl.DestroyWindow(window);
    if (controllers) sdl.QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sdl.QuitSubSystem(WindowSubsystems);
}

void SdlWindow::Swap() { Sdl().GL_SwapWindow(window); }

glm::ivec2 SdlWindow::Size() const {
    glm::ivec2 size{0};
    Sdl().GetWindowSize(window, &size.x, &size.y);
    return size;
}

int SdlWindow::Samples() const {
    int samples = 0;
    Sdl().GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    return samples;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    Sdl().GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

}  // namespace Engine
