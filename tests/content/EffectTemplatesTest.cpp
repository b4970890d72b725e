/*
 * Loads the shipped effect templates through the real content loader and checks that each suits
 * its pool. The fixture writes a small project into a temporary folder: the copied templates, plus
 * one scene whose pool manager has a pool per template. The test loads that project, takes one
 * copy from each pool and compares its particle timings with how long the copy stays on. It needs
 * no window and judges emitter values and live particles, not pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/render/MeshRenderer.h"
#include "services/pools/PoolManager.h"
#include "services/pools/PoolTypes.h"
#include "services/pools/PooledObject.h"
#include "tests/support/SourceTree.h"

using namespace Engine;
using namespace GameAssets::Scripts;
namespace fs = std::filesystem;

namespace {

// Each name is both the pool's name and the template's file name. The order is that of the pools
// in the scene, which the test relies on when it indexes PooledItems.
const char* const PoolNames[] = {"Hit", "Click", "Object", "Smoke", "LevelUp", "Domino"};

// The shipped effect templates (and the stack piece's material), copied into a content folder of their own
// with a scene whose pool manager is written the way designers write one.
struct EffectTemplatesTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() /
                    ("overhead-effects-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    TypeRegistry registry;
    Runtime runtime;

    void SetUp() override {
        const fs::path content = GameTest::ContentRoot();
        fs::remove_all(root);
        fs::create_directories(root / "templates/effects");
        fs::create_directories(root / "assets/materials");
        std::string pools;
        for (const char* name : PoolNames) {
            const std::string file = std::string(name) + ".json";
            fs::copy_file(content / "templates/effects" / file, root / "templates/effects" / file);
            if (std::string(name) == "Domino") {
                fs::copy_file(content / "assets/materials/EffectDomino.json",
                              root / "assets/materials/EffectDomino.json");
            }
            // Adds one pool record, with a comma before all but the first. The template is named
            // by its path without the .json ending.
            pools += std::string(pools.empty() ? "" : ", ") + R"({"Name": ")" + name +
                     R"(", "Size": 2, "Template": "templates/effects/)" + name + R"("})";
        }
        std::ofstream(root / "project.json") << R"({"buildScenes": ["Game"]})";
        fs::create_directories(root / "scenes");
        // The default of 4 differs from both the member's initial 10 and the pools' Size of 2, so
        // the test can tell which value was used.
        std::ofstream(root / "scenes/Game.json") << R"({"objects": [{"name": "Pools", "components": [
            {"type": "GameAssets.Scripts.PoolManager", "fields": {"defaultPoolAmount": 4, "pools": [)" +
                                                        pools + "]}}]}]}";
        // The types must be known before the loader meets their names in the files.
        RegisterEngineTypes(registry);
        RegisterParticleTypes(registry);
        RegisterPoolTypes(registry);
    }
    void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(EffectTemplatesTest, EveryPoolNameBurstsParticlesThatRunOutWithinTheCopysLife) {
    ContentLoader loader(registry, root);
    // Pools fill as the scene's manager is created, so the library needs its loader before the
    // scene is loaded.
    runtime.Service<TemplateLibrary>().SetLoader(&loader);
    ASSERT_NO_THROW(loader.LoadProject(runtime));
    ASSERT_TRUE(loader.CheckScenesAndTemplates(runtime).empty());
    runtime.LoadScene("Game", LoadMode::Single);
    runtime.RunFrame();

    PoolManager& manager = PoolManager::Require();
    EXPECT_EQ(manager.defaultPoolAmount, 4);
    // Stops here on a mismatch, because the loop indexes the lists by the position of the name.
    ASSERT_EQ(manager.PooledItems().size(), std::size(PoolNames));
    for (size_t i = 0; i < std::size(PoolNames); ++i) {
        const std::string name = PoolNames[i];
        SCOPED_TRACE(name);
        ASSERT_EQ(manager.PooledItems()[i].size(), 2u);
        SceneObject* effect = manager.GetFromPool(name, {0, 1, 0}, {});
        ASSERT_NE(effect, nullptr);
        const auto* pooled = effect->GetComponent<PooledObject>();
        ASSERT_NE(pooled, nullptr);
        const std::vector<ParticleEmitter*> emitters =
            effect->GetComponentsInChildren<ParticleEmitter>(false);
        ASSERT_FALSE(emitters.empty());
        for (const ParticleEmitter* emitter : emitters) {
            // No frame has run since the copy was taken, so switching it on must itself have
            // produced particles.
            EXPECT_FALSE(emitter->Particles().empty()) << emitter->Owner().Path() << " bursts as it is taken";
            EXPECT_FALSE(emitter->Loop);
            // A particle born at the very end of the emission may live for the longest lifetime,
            // so the sum is when the last one is gone: 0.3 s of emission and at most 0.5 s of life
            // end at 0.8 s. Domino has no lifetime to compare with and gets a bound of 1 s.
            EXPECT_LE(emitter->Duration + emitter->Lifetime.y, name == "Domino" ? 1.0f : pooled->lifeTime)
                << emitter->Owner().Path() << " is done before its copy goes back";
        }
        if (name == "Domino") {
            // With 0, PooledObject starts no timer when it is enabled.
            EXPECT_EQ(pooled->lifeTime, 0.0f) << "stack pieces stay until the stack runner lets them go";
            EXPECT_NE(effect->GetComponentInChildren<MeshRenderer>(), nullptr) << "the piece itself";
        } else {
            // Without a positive lifetime an effect's copy would stay on after its burst and keep
            // its place in the pool occupied.
            EXPECT_GT(pooled->lifeTime, 0.0f);
            EXPECT_LE(pooled->lifeTime, 2.0f);
            EXPECT_EQ(effect->GetComponentInChildren<MeshRenderer>(), nullptr)
                << "effects are particles, never meshes";
        }
    }
}
