/*
 * Runs the windowed frame and draws its picture. Frame paces, takes in events, then calls the
 * runtime's RunFrame, during which OnRender leads to Draw; the optional capture and the swap
 * follow. `frameStart` serves pacing and `previousFrame` the measured time, both in performance
 * counter ticks with 0 meaning no frame yet. Taps, overlays and input handling each run through
 * Contain.
 */
#include "platform/window/Presentation.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/render/MultisampledTarget.h"
#include "platform/render/Screenshot.h"
#include "platform/screen/Screen.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/window/SdlInput.h"
#include "platform/window/SdlWindow.h"

namespace Engine {

Presentation::Presentation(Runtime& runtime, SdlWindow& window, RendererSettings settings)
    : runtime(runtime),
      window(window),
      renderer(std::make_unique<Renderer>(settings)),
      sceneTarget(window.SceneSamples() > 0 ? std::make_unique<MultisampledTarget>(window.SceneSamples())
                                            : nullptr),
      input(std::make_unique<SdlInput>(runtime.Service<Input>())) {
    // Registered last, when every member Draw uses exists; the destructor unregisters first,
    // before any member goes.
    runtime.AddModule(*this);
}

Presentation::~Presentation() { runtime.RemoveModule(*this); }

bool Presentation::PumpEvents() {
    bool open = true;
    runtime.Service<Screen>().SetPixelSize(glm::vec2(window.DrawableSize()));
    const glm::ivec2 size = window.Size();
    for (SDL_Event event; Sdl().PollEvent(&event) != 0;) {
        // The loop keeps draining after a close request, and a close of some other window does not
        // end the run.
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == Sdl().GetWindowID(window.Handle()))) {
            open = false;
        }
        Contain("window input", [&] { input->Handle(event, size); });
        for (const EventTap& tap : taps) Contain("window event tap", [&] { tap(event); });
    }
    return open;
}

void Presentation::Draw() {
    const glm::ivec2 drawable = window.DrawableSize();
    if (sceneTarget) {
        renderer->Render(drawable, sceneTarget->Framebuffer(drawable));
        // Resolved before the overlays run, so that they draw on top of the finished scene.
        sceneTarget->ResolveToWindow();
    } else {
        renderer->Render(drawable);
    }
    for (const Overlay& overlay : overlays) Contain("overlay", [&] { overlay(drawable); });
}

void Presentation::Pace(Uint64 frameStart) const {
    const int rate = runtime.TargetFrameRate();
    if (rate <= 0 || frameStart == 0) return;
    const SdlFunctions& sdl = Sdl();
    const double frequency = static_cast<double>(sdl.GetPerformanceFrequency());
    // At 10,000,000 ticks a second and a rate of 60, the frame is due 166,666 ticks after its
    // start.
    const Uint64 due = frameStart + static_cast<Uint64>(frequency / rate);
    // Sleep most of the wait (the scheduler may oversleep a millisecond or so), then spin the rest.
    for (Uint64 now = sdl.GetPerformanceCounter(); now < due; now = sdl.GetPerformanceCounter()) {
        const double left = static_cast<double>(due - now) / frequency;
        // With 10 ms left this sleeps 8 ms (8.5 cut to whole); at 2 ms or less the loop only
        // spins.
        if (left > 0.002) sdl.Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
    }
}

bool Presentation::Frame(const LoopSettings& settings,
                         const std::function<void(uint64_t frame)>& beforeFrame) {
    if (settings.Frames && ran >= *settings.Frames) return false;
    // Pacing looks at the start of the frame before, so it must come ahead of the line that
    // overwrites it.
    if (!Host::DisplayPacesFrames()) Pace(frameStart);
    frameStart = Sdl().GetPerformanceCounter();
    if (!PumpEvents()) {
        if (!settings.Screenshot.empty()) {
            // A run cut short pictures the state it stopped in; the back buffer is undefined
            // after a swap, so the picture is drawn once more.
            Draw();
            WritePng(settings.Screenshot, CaptureBackBuffer(window.DrawableSize()));
        }
        return false;
    }
    if (beforeFrame) beforeFrame(runtime.Time().frameCount + 1);
    const Uint64 now = Sdl().GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(Sdl().GetPerformanceFrequency());
    const float measured =
        previousFrame == 0 ? Runtime::HeadlessFrameTime
                           : static_cast<float>(static_cast<double>(now - previousFrame) / ticksPerSecond);
    previousFrame = now;
    // With the default limit a 3 s stall advances the game by 0.1 s; a fixed frame time is passed
    // on unclamped.
    runtime.RunFrame(settings.FixedFrameTime.value_or(std::clamp(measured, 0.0f, settings.MaxFrameTime)));
    runtime.Trace().Flush();
    ++ran;
    const bool last = settings.Frames && ran == *settings.Frames;
    if (last && !settings.Screenshot.empty())
        WritePng(settings.Screenshot, CaptureBackBuffer(window.DrawableSize()));
    window.Swap();
    return !last;
}

}  // namespace Engine
