/*
 * Puts the loaded runtime on screen. Open makes the window, then the presentation on it, then the
 * UI renderer, which it hooks into the presentation's drawing and events. Frame is then called
 * until it returns false, after which ExitCode tells how the run ended. If the window or the
 * presentation cannot be made, Open gives nullptr.
 */
#include "app/WindowedRun.h"

#include <iostream>
#include <stdexcept>

#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"

namespace Overhead {

WindowedRun::WindowedRun(const Options& options, std::unique_ptr<Engine::SdlWindow> window)
    : window(std::move(window)) {
    // A run of a set number of frames also takes the fixed frame time of a headless run.
    if (options.frames) {
        settings.Frames = static_cast<uint64_t>(*options.frames);
        settings.FixedFrameTime = Engine::Runtime::HeadlessFrameTime;
    }
    settings.Screenshot = options.screenshotFile;
}

// Defined here because the header only declares SdlWindow and UiRenderer, and unique_ptr needs the
// full types to delete them.
WindowedRun::~WindowedRun() = default;

std::unique_ptr<WindowedRun> WindowedRun::Open(Engine::Runtime& runtime, const Options& options) {
    Engine::WindowSettings windowSettings;
    if (const auto size = Engine::ParseWindowSize(options.window)) windowSettings.Size = *size;
    std::string reason;
    std::unique_ptr<Engine::SdlWindow> window = Engine::SdlWindow::Open(windowSettings, reason);
    if (!window) {
        std::cerr << "overhead: no window (" << reason << "); running headless\n";
        return nullptr;
    }
    std::unique_ptr<WindowedRun> run(new WindowedRun(options, std::move(window)));
    try {
        run->presentation = std::make_unique<Engine::Presentation>(runtime, *run->window);
    } catch (const std::runtime_error& error) {
        std::cerr << "overhead: no window (" << error.what() << "); running headless\n";
        return nullptr;
    }
    // A window means a person is playing: sound and rumble reach real devices.
    Engine::Audio::Current().AllowDevice(true);
    // Both are allowed only once the presentation exists, so the headless ways out above do not
    // turn them on.
    Engine::Haptics::Current().AllowControllers(true);
    run->ui = std::make_unique<Engine::UiRenderer>(run->window->Handle(), run->window->GlContext());
    Engine::UiRenderer& ui = *run->ui;
    run->presentation->AddOverlay([&ui](const glm::ivec2& drawableSize) { ui.Draw(drawableSize); });
    run->presentation->AddEventTap([&ui](const SDL_Event& event) { ui.ProcessEvent(event); });
    return run;
}

bool WindowedRun::Frame(const std::function<void(uint64_t frame)>& beforeFrame) {
    try {
        // A std::runtime_error ends the run: the caller gets false, and the failure stays in
        // exitCode.
        return presentation->Frame(settings, beforeFrame);
    } catch (const std::runtime_error& error) {
        std::cerr << "overhead: " << error.what() << '\n';
        exitCode = ExitOutputFailed;
        return false;
    }
}

}  // namespace Overhead
