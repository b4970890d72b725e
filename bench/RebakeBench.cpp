// Navigation bakes of the shipped levels as the game makes them, reported as time per bake with
// the tiles each put in as a counter:
//  - Load: a level's whole mesh, its tiles taken from the tile cache (as after the start-up
//    check, or on a restart); Level1 and Level12.
//  - ColdLoad: the same with an empty cache, every tile baked (the start-up check's own cost).
//  - BridgeDown: Level12's first bridge laid flat, as when it comes down in play: only the tiles
//    it reaches are baked again, with none of them in the cache.

#include <benchmark/benchmark.h>

#include <string>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "gameplay/platforms/Platform.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavTileCache.h"
#include "platform/navigation/Navigation.h"
#include "platform/tween/TweenAnimation.h"

namespace {

// A level loaded alone: the Game scene holds no navigation geometry.
struct LoadedLevel {
    Engine::TypeRegistry registry = [] {
        Engine::TypeRegistry r;
        Overhead::RegisterGameTypes(r);
        return r;
    }();
    Engine::Runtime runtime{7};
    Engine::ContentLoader loader{registry, OVERHEAD_CONTENT};
    const Overhead::EngineModules modules = [this] {
        runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
        loader.LoadProject(runtime);
        return Overhead::EngineModules(runtime);
    }();

    explicit LoadedLevel(const std::string& name) {
        runtime.LoadScene(name, Engine::LoadMode::Single);
        while (!runtime.GetSceneByName(name)) runtime.RunFrame();
    }
    Engine::Navigation& Navigation() { return runtime.Service<Engine::Navigation>(); }
};

void Load(benchmark::State& state, const std::string& level, bool cold) {
    LoadedLevel loaded(level);
    Engine::Navigation& navigation = loaded.Navigation();
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) Engine::NavTileCache::Process().Clear();
        navigation.SetSettings(navigation.Settings());
        // A new mesh each time: the settings' change makes one, as a level's first bake does.
        Engine::NavMeshSettings other = navigation.Settings();
        other.MaxAgents += 1;
        navigation.SetSettings(other);
        state.ResumeTiming();
        navigation.Rebuild();
    }
    state.counters["tiles"] = navigation.LastBakeTiles();
    state.counters["polygons"] = navigation.PolygonCount();
}

void BridgeDown(benchmark::State& state) {
    LoadedLevel loaded("Level12");
    Engine::Navigation& navigation = loaded.Navigation();
    Engine::TweenAnimation& bridge =
        *loaded.runtime.FindAll<GameAssets::Scripts::Platform>(false).front()->bridgeAnimation;
    Engine::Transform& moved = bridge.Animated().GetTransform();
    const glm::vec3 position = moved.LocalPosition();
    const glm::quat rotation = moved.LocalRotation();
    for (auto _ : state) {
        state.PauseTiming();
        moved.SetLocalPosition(position);
        moved.SetLocalRotation(rotation);
        navigation.Rebuild();
        Engine::NavTileCache::Process().Clear();
        bridge.PoseAtEnd();
        state.ResumeTiming();
        navigation.Rebuild();
    }
    state.counters["tiles"] = navigation.LastBakeTiles();
    state.counters["polygons"] = navigation.PolygonCount();
}

}  // namespace

BENCHMARK_CAPTURE(Load, Level1, "Level1", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Load, Level12, "Level12", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Load, ColdLevel12, "Level12", true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BridgeDown)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
    Engine::Log::SetEnabled(
        false);  // a level alone misses the Game scene's managers, and says so on every load
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
