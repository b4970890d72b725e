#pragma once
// The windowed run of the game: a window, the renderer and the UI over the already loaded
// runtime, frames until the window closes or --frames ran, and the --screenshot of the last one.

#include <cstdint>
#include <functional>

#include "app/Options.h"

namespace Engine {
class Runtime;
}

namespace Overhead {

// What RunWindowed returns when no window could be opened (no display, no OpenGL 3.3 core) and
// no frame has run: the caller goes on headless. Never a process exit code. The reason has been
// printed by then.
inline constexpr int WindowedNoDisplay = -1;

// Runs the game in a window of options.window (540x960 without it). `beforeFrame` runs before
// each frame with the frame count that frame will have, after the window's events were taken in
// (scripted input goes there). Returns an exit code (ExitOutputFailed when the screenshot could
// not be written), or WindowedNoDisplay.
int RunWindowed(Engine::Runtime& runtime, const Options& options, const std::function<void(uint64_t frame)>& beforeFrame);

}  // namespace Overhead
