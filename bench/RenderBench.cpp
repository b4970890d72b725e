// Frame time in a window at the default 540x960 with vsync off, under whatever GL the display
// offers (Mesa's software renderer under xvfb-run): the Game scene with level 1 loaded, against a
// frame that only clears and swaps, in the same run. Target: the scene costs at most 4 empty
// frames (ScenePerEmpty <= 4). A GameScene iteration is one scene frame plus one empty frame; its
// counters split the two.
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/bench_render

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <GL/glew.h>

#include "app/GameTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// One window for the whole run, so both measurements share the same surface and swap path.
Engine::SdlWindow* SharedWindow() {
    static std::unique_ptr<Engine::SdlWindow> window = [] {
        Engine::WindowSettings settings;
        settings.Vsync = false;
        std::string reason;
        return Engine::SdlWindow::Open(settings, reason);
    }();
    return window.get();
}

// Clears to the sky and swaps: the floor every windowed frame pays.
void DrawEmptyFrame(Engine::SdlWindow& window) {
    // A window's frame takes in its events, as the scene's frame does.
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    }
    const glm::ivec2 size = window.DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.53f, 0.81f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Swap();
}

void EmptyFrame(benchmark::State& state) {
    Engine::SdlWindow* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    for (auto _ : state) DrawEmptyFrame(*window);
}

// The game as the executable runs it: content loaded and checked, the first build scene (Game)
// loaded, which loads level 1 from fresh saved data.
void GameScene(benchmark::State& state, bool withUi, bool shadows) {
    Engine::SdlWindow* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Engine::Log::SetEnabled(false);
    Engine::TypeRegistry registry;
    Overhead::RegisterGameTypes(registry);
    Engine::ContentLoader loader(registry, OVERHEAD_CONTENT);
    Engine::Runtime runtime;
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
    loader.LoadProject(runtime);
    runtime.LoadScene(runtime.Service<Engine::ProjectSettings>().BuildScenes.front(), Engine::LoadMode::Single);
    {
        Engine::Presentation presentation(runtime, *window, Engine::RendererSettings{.Shadows = shadows});
        std::unique_ptr<Engine::UiRenderer> ui;
        if (withUi) {
            ui = std::make_unique<Engine::UiRenderer>(window->Handle(), window->GlContext());
            presentation.AddOverlay([&ui](const glm::ivec2& size) { ui->Draw(size); });
        }
        // Past the additive level load, so every frame measured draws the level.
        for (int frame = 0; frame < 10; ++frame) {
            runtime.RunFrame();
            window->Swap();
        }
        // Each scene frame is followed by an empty one, so both see the same machine: a busy
        // machine slows both, and the ratio stays what the scene itself costs.
        Clock::duration scene{}, empty{};
        for (auto _ : state) {
            const auto start = Clock::now();
            presentation.PumpEvents();
            runtime.RunFrame();
            window->Swap();
            const auto between = Clock::now();
            DrawEmptyFrame(*window);
            scene += between - start;
            empty += Clock::now() - between;
        }
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["SceneMs"] = std::chrono::duration<double, std::milli>(scene).count() / iterations;
        state.counters["EmptyMs"] = std::chrono::duration<double, std::milli>(empty).count() / iterations;
        state.counters["ScenePerEmpty"] = std::chrono::duration<double>(scene) / std::chrono::duration<double>(empty);
        state.counters["Instances"] = presentation.GetRenderer().LastFrame().Instances;
    }
}

}  // namespace

BENCHMARK(EmptyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, With3DAndUi, true, true)->UseRealTime()->Unit(benchmark::kMillisecond);
// Where the frame's time goes.
BENCHMARK_CAPTURE(GameScene, With3DOnly, false, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, With3DWithoutShadows, false, false)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
