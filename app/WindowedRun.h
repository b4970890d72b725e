#pragma once
// The windowed run of the game: a window, the renderer and the UI over the already loaded
// runtime, frames until the window closes or --frames ran, and the --screenshot of the last one.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "app/Options.h"
#include "platform/window/Presentation.h"

namespace Engine {
class Runtime;
class SdlWindow;
class UiRenderer;
}  // namespace Engine

namespace Overhead {

class WindowedRun {
public:
    // Opens a window of options.window (540x960 without it) over `runtime`; nullptr when none
    // could be opened (no display, no GL context of the target's kind), the reason printed by
    // then, and no frame run: the caller goes on headless.
    static std::unique_ptr<WindowedRun> Open(Engine::Runtime& runtime, const Options& options);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Runs one frame (see Engine::Presentation::Frame); false once the run is over. `beforeFrame`
    // runs before the frame with the frame count it will have, after the window's events were
    // taken in (scripted input goes there).
    bool Frame(const std::function<void(uint64_t frame)>& beforeFrame);
    // ExitDone, or ExitOutputFailed once the screenshot could not be written.
    int ExitCode() const { return exitCode; }

private:
    WindowedRun(const Options& options, std::unique_ptr<Engine::SdlWindow> window);

    // Everything drawing with the window's context is declared after it, so it goes first.
    std::unique_ptr<Engine::SdlWindow> window;
    std::unique_ptr<Engine::Presentation> presentation;
    std::unique_ptr<Engine::UiRenderer> ui;
    Engine::LoopSettings settings;
    int exitCode = ExitDone;
};

}  // namespace Overhead
