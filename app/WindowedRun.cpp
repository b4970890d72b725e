/*
 * Opens the window and builds the presentation on it, hooks the UI in as overlay and event tap,
 * then gives control to the presentation's loop until that returns. A failure before the loop
 * gives WindowedNoDisplay, so the caller can still go on headless; a runtime_error out of the loop
 * gives ExitOutputFailed instead, as frames may have run by then.
 */
#include "app/WindowedRun.h"

#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/CommandLine.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"

namespace Overhead {

int RunWindowed(Engine::Runtime& runtime, const Options& options, const std::function<void(uint64_t frame)>& beforeFrame) {
    Engine::WindowSettings settings;
    // When no size comes back, the settings keep their default.
    if (const auto size = Engine::ParseWindowSize(options.window)) settings.Size = *size;
    std::string reason;
    const std::unique_ptr<Engine::SdlWindow> window = Engine::SdlWindow::Open(settings, reason);
    if (!window) {
        std::cerr << "overhead: no window (" << reason << "); running headless\n";
        return WindowedNoDisplay;
    }

    // Everything drawing with the window's context is declared after it, so it goes first.
    std::unique_ptr<Engine::Presentation> presentation;
    try {
        presentation = std::make_unique<Engine::Presentation>(runtime, *window);
    } catch (const std::runtime_error& error) {
        std::cerr << "overhead: no window (" << error.what() << "); running headless\n";
        return WindowedNoDisplay;
    }
    // A window means a person is playing: sound and rumble reach real devices.
    Engine::Audio::Current().AllowDevice(true);
    Engine::Haptics::Current().AllowControllers(true);
    Engine::UiRenderer ui(window->Handle(), window->GlContext());
    // Both callbacks hold ui by reference, and ui is destroyed before presentation, so they must
    // not be called once the loop below has ended.
    presentation->AddOverlay([&ui](const glm::ivec2& drawableSize) { ui.Draw(drawableSize); });
    presentation->AddEventTap([&ui](const SDL_Event& event) { ui.ProcessEvent(event); });

    Engine::LoopSettings loop;
    // Only a counted run gets the fixed headless frame time; otherwise both fields keep their
    // defaults.
    if (options.frames) {
        loop.Frames = static_cast<uint64_t>(*options.frames);
        loop.FixedFrameTime = Engine::Runtime::HeadlessFrameTime;
    }
    loop.Screenshot = options.screenshotFile;
    try {
        presentation->Run(loop, beforeFrame);
    } catch (const std::runtime_error& error) {
        std::cerr << "overhead: " << error.what() << '\n';
        return ExitOutputFailed;
    }
    return ExitDone;
}

}  // namespace Overhead
