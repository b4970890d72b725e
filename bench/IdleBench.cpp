// What a character costs a frame while it stands or wanders: a copy of the shipped Level1 with
// extra characters added, played headless with the character standing at the start (so no
// enemy chases), against the same level as shipped.
//  - IdleEnemies: 40 more enemies under Platform2, two units apart in rows, as the designers
//    pair them; they stand all along.
//  - People: 40 more people wandering the last section.
// Frames are deterministic, so each configuration is played Runs times from a fresh start and
// each frame's fastest run counts (steady on a busy machine). UsPerCharacter is the difference
// to the shipped level per added character and frame. Goals: an idle enemy <= 0.3 us, a
// wandering person <= 1 us.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Added = 40;
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 300;
constexpr int Runs = 5;

enum class Extra { None, IdleEnemies, People };

// The shipped content copied with `extra` characters added to Level1, in a folder of this process's
// own: benches of other checkouts may run beside it on a shared machine.
fs::path ContentWith(Extra extra) {
    const fs::path root =
        fs::temp_directory_path() /
        ("overhead-idle-bench-" + std::to_string(static_cast<int>(extra)) + "-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(OVERHEAD_CONTENT, root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes" / "Level1.json";
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(std::ifstream(scene));
    nlohmann::ordered_json& objects = level["objects"];
    for (int i = 0; i < Added && extra != Extra::None; ++i) {
        const float x = -7.0f + 2.0f * static_cast<float>(i % 8);
        const float row = static_cast<float>(i / 8);
        if (extra == Extra::IdleEnemies) {
            for (auto& object : objects) {
                if (object.value("name", "") != "Platforms") continue;
                for (auto& platform : object["children"]) {
                    if (platform.value("name", "") != "Platform2") continue;
                    platform["children"].push_back({{"template", "templates/characters/Enemy"},
                                                    {"name", "Extra" + std::to_string(i)},
                                                    {"position", {x, 0.0f, -4.0f + 2.0f * row}},
                                                    {"rotation", {0, 180, 0}}});
                }
            }
        } else {
            objects.push_back({{"template", "templates/characters/Person"},
                               {"name", "Extra" + std::to_string(i)},
                               {"position", {x, 0.0f, 40.0f + 2.0f * row}}});
        }
    }
    std::ofstream(scene) << level.dump(2);
    return root;
}

// One measured frame of the shipped level and of the copy with characters added: one function
// for each side, so that callgrind counts them apart (docs/benchmarks.md). Kept out of
// interprocedural folding, which would merge the two identical bodies into one.
[[gnu::noipa]] void ShippedFrame(Engine::Runtime& runtime) { runtime.RunFrame(); }
[[gnu::noipa]] void AddedFrame(Engine::Runtime& runtime) { runtime.RunFrame(); }
using FrameFunction = void (*)(Engine::Runtime&);

// Each measured frame's time, played from a fresh start of the game on Level1.
std::vector<double> PlayOnce(const fs::path& content, FrameFunction frame) {
    Engine::TypeRegistry registry;
    Overhead::RegisterGameTypes(registry);
    Engine::Runtime runtime{7};
    Engine::ContentLoader loader{registry, content};
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
    loader.LoadProject(runtime);
    const Overhead::EngineModules modules(runtime);
    bool started = false;
    runtime.Trace().SetObserver([&](const nlohmann::ordered_json& line) {
        if (line.value("kind", "") == "raise" && line.value("event", "") == "GameStart") started = true;
    });
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    runtime.RunFrames(5);
    Engine::Input& input = Engine::Input::Current();
    input.InjectFingerDown(0, {540, 1700});
    runtime.RunFrame();
    input.InjectFingerUp(0);
    runtime.RunFrames(WarmUpFrames);
    if (!started) throw std::runtime_error("Level1 did not start from " + content.string());
    std::vector<double> frames;
    for (int i = 0; i < MeasuredFrames; ++i) {
        const auto start = Clock::now();
        frame(runtime);
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return frames;
}

// The sum over the frames of each frame's fastest run.
double FastestFrames(const fs::path& content, FrameFunction frame) {
    std::vector<double> fastest(MeasuredFrames, 1e30);
    for (int run = 0; run < Runs; ++run) {
        const std::vector<double> frames = PlayOnce(content, frame);
        for (size_t i = 0; i < frames.size(); ++i) fastest[i] = std::min(fastest[i], frames[i]);
    }
    double sum = 0.0;
    for (const double frame : fastest) sum += frame;
    return sum;
}

void AddedCharacters(benchmark::State& state, Extra extra) {
    const fs::path shipped = ContentWith(Extra::None);
    const fs::path added = ContentWith(extra);
    double base = 0.0;
    double with = 0.0;
    for (auto _ : state) {
        base = FastestFrames(shipped, &ShippedFrame);
        with = FastestFrames(added, &AddedFrame);
    }
    state.counters["FrameUs"] = base / MeasuredFrames;
    state.counters["FrameWithUs"] = with / MeasuredFrames;
    state.counters["UsPerCharacter"] = (with - base) / MeasuredFrames / Added;
    fs::remove_all(shipped);
    fs::remove_all(added);
}

}  // namespace

BENCHMARK_CAPTURE(AddedCharacters, IdleEnemies, Extra::IdleEnemies)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AddedCharacters, People, Extra::People)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
