// Frame time in a window at the default 540x960 with vsync off, under whatever GL the display
// offers (Mesa's software renderer under xvfb-run): the Game scene with the shipped level 1, and
// with a copy of level 1 that holds 200 crates, against a frame that only clears and swaps, in the
// same run and the same window. Target: each scene costs at most 4 empty frames
// (ScenePerEmpty <= 4). A GameScene iteration is one scene frame plus one empty frame; its
// counters split the two, in time taken and in CPU time of all threads (SceneCpuMs,
// CpuPerEmpty), which shows what the software renderer's threads did when a busy machine makes
// the time taken swing.
//
//   taskset -c 0-3 xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/bench/bench_render

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/GameTypes.h"
#include "flow/tutorials/TutorialPanel.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/Presentation.h"
#include "platform/window/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time all of the process's threads ran, the software renderer's included: what a frame
// costs, which a busy machine inflates less than the time it takes.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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

// Clears to the sky and swaps: the floor every windowed frame pays. Kept out of line, as the
// scene's frame is, so that a profiler can count each of them apart (see docs/benchmarks.md).
[[gnu::noinline]] void DrawEmptyFrame(Engine::SdlWindow& window) {
    // A window's frame takes in its events, as the scene's frame does.
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    }
    const glm::ivec2 size = window.DrawableSize();
    Engine::glViewport(0, 0, size.x, size.y);
    Engine::glClearColor(0.53f, 0.81f, 0.98f, 1.0f);
    Engine::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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

namespace fs = std::filesystem;

// A copy of the shipped content whose level 1 holds `crates` crates in all, laid out in rows over
// its ground, made once per run in the temporary folder. The folder is the process's own, since
// runs from other worktrees may be copying theirs at the same time; it goes when the run ends.
fs::path ContentWithCrates(int crates) {
    struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static Folder folder{fs::temp_directory_path() / ("overhead-bench-" + std::to_string(crates) +
                                                      "-crates-" + std::to_string(getpid()))};
    const fs::path& root = folder.path;
    fs::remove_all(root);
    fs::copy(OVERHEAD_CONTENT, root, fs::copy_options::recursive);
    const fs::path level = root / "scenes/Level1.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
    // The new crates join the shipped ones, wherever in the hierarchy the level keeps them.
    nlohmann::json* siblings = nullptr;
    nlohmann::json crate;
    int count = 0;
    const auto visit = [&](auto& self, nlohmann::json& objects) -> void {
        for (nlohmann::json& object : objects) {
            if (object.value("name", std::string()).starts_with("Crate")) {
                siblings = &objects;
                crate = object;
                ++count;
            }
            if (object.contains("children")) self(self, object["children"]);
        }
    };
    visit(visit, scene["objects"]);
    if (!siblings) throw std::runtime_error("level 1 has no crate to copy");
    for (int i = 0; count < crates; ++i, ++count) {
        crate["name"] = "Crate" + std::to_string(count + 1);
        crate["position"] = {-10.0f + static_cast<float>(i % 10) * 2.2f, 0.5f,
                             -6.0f + static_cast<float>(i / 10) * 2.5f};
        siblings->push_back(crate);
    }
    std::ofstream(level) << scene.dump(2);
    return root;
}

struct SceneCase {
    bool ui = true;
    bool shadows = true;
    int crates = 0;
    // In play: the first touch has started the level and is held as the joystick, steering in
    // circles, as most frames of a level are drawn. Otherwise the Main panel over the level, as
    // before the first touch.
    bool inPlay = true;
};

// Where the finger that steers is held in screen units ((0, 0) bottom left), `frame` frames into
// play: low on the screen, where a thumb steers and the joystick takes fingers (though above the
// main panel's upgrade cards, which the first touch would work instead of starting the level),
// circling around where it first touched, so the character runs about and the camera follows.
glm::vec2 SteeringFinger(int frame) {
    const float t = static_cast<float>(frame) * Engine::Runtime::HeadlessFrameTime;
    return glm::vec2(540.0f, 700.0f) + 120.0f * glm::vec2(std::cos(t), std::sin(t));
}

bool JoystickHeld(const Engine::Runtime& runtime) {
    for (const Engine::Joystick* joystick : runtime.FindAll<Engine::Joystick>(false)) {
        if (joystick->IsHeld()) return true;
    }
    return false;
}

// The additive level load is over by this frame: the Main panel is measured from here, and the
// first touch, which starts the level, comes here.
constexpr int LoadedFrame = 10;
// In play, the Main panel's fade is over by this frame.
constexpr int PlayWarmUpFrames = 70;
// How long a tutorial's hint may stay up once play started before the run gives up on it.
constexpr int TutorialWaitFrames = 60 * 60;

bool TutorialShowing(const Engine::Runtime& runtime) {
    for (const GameAssets::Scripts::TutorialPanel* panel :
         runtime.FindAll<GameAssets::Scripts::TutorialPanel>(false)) {
        const Engine::SceneObject* content = panel->content.Get();
        if (content && content->ActiveInHierarchy()) return true;
    }
    return false;
}

// One frame of the game in the window, steered when in play.
[[gnu::noinline]] void DrawSceneFrame(Engine::Runtime& runtime, Engine::Presentation& presentation,
                                      Engine::SdlWindow& window, const glm::vec2* finger) {
    presentation.PumpEvents();
    if (finger) Engine::Input::Current().InjectFingerMove(0, *finger);
    runtime.RunFrame();
    window.Swap();
}

// The game as the executable runs it: content loaded and checked, the first build scene (Game)
// loaded, which loads level 1 from fresh saved data; the shipped content, or a copy with
// `setup.crates` crates in level 1.
void GameScene(benchmark::State& state, SceneCase setup) {
    Engine::SdlWindow* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Engine::Log::SetEnabled(false);
    Engine::TypeRegistry registry;
    Overhead::RegisterGameTypes(registry);
    static const fs::path crowded = ContentWithCrates(200);
    Engine::ContentLoader loader(registry, setup.crates > 0 ? crowded : fs::path(OVERHEAD_CONTENT));
    Engine::Runtime runtime;
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
    loader.LoadProject(runtime);
    // The first level's gesture tutorial stays until the player's first throw, which this finger
    // never makes; it shows once per install, so the frames measured are those of a player who
    // has seen it.
    runtime.Prefs().SetInt("tutorial_move", 1);
    runtime.LoadScene(runtime.Service<Engine::ProjectSettings>().BuildScenes.front(),
                      Engine::LoadMode::Single);
    {
        Engine::Presentation presentation(runtime, *window,
                                          Engine::RendererSettings{.Shadows = setup.shadows});
        std::unique_ptr<Engine::UiRenderer> ui;
        if (setup.ui) {
            ui = std::make_unique<Engine::UiRenderer>(window->Handle(), window->GlContext());
            presentation.AddOverlay([&ui](const glm::ivec2& size) { ui->Draw(size); });
        }
        // Past the additive level load, so every frame measured draws the level; in play, also
        // past the Main panel's fade once the first touch started the level, and past the hint
        // the first level shows for its first seconds, once per install: most frames of a level
        // are drawn without it.
        Engine::Input& input = Engine::Input::Current();
        int frame = 0;
        const auto advance = [&] {
            if (setup.inPlay && frame == LoadedFrame) input.InjectFingerDown(0, SteeringFinger(frame));
            if (setup.inPlay && frame > LoadedFrame) input.InjectFingerMove(0, SteeringFinger(frame));
            runtime.RunFrame();
            window->Swap();
            ++frame;
        };
        while (frame < (setup.inPlay ? PlayWarmUpFrames : LoadedFrame)) advance();
        while (setup.inPlay && TutorialShowing(runtime)) {
            if (frame == PlayWarmUpFrames + TutorialWaitFrames) {
                state.SkipWithError("the level's tutorial is still showing after its wait");
                return;
            }
            advance();
        }
        if (setup.inPlay && !JoystickHeld(runtime)) {
            state.SkipWithError("the steering finger does not hold the joystick");
            return;
        }
        // Each scene frame is followed by an empty one, so both see the same machine: a busy
        // machine slows both, and the ratio stays what the scene itself costs.
        Clock::duration scene{}, empty{};
        double sceneCpu = 0.0, emptyCpu = 0.0;
        for (auto _ : state) {
            const auto start = Clock::now();
            const double startCpu = ProcessCpuSeconds();
            const glm::vec2 finger = SteeringFinger(frame++);
            DrawSceneFrame(runtime, presentation, *window, setup.inPlay ? &finger : nullptr);
            const auto between = Clock::now();
            const double betweenCpu = ProcessCpuSeconds();
            DrawEmptyFrame(*window);
            scene += between - start;
            empty += Clock::now() - between;
            sceneCpu += betweenCpu - startCpu;
            emptyCpu += ProcessCpuSeconds() - betweenCpu;
        }
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["SceneMs"] = std::chrono::duration<double, std::milli>(scene).count() / iterations;
        state.counters["EmptyMs"] = std::chrono::duration<double, std::milli>(empty).count() / iterations;
        state.counters["ScenePerEmpty"] =
            std::chrono::duration<double>(scene) / std::chrono::duration<double>(empty);
        state.counters["SceneCpuMs"] = sceneCpu * 1000.0 / iterations;
        state.counters["CpuPerEmpty"] = sceneCpu / emptyCpu;
        state.counters["Instances"] = presentation.GetRenderer().LastFrame().Instances;
        state.counters["Samples"] = window->Samples();
    }
}

}  // namespace

BENCHMARK(EmptyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, Level1, SceneCase{})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, Level1With200Crates, SceneCase{.crates = 200})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, Level1OnMainPanel, SceneCase{.inPlay = false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, Level1With200CratesOnMainPanel, SceneCase{.crates = 200, .inPlay = false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Where the frame's time goes.
BENCHMARK_CAPTURE(GameScene, Level1With3DOnly, SceneCase{.ui = false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, Level1With200CratesWith3DOnly, SceneCase{.ui = false, .crates = 200})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameScene, Level1WithoutShadows, SceneCase{.ui = false, .shadows = false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
