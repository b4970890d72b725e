// One bake of the navigation mesh of the shipped Level12 (the longest level, six gates) with
// every bridge down, as the navigation module bakes it when a bridge has come down in play.
// Reported as time per bake; the polygon count is a counter, to see what the bake produced.

#include <benchmark/benchmark.h>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "gameplay/platforms/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/Navigation.h"

namespace {

void RebakeLevel12(benchmark::State& state) {
    Engine::TypeRegistry registry;
    Overhead::RegisterGameTypes(registry);
    Engine::Runtime runtime{7};
    Engine::ContentLoader loader{registry, OVERHEAD_CONTENT};
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
    loader.LoadProject(runtime);
    const Overhead::EngineModules modules(runtime);
    // The level alone: the Game scene holds no navigation geometry. Only the frames the load takes.
    runtime.LoadScene("Level12", Engine::LoadMode::Single);
    while (!runtime.GetSceneByName("Level12")) runtime.RunFrame();
    for (auto* platform : runtime.FindAll<GameAssets::Scripts::Platform>(false)) platform->bridgeAnimation->PoseAtEnd();
    Engine::Navigation& navigation = runtime.Service<Engine::Navigation>();
    for (auto _ : state) navigation.Rebuild();
    state.counters["polygons"] = navigation.PolygonCount();
}

}  // namespace

BENCHMARK(RebakeLevel12)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
