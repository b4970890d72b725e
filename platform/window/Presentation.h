#pragma once
// The windowed frame: platform events, one runtime frame at the measured (clamped) frame time,
// the picture, the swap. Host::RunFrames calls Frame until the window closes or a frame budget is
// spent: in a loop on the desktop, from the page's animation frames in the browser. On the
// desktop each frame lasts at least 1 / the runtime's TargetFrameRate (none when it is 0 or
// less): where vsync is off or does not block, the frame sleeps out the rest of the one before
// instead of spinning; the browser's animation frames pace themselves.
//
// Before each frame's input the screen service (platform/screen/Screen.h) is told the drawable's
// size, so fingers, hit tests and UI drawing map pixels to units alike.
//
// While it exists it is a module of the runtime: in the render step of each frame it draws the 3D
// scene, then every overlay in the order they were added (the UI is one). Platform events are
// turned into input injections just before the frame's input step; every event also goes to the
// event taps, in order, whatever the input service makes of it.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace Engine {

class MultisampledTarget;
class SdlWindow;
class SdlInput;

struct LoopSettings {
    // Stop after this many frames; none: run until the window is closed.
    std::optional<uint64_t> Frames;
    // Write a PNG of the last frame here (empty: none). A run cut short by closing the window
    // pictures the state it stopped in.
    std::filesystem::path Screenshot;
    // A stalled frame (a dragged window, a breakpoint) advances the game by at most this much.
    float MaxFrameTime = 0.1f;
    // When set, every frame advances the game by exactly this much instead of the measured time,
    // so a counted run (a screenshot of frame N) shows the same moment however busy the machine is.
    std::optional<float> FixedFrameTime;
};

class Presentation final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Presentation; }
    using Overlay = std::function<void(const glm::ivec2& drawableSize)>;
    using EventTap = std::function<void(const SDL_Event&)>;

    // Needs the window's context current; throws std::runtime_error when the renderer cannot
    // be built on it.
    Presentation(Runtime& runtime, SdlWindow& window, RendererSettings settings = {});
    ~Presentation() override;
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    Renderer& GetRenderer() { return *renderer; }
    SdlWindow& Window() { return window; }
    void AddOverlay(Overlay overlay) { overlays.push_back(std::move(overlay)); }
    void AddEventTap(EventTap tap) { taps.push_back(std::move(tap)); }

    // Runs one frame of a run with `settings`; false once the run is over (the window closed or
    // the budget is spent), when nothing more may be asked of it. `beforeFrame` runs before the
    // frame with the frame count it will have (Runtime::Time().frameCount during it), after the
    // platform events were taken in. The trace is flushed after every frame. Throws
    // std::runtime_error when the screenshot cannot be written.
    bool Frame(const LoopSettings& settings, const std::function<void(uint64_t frame)>& beforeFrame = {});
    uint64_t FramesRun() const { return ran; }

    // Takes in pending platform events; false once the window asked to close.
    bool PumpEvents();
    // Draws the scene and the overlays into the back buffer.
    void Draw();

    void OnRender() override { Draw(); }

private:
    // Waits until a frame that started at `frameStart` has lasted its share of a second.
    void Pace(Uint64 frameStart) const;

    Runtime& runtime;
    SdlWindow& window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<MultisampledTarget> sceneTarget;  // where the window is not multisampled itself
    std::unique_ptr<SdlInput> input;
    std::vector<Overlay> overlays;
    std::vector<EventTap> taps;
    Uint64 previousFrame = 0;  // when the last frame's runtime step began
    Uint64 frameStart = 0;     // when the last frame began
    uint64_t ran = 0;
};

}  // namespace Engine
