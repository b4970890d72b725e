/*
 * Drives a pool manager through a headless runtime and checks how it fills its pools, hands out
 * copies, grows and takes copies back. Each test calls the fixture's Start, which builds a scene
 * from a list of pools, then takes copies by pool name and steps frames by hand. Being switched
 * off takes effect at once, while going back under the manager waits for a later frame, so many
 * checks sit on both sides of a RunFrame. The fixture's raw pointers are set by Start, and no
 * helper may be used before it.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "services/pools/PoolManager.h"
#include "services/pools/PooledObject.h"

using namespace Engine;
using GameAssets::Scripts::Pool;
using GameAssets::Scripts::PooledObject;
using GameAssets::Scripts::PoolManager;

namespace {

// Counts the hooks a copy's components receive.
class Probe final : public Component {
public:
    OVERHEAD_TYPE("Tests.Probe")
    int creates = 0;
    // Stays at 0 while a copy is stored, so a value of 1 after a hand-out shows that the copy was
    // enabled exactly once.
    int enables = 0;
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
};

Pool MakePool(std::string name, int size, std::string templatePath = "templates/Effect") {
    Pool pool;
    pool.Name = std::move(name);
    pool.Size = size;
    pool.Template = {std::move(templatePath)};
    return pool;
}

// A game scene holding one pool manager; the effect template carries a PooledObject whose
// lifetime the test chooses before the scene starts, and a probe.
struct PoolManagerTest : ::testing::Test {
    Runtime runtime;
    // Read by the template lambda when it builds an object, so a test has to set it before Start.
    // At 0 a copy has no time limit and stays on until something else switches it off.
    float lifeTime = 0.0f;
    Scene* scene = nullptr;
    PoolManager* manager = nullptr;

    void SetUp() override {
        auto& templates = runtime.Service<TemplateLibrary>();
        templates.Add("templates/Effect", [this](Scene& s, SceneObject* parent) -> SceneObject& {
            SceneObject& root = s.CreateObject("Effect", parent);
            root.AddComponent<PooledObject>().lifeTime = lifeTime;
            root.AddComponent<Probe>();
            return root;
        });
        // Carries neither a PooledObject nor a Probe. Its object name is what tells its copies
        // from those of the first template.
        templates.Add("templates/Other", [](Scene& s, SceneObject* parent) -> SceneObject& {
            return s.CreateObject("Other", parent);
        });
    }

    // Pools are assigned inside the scene-building callback, so the manager already has them when
    // it fills. The copies exist once this returns, and tests look at them without running a frame
    // first.
    PoolManager& Start(std::vector<Pool> pools) {
        scene = &runtime.CreateScene("Game", [&](Scene& s) {
            s.CreateObject("Parent");
            manager = &s.CreateObject("Pools").AddComponent<PoolManager>();
            manager->pools = std::move(pools);
        });
        return *manager;
    }
    // Dereferences the manager, so it is valid only until a test destroys the manager's object.
    SceneObject& Home() const { return manager->Owner(); }
    SceneObject& Parent() const { return *scene->FindObject("Parent"); }
    // Index follows the order of the pools given to Start. This is the manager's live list, so its
    // size changes as the pool grows.
    const std::vector<Ref<SceneObject>>& Copies(size_t pool) const { return manager->PooledItems().at(pool); }
    // Tests the copy's own switch rather than its state in the hierarchy, so a copy that is merely
    // hidden by an inactive parent does not count as home.
    static bool IsHome(const SceneObject& copy, const SceneObject& home) {
        return copy.Parent() == &home && !copy.ActiveSelf();
    }
};

}  // namespace

TEST_F(PoolManagerTest, FillingMakesTheCopiesSwitchedOffBeforeAnyOfThemStarts) {
    // Leaves Size untouched to pin the record's own default of one copy, as opposed to an explicit
    // 0.
    Pool recordDefault;
    recordDefault.Name = "Default";
    recordDefault.Template = {"templates/Effect"};
    Start({MakePool("Zero", 0), recordDefault, MakePool("Three", 3), MakePool("Negative", -2)});

    // Sizes of 0 and -2 both fall back to ten copies, the unset size gives one, and 3 is taken as
    // it is.
    const std::vector<size_t> expected{10, 1, 3, 10};
    ASSERT_EQ(manager->PooledItems().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Copies(i).size(), expected[i]) << "pool " << manager->pools[i].Name;
        for (const auto& copy : Copies(i)) {
            ASSERT_TRUE(copy);
            EXPECT_TRUE(IsHome(*copy, Home()));
            EXPECT_EQ(copy->GetComponent<Probe>()->creates, 0) << "a copy must not start while it is stored";
        }
    }
    runtime.RunFrame();
    // The sum of the four pools: 10 + 1 + 3 + 10 = 24.
    EXPECT_EQ(Home().Children().size(), 24u) << "only the copies stay under the pool manager";
    // The two roots are the ones Start creates, Parent and Pools.
    EXPECT_EQ(scene->RootObjects().size(), 2u) << "no helper object outlives the frame";
}

TEST_F(PoolManagerTest, TakingPlacesAndSwitchesOnTheFirstFreeCopy) {
    Start({MakePool("Hit", 3)});
    const glm::vec3 position{1, 2, 3};
    const glm::quat rotation = EulerToQuat({270, 0, 0});

    SceneObject* first = manager->GetFromPool("Hit", position, rotation);
    ASSERT_EQ(first, Copies(0)[0].Get());
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->GetComponent<Probe>()->enables, 1);
    EXPECT_LT(glm::distance(first->GetTransform().Position(), position), 1e-5f);
    // A quaternion and its negative describe the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(first->GetTransform().Rotation(), rotation)), 0.9999f);
    EXPECT_EQ(first->Parent(), &Home());

    SceneObject* second = manager->GetFromPool("Hit", glm::vec3{5, 0, 0});
    EXPECT_EQ(second, Copies(0)[1].Get());
    EXPECT_LT(glm::distance(second->GetTransform().Position(), glm::vec3{5, 0, 0}), 1e-5f);

    // The name-only variant leaves a copy where it last stood.
    Copies(0)[2]->GetTransform().SetPosition({7, 7, 7});
    // The first two copies are still active, so the search reaches the one that was just moved.
    SceneObject* third = manager->GetFromPool("Hit");
    EXPECT_LT(glm::distance(third->GetTransform().Position(), glm::vec3{7, 7, 7}), 1e-5f);

    // Names are matched exactly, including case. A miss yields null and, as the size check below
    // shows, adds no copy.
    for (const char* unknown : {"Smoke", "hit", ""}) {
        EXPECT_EQ(manager->GetFromPool(unknown, position, rotation), nullptr) << unknown;
    }
    EXPECT_EQ(Copies(0).size(), 3u);
}

TEST_F(PoolManagerTest, ADryPoolGrowsByOneCopyThatStaysInThePool) {
    Start({MakePool("Click", 1)});
    SceneObject* first = manager->GetFromPool("Click", {}, {});
    SceneObject* second = manager->GetFromPool("Click", {}, {});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(Copies(0).size(), 2u);
    EXPECT_EQ(Copies(0)[1].Get(), second);
    EXPECT_EQ(second->Parent(), &Home());
    EXPECT_EQ(second->GetComponent<Probe>()->enables, 1) << "a grown copy starts once, when handed out";

    // Even with a duration of 0 the return needs a frame, so both copies count as free only after
    // the RunFrame.
    manager->ReturnToPool(*first, 0);
    manager->ReturnToPool(*second, 0);
    runtime.RunFrame();
    // Free copies are found in list order, not in the order they were returned.
    EXPECT_EQ(manager->GetFromPool("Click"), first);
    EXPECT_EQ(manager->GetFromPool("Click"), second);
    EXPECT_EQ(Copies(0).size(), 2u) << "lists never shrink, and free copies are used before growing";
}

// An effect whose copies each bring something that takes another copy would grow its pool
// without end; it stops at GrowthFactor times its size and says so once.
TEST_F(PoolManagerTest, APoolGrowsToItsLimitAndThenHandsOutNoneAndSaysSoOnce) {
    Start({MakePool("Smoke", 2)});
    // The limit counts the filled copies too: two come from the fill and the rest are grown.
    const size_t limit = 2 * PoolManager::GrowthFactor;
    ScopedLogCapture log;
    for (size_t i = 0; i < limit; ++i) ASSERT_NE(manager->GetFromPool("Smoke"), nullptr) << i;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // Asked twice past the limit, so that the single warning below proves the second refusal is
    // silent.
    EXPECT_EQ(manager->GetFromPool("Smoke"), nullptr);
    EXPECT_EQ(manager->GetFromPool("Smoke"), nullptr);
    EXPECT_EQ(Copies(0).size(), limit);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Entries().at(0).message.find("'Smoke' has grown to its limit of " + std::to_string(limit) +
                                               " copies"),
              std::string::npos);

    // Index 3 lies beyond the two filled copies, so this one was grown. It relies on a
    // GrowthFactor of at least 2.
    manager->ReturnToPool(*Copies(0)[3], 0);
    runtime.RunFrame();
    EXPECT_EQ(manager->GetFromPool("Smoke"), Copies(0)[3].Get())
        << "a copy that came back is handed out again";
}

TEST_F(PoolManagerTest, OnlyTheFirstPoolOfANameIsUsed) {
    Start({MakePool("Smoke", 1), MakePool("Smoke", 2, "templates/Other")});
    // The first call uses the filled copy and the next two grow the first pool to 3, although the
    // second pool of that name has two idle copies.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->GetFromPool("Smoke")->Name(), "Effect");
    EXPECT_EQ(Copies(0).size(), 3u);
    EXPECT_EQ(Copies(1).size(), 2u);
    for (const auto& copy : Copies(1)) EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(PoolManagerTest, ACopyUnderASwitchedOffParentIsFree) {
    Start({MakePool("Object", 1)});
    // With the parent off, the copy's own switch is on but it is inactive in the hierarchy. The
    // latter decides whether it is free, so the next request takes it again instead of growing the
    // pool.
    Parent().SetActive(false);
    SceneObject* copy = manager->GetFromPool("Object", {}, {}, &Parent());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_FALSE(copy->ActiveInHierarchy());

    SceneObject& elsewhere = scene->CreateObject("Elsewhere");
    EXPECT_EQ(manager->GetFromPool("Object", {}, {}, &elsewhere), copy);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(Copies(0).size(), 1u);
}

TEST_F(PoolManagerTest, ALifetimeSwitchesTheCopyOffAndBringsItHomeFromItsParent) {
    lifeTime = 0.1f;  // six headless frames
    Start({MakePool("LevelUp", 1)});
    SceneObject* copy = manager->GetFromPool("LevelUp", {0, 3, 0}, {}, &Parent());
    // Three of the six frames, so the lifetime is half spent.
    runtime.RunFrames(3);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), &Parent());
    // Nine frames in all, which leaves room past the sixth for the hand-back that follows the
    // switch-off.
    runtime.RunFrames(6);
    EXPECT_TRUE(IsHome(*copy, Home()));
    EXPECT_LT(glm::distance(copy->GetTransform().Position(), glm::vec3{0, 3, 0}), 1e-5f)
        << "it goes home keeping its world placement";

    // Handed out again, it gets a fresh lifetime rather than the rest of an old one.
    EXPECT_EQ(manager->GetFromPool("LevelUp", {}, {}), copy);
    runtime.RunFrames(3);
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(PoolManagerTest, WithoutALifetimeACopyStaysOnUntilSwitchedOffByAnyMeans) {
    struct Case {
        const char* means;
        // Gets both objects so that a case can act on either. A plain function pointer is enough
        // because the lambdas capture nothing.
        void (*switchOff)(SceneObject& copy, SceneObject& parent);
    };
    const std::vector<Case> cases{
        {"the copy itself", [](SceneObject& copy, SceneObject&) { copy.SetActive(false); }},
        {"its parent", [](SceneObject&, SceneObject& parent) { parent.SetActive(false); }},
        {"its pooled-object component",
         [](SceneObject& copy, SceneObject&) { copy.GetComponent<PooledObject>()->SetEnabled(false); }},
    };
    Start({MakePool("Domino", static_cast<int>(cases.size()))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.means);
        SceneObject& parent = scene->CreateObject(std::string("Parent of ") + c.means);
        SceneObject* copy = manager->GetFromPool("Domino", {}, {}, &parent);
        // Two seconds at sixty frames a second, long enough to show that a lifetime of 0 does not
        // mean expiring at once.
        runtime.RunFrames(120);
        EXPECT_TRUE(copy->ActiveInHierarchy());

        c.switchOff(*copy, parent);
        EXPECT_EQ(copy->Parent(), &parent) << "the hand-back waits for a later frame";
        runtime.RunFrame();
        EXPECT_TRUE(IsHome(*copy, Home()));
    }
    // Each case brings its copy home before the next one asks, so the pool never has to grow.
    EXPECT_EQ(Copies(0).size(), cases.size());
}

TEST_F(PoolManagerTest, ReturningGoesThroughATimerThatDiesWithThePoolManagersObject) {
    Start({MakePool("Hit", 2)});
    SceneObject* now = manager->GetFromPool("Hit", {}, {});
    // Placed under Parent so that it outlives the manager's object, which is destroyed below with
    // the children it holds.
    SceneObject* later = manager->GetFromPool("Hit", {}, {}, &Parent());

    manager->ReturnToPool(*now, 0);
    manager->ReturnToPool(*later, 0.25f);
    EXPECT_TRUE(now->ActiveSelf()) << "a duration of 0 still waits for a frame";
    runtime.RunFrame();
    EXPECT_TRUE(IsHome(*now, Home()));
    EXPECT_TRUE(later->ActiveSelf());

    runtime.Destroy(Home());
    // Half a second, twice the 0.25 of the pending return, so a surviving timer would have fired.
    runtime.RunFrames(30);
    EXPECT_TRUE(later->ActiveSelf()) << "the pending return went with the pool manager's object";
    EXPECT_EQ(later->Parent(), &Parent());
}

TEST_F(PoolManagerTest, AReturnStartedBeforeTheNextHandOutLeavesThatUseAlone) {
    Start({MakePool("Click", 1)});
    SceneObject* copy = manager->GetFromPool("Click", {}, {});
    copy->SetActive(false);  // its pooled object hands it back, due next frame
    // This hand-out comes before the frame in which the hand-back is due. That older return must
    // not switch off the new use.
    ASSERT_EQ(manager->GetFromPool("Click", {}, {}), copy) << "switched off, it is free at once";
    runtime.RunFrames(2);
    EXPECT_TRUE(copy->ActiveSelf());

    manager->ReturnToPool(*copy, 0.5f);
    copy->SetActive(false);
    ASSERT_EQ(manager->GetFromPool("Click", {}, {}), copy);
    // The explicit return was due after 0.5 seconds, about 30 frames, so 60 frames run well past
    // it.
    runtime.RunFrames(60);
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(PoolManagerTest, ACopyDestroyedWithItsParentIsSkipped) {
    Start({MakePool("Smoke", 1)});
    // By identity: the destroyed copy's memory may well hold the next one.
    const Engine::ObjectId lost = manager->GetFromPool("Smoke", {}, {}, &Parent())->Id();
    runtime.Destroy(Parent());
    runtime.RunFrame();
    // The reference reads as empty once the object is gone, but its slot stays in the list.
    ASSERT_FALSE(Copies(0)[0]);

    SceneObject* next = manager->GetFromPool("Smoke", {}, {});
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->Id(), lost);
    // One dead slot plus the new copy. Dead slots count towards the list's size, which is why the
    // next growth makes it 3.
    EXPECT_EQ(Copies(0).size(), 2u);
    SceneObject* grown = manager->GetFromPool("Smoke");
    ASSERT_EQ(Copies(0).size(), 3u) << "the live copy is still in use";
    EXPECT_EQ(grown, Copies(0)[2].Get());
}

TEST_F(PoolManagerTest, APoolWithoutATemplateCannotBeFilledOrGrown) {
    Start({MakePool("Hit", 2), MakePool("Broken", 2, "")});
    EXPECT_EQ(Copies(0).size(), 2u) << "pools before the broken one are filled";
    // The broken pool still has an entry, an empty one, so indexes keep matching the order of the
    // pools.
    EXPECT_TRUE(Copies(1).empty());
    // The failed fill does not escape from Start, whereas growing on request throws to the caller.
    EXPECT_THROW(manager->GetFromPool("Broken", {}, {}), std::invalid_argument);
    runtime.RunFrame();
    EXPECT_EQ(scene->RootObjects().size(), 2u) << "a failed copy leaves no helper object behind";
}

TEST_F(PoolManagerTest, APooledObjectWithoutAPoolManagerSwitchesOffQuietly) {
    Start({MakePool("Hit", 1)});
    SceneObject* copy = manager->GetFromPool("Hit", {}, {}, &Parent());
    runtime.Destroy(Home());
    runtime.RunFrame();
    ASSERT_EQ(PoolManager::Instance(), nullptr);

    // Switching off would normally lead to a hand-back. With no manager to take it, the copy
    // simply stays under its parent after the next frame.
    copy->SetActive(false);
    runtime.RunFrame();
    EXPECT_EQ(copy->Parent(), &Parent());
}
