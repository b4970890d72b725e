/*
 * Tests two ways to reach a single instance without passing it around: a component found among the
 * active objects of a scene, and an asset found among the existing assets. Neither accessor takes
 * a runtime, so each test creates one first. Nothing is created on demand: with no candidate,
 * Instance gives null, Require throws, and the asset version also logs an error. A component has
 * to be found anew after its scene is reloaded, while an asset is kept once found.
 */
#include <gtest/gtest.h>

#include "framework/singletons/MonoSingleton.h"
#include "framework/singletons/SingletonAsset.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

using Engine::Runtime;

namespace {

class Registry final : public VornFramework::MonoSingleton<Registry> {
public:
    OVERHEAD_TYPE("Tests.Registry")
};

class Tuning final : public VornFramework::SingletonAsset<Tuning> {
public:
    // The expected log messages below contain this name, so the two have to change together.
    OVERHEAD_TYPE("GameAssets.Scripts.GameConfig")
};

}  // namespace

TEST(MonoSingleton, FoundOnFirstUseAndAgainAfterReload) {
    Runtime runtime;
    // This miss must not be remembered, or the instance loaded below would not be found.
    EXPECT_EQ(Registry::Instance(), nullptr);
    runtime.RegisterScene("Game",
                          [](Engine::Scene& s) { s.CreateObject("Registry").AddComponent<Registry>(); });
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    runtime.RunFrame();
    Engine::Ref<Registry> first = Registry::Instance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsInitialized());

    // A single load replaces the running scene, which destroys the first instance; the accessor
    // has to drop it and find the new one.
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    runtime.RunFrame();
    Registry* second = Registry::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInitialized());
    EXPECT_FALSE(first) << "the old instance went with its scene";
    EXPECT_EQ(&Registry::Require(), second);
}

// Two candidates: the first in hierarchy order (an object before its children, then its next
// sibling) is the instance, not the first created.
TEST(MonoSingleton, TheFirstOfTwoInHierarchyOrderIsTheInstance) {
    Runtime runtime;
    Registry* expected = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        // Created in the order parent, sibling, child, but the hierarchy reads parent, child,
        // sibling. The child's component is therefore the instance although it was added last.
        auto& parent = s.CreateObject("Parent");
        s.CreateObject("Sibling").AddComponent<Registry>();
        expected = &s.CreateObject("Child", &parent).AddComponent<Registry>();
    });
    EXPECT_EQ(Registry::Instance(), expected);
}

TEST(MonoSingleton, InactiveComponentsAreNotFound) {
    Runtime runtime;
    runtime.CreateScene("Test", [](Engine::Scene& s) {
        auto& o = s.CreateObject("Registry");
        o.AddComponent<Registry>();
        o.SetActive(false);
    });
    EXPECT_EQ(Registry::Instance(), nullptr);
    EXPECT_THROW(Registry::Require(), Engine::MissingReferenceError);
}

TEST(SingletonAsset, LogsAndChoosesTheFirstOfSeveral) {
    Runtime runtime;
    Engine::ScopedLogCapture capture;
    EXPECT_EQ(Tuning::Instance(), nullptr);
    EXPECT_EQ(Tuning::Instance(), nullptr);
    ASSERT_EQ(capture.Count(Engine::LogLevel::Error), 2u) << "missing: logged on every access";
    EXPECT_EQ(
        capture.Entries()[0].message,
        "Something is wrong. Can't find the object - GameAssets.Scripts.GameConfig. Make sure it's on the "
        "Resources folder.");

    auto& a = runtime.Assets().Create<Tuning>("resources/A");
    runtime.Assets().Create<Tuning>("resources/B");
    EXPECT_EQ(Tuning::Instance(), &a);
    EXPECT_EQ(capture.Entries().back().message,
              "You have more than 1 object of type - GameAssets.Scripts.GameConfig. Choosing first.");
    // Counted after the first find, so the next access has to add nothing, not even another
    // message about there being several.
    const size_t logged = capture.Entries().size();
    EXPECT_EQ(Tuning::Instance(), &a);
    EXPECT_EQ(capture.Entries().size(), logged) << "found once, it is not searched again";
}
