#include "platform/window/SdlWindow.h"

#include <charconv>
#include <cstdlib>

#include "platform/host/Host.h"
#include "platform/render/Gl.h"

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
    if (SDL_InitSubSystem(WindowSubsystems) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    // Controllers are optional: a machine without the subsystem still gets its window.
    const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    const auto fail = [&](std::string why) -> std::unique_ptr<SdlWindow> {
        reason = std::move(why);
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(WindowSubsystems);
        return nullptr;
    };

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, Gl::ContextMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, Gl::ContextMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        Gl::Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // In the browser the scene is multisampled in a target of its own, with its own depth; the
    // page's canvas then needs neither.
    const int sceneSamples = Gl::Es && settings.Samples > 1 ? settings.Samples : 0;
    const int windowSamples = sceneSamples > 0 ? 0 : settings.Samples;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, sceneSamples > 0 ? 0 : 24);
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    const Uint32 windowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                               (Host::HighDensityWindows() ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    // With multisampling first; a display that has no multisampled visual, or a driver that
    // refuses the context, gets a plain window instead.
    for (const int samples : {windowSamples > 1 ? windowSamples : 0, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.Size.x, settings.Size.y, windowFlags);
        if (window) context = SDL_GL_CreateContext(window);
        if (context || samples == 0) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!window) return fail(SDL_GetError());
    if (!context) {
        std::string why = std::string("no ") + Gl::ContextName + " context: " + SDL_GetError();
        SDL_DestroyWindow(window);
        return fail(why);
    }
    if (std::string why; !Gl::LoadFunctions(why)) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return fail(why);
    }
    SDL_GL_SetSwapInterval(settings.Vsync ? 1 : 0);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, controllers, sceneSamples));
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(WindowSubsystems);
}

glm::ivec2 SdlWindow::Size() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

int SdlWindow::Samples() const {
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    return samples;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

}  // namespace Engine
