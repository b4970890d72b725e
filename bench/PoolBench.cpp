// Taking a copy from a 100-copy pool and handing it back, through the pool manager, the copy's
// PooledObject and the timer the hand-back rides on. A hand-back completes on a later frame, so
// each round includes one headless frame; FrameOnly measures that frame alone in the same scene.
// AllCopies takes every copy before handing them back: the worst case of the linear free-copy walk.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "services/pools/PoolManager.h"
#include "services/pools/PooledObject.h"

namespace {

using GameAssets::Scripts::PooledObject;
using GameAssets::Scripts::PoolManager;

constexpr int Copies = 100;

// A game scene whose pool manager holds one pool of effect copies shaped like the shipped ones.
struct PoolScene {
    Engine::Runtime runtime;
    PoolManager* manager = nullptr;

    PoolScene() {
        runtime.Service<Engine::TemplateLibrary>().Add(
            "templates/effects/Hit",
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& root = scene.CreateObject("Hit", parent);
                root.AddComponent<PooledObject>().lifeTime = 0.8f;
                scene.CreateObject("Visual", &root).AddComponent<Engine::MeshRenderer>().Mesh =
                    Engine::PrimitiveMesh::Sphere;
                return root;
            });
        runtime.CreateScene("Game", [&](Engine::Scene& scene) {
            manager = &scene.CreateObject("Pools").AddComponent<PoolManager>();
            GameAssets::Scripts::Pool pool;
            pool.Name = "Hit";
            pool.Size = Copies;
            pool.Template = {"templates/effects/Hit"};
            manager->pools.push_back(pool);
        });
        runtime.RunFrame();
    }
};

const glm::vec3 Position{1, 2, 3};
const glm::quat Rotation = Engine::EulerToQuat({270, 0, 0});

void Pool_TakeAndReturn(benchmark::State& state) {
    PoolScene bench;
    for (auto _ : state) {
        Engine::SceneObject* copy = bench.manager->GetFromPool("Hit", Position, Rotation);
        bench.manager->ReturnToPool(*copy, 0.0f);
        bench.runtime.RunFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Pool_TakeAndReturn);

void Pool_FrameOnly(benchmark::State& state) {
    PoolScene bench;
    for (auto _ : state) bench.runtime.RunFrame();
}
BENCHMARK(Pool_FrameOnly);

void Pool_AllCopies(benchmark::State& state) {
    PoolScene bench;
    std::vector<Engine::SceneObject*> taken(Copies);
    for (auto _ : state) {
        for (auto& copy : taken) copy = bench.manager->GetFromPool("Hit", Position, Rotation);
        for (auto* copy : taken) bench.manager->ReturnToPool(*copy, 0.0f);
        bench.runtime.RunFrame();
    }
    if (bench.manager->PooledItems()[0].size() != Copies) state.SkipWithError("the pool grew");
    state.SetItemsProcessed(state.iterations() * Copies);
}
BENCHMARK(Pool_AllCopies);

}  // namespace

BENCHMARK_MAIN();
