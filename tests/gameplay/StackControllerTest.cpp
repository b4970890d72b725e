/*
 * Steps a stack controller through real frames in a small scene built anew for each case, and
 * checks its two rows of items from outside. Both rows hold the model at index 0, so item i of the
 * back row is expected at local z of -0.3 × i and a row's size is one more than its items. The
 * game-start event sets off feeding and forward movement, and injected finger input steers.
 * Moments are measured on the runtime's own clock, with tolerances of a frame or two, because a
 * change can be seen only after a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "flow/state/EventManager.h"
#include "gameplay/runner/StackController.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenRunner.h"
#include "services/feedback/HapticManager.h"
#include "services/pools/PoolManager.h"
#include "services/pools/PooledObject.h"
#include "tests/support/Frames.h"
#include "tests/support/RunnerWorld.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;
using Engine::SceneObject;
using TestSupport::RunnerScene;
using TestSupport::RunUntil;

// The starting items are in place once the scene is built, so no frame is run here. A start count
// of 2.5 expects three items, which shows that a fraction is not cut off.
TEST(StackController, StartingItemsLineUpBehindTheModelOneSpacingApartEachWithALightHaptic) {
    struct Case {
        float startStackCount;
        size_t items;
        // Left empty, the setting is expected to act like 1: three items give three haptics.
        std::optional<int> haptic = std::nullopt;
        int haptics;
    };
    // Vibration switched off (0, or any value but 1) plays no pattern; the items still line up.
    for (const Case& c : {Case{0.0f, 0, {}, 0}, Case{2.5f, 3, {}, 3}, Case{3.0f, 3, 1, 3},
                          Case{3.0f, 3, 0, 0}, Case{3.0f, 3, 2, 0}}) {
        RunnerScene scene({c.startStackCount, 1.0f, c.haptic});
        const StackController& r = *scene.runner;
        // The extra one is the model. This assertion is fatal because the loop below indexes the
        // row up to c.items.
        ASSERT_EQ(r.BackStack().size(), c.items + 1) << c.startStackCount;
        ASSERT_EQ(r.FrontStack().size(), 1u);
        EXPECT_EQ(r.BackStack()[0].Get(), scene.model);
        EXPECT_EQ(r.FrontStack()[0].Get(), scene.model);
        EXPECT_EQ(scene.haptics, c.haptics) << c.startStackCount;
        for (size_t i = 1; i <= c.items; ++i) {
            // Items are children of the runner, not of the model, so their local positions are
            // measured from the runner: item 3 belongs at z = -0.9.
            EXPECT_EQ(scene.Back(i).Parent(), &r.Owner());
            EXPECT_NEAR(scene.Back(i).GetTransform().LocalPosition().z, -0.3f * static_cast<float>(i), 1e-5f);
        }
    }
}

TEST(StackController, FromTheGameStartTheBackRowGainsAnItemEveryHalfSecondAndTheRunnerAdvances) {
    RunnerScene scene({0.0f, 10.0f});
    // One second is twice the feed interval, so a feed that did not wait for the event would
    // already have added items.
    RunUntil(scene.runtime, 1.0);
    EXPECT_EQ(scene.runner->BackStack().size(), 1u) << "nothing before the game starts";
    EXPECT_EQ(scene.runner->GetTransform().Position().z, 0.0f);

    scene.gameStart.Raise();
    const double start = scene.runtime.Time().time;
    std::vector<double> grew;
    size_t count = 1;
    float lastZ = 0.0f;
    // 2.2 seconds take in the growths due at 0.5, 1.0, 1.5 and 2.0 and stop well before the one at
    // 2.5, hence four entries.
    while (scene.runtime.Time().time < start + 2.2) {
        scene.runtime.RunFrame();
        if (scene.runner->BackStack().size() != count) {
            count = scene.runner->BackStack().size();
            grew.push_back(scene.runtime.Time().time - start);
        }
        lastZ = scene.runner->GetTransform().Position().z;
    }
    ASSERT_EQ(grew.size(), 4u);
    // Growth number i + 1 is due at 0.5 × (i + 1) seconds and may show up to one 60 Hz frame away
    // from that.
    for (size_t i = 0; i < grew.size(); ++i)
        EXPECT_NEAR(grew[i], 0.5 * static_cast<double>(i + 1), 1.0 / 60 + 1e-6);
    EXPECT_NEAR(scene.Back(4).GetTransform().LocalPosition().z, -1.2f, 1e-5f)
        << "a grown pool places like any other";
    // forwardSpeed 10: exactly one unit per physics step, whatever the frame rate.
    const float steps = std::round(lastZ);
    // With one unit per step the distance must be a whole number, which is then also the count of
    // steps. The next check allows two steps either way for where the time span begins and ends.
    EXPECT_NEAR(lastZ, steps, 1e-4f);
    EXPECT_NEAR(steps, 2.2f / Runtime::PhysicsStep, 2.0f);
}

TEST(StackController, DraggingSteersTheTargetWithinItsLimitsAndTheModelEasesTowardsIt) {
    struct Case {
        float dragPerFrame;
        float limit;
    };
    // 120 frames of 40 make a drag of 4800, enough to press the target against its limit; the
    // second case does the same on the other side.
    for (const Case& c : {Case{40.0f, 3.0f}, Case{-40.0f, -3.0f}}) {
        RunnerScene scene({2.0f});
        scene.gameStart.Raise();
        Engine::Input& input = Engine::Input::Current();
        glm::vec2 finger{540, 900};
        input.InjectFingerDown(0, finger);
        float lastModelX = 0.0f;
        float largestStep = 0.0f;
        // The finger moves during the first 120 frames and then stays down without moving, which
        // gives the model time to settle before the final checks.
        for (int frame = 0; frame < 240; ++frame) {
            if (frame < 120) {
                finger.x += c.dragPerFrame;
                input.InjectFingerMove(0, finger);
            }
            scene.runtime.RunFrame();
            const float modelX = scene.model->GetTransform().LocalPosition().x;
            largestStep = std::max(largestStep, std::abs(modelX - lastModelX));
            lastModelX = modelX;
            EXPECT_LE(std::abs(scene.runner->TargetPosition().x), 3.0f);
        }
        // The target must rest on the limit itself, so it is compared exactly. The model gets a
        // tolerance because it only eases towards that value, and the follower a wider one because
        // it trails the model.
        EXPECT_EQ(scene.runner->TargetPosition().x, c.limit);
        EXPECT_NEAR(lastModelX, c.limit, 0.01f);
        EXPECT_LT(largestStep, 0.5f) << "the model eases, never jumps";
        const float followerX = scene.Back(2).GetTransform().LocalPosition().x;
        EXPECT_NEAR(followerX, c.limit, 0.02f) << "the row follows the model sideways";
        EXPECT_NEAR(scene.Back(2).GetTransform().LocalPosition().z, -0.6f, 1e-5f)
            << "followers keep their place in the row";
    }
}

// The lag is visible only while the row is catching up, so positions are read three frames after a
// single sideways move; in a settled row the gaps would close and the comparison would say
// nothing.
TEST(StackController, FollowersFurtherDownARowFollowFasterAndRigidlyFromIndexFiftyTwo) {
    RunnerScene scene({60.0f});
    scene.gameStart.Raise();
    Engine::Input& input = Engine::Input::Current();
    input.InjectFingerDown(0, {540, 900});
    scene.runtime.RunFrame();
    input.InjectFingerMove(0, {900, 900});
    scene.runtime.RunFrames(3);
    const auto x = [&](size_t i) { return scene.Back(i).GetTransform().LocalPosition().x; };
    // Positive when item i trails the one ahead on a move to the right. The index must be at least
    // 1, since i - 1 is unsigned and would wrap at 0.
    const auto gap = [&](size_t i) { return x(i - 1) - x(i); };
    // Had the model not moved, all gaps would be zero and the rigid-follow check below would pass
    // without proving anything.
    ASSERT_GT(x(0), 0.0f);
    EXPECT_GT(gap(1), gap(30)) << "a later item lags less behind the one ahead";
    EXPECT_GT(gap(51), 0.0f) << "index 51 still lags";
    for (size_t i = 52; i <= 60; ++i) EXPECT_EQ(gap(i), 0.0f) << "index " << i << " follows rigidly";
}

TEST(StackController, AWaveRunsFromTheNewestItemTowardsTheModelNeverPunchingIt) {
    RunnerScene scene({2.0f});
    // A punch still running from the starting items would be recorded as part of the new wave.
    RunUntil(scene.runtime, 2.0);  // the starting waves are over
    SceneObject& third = scene.Loose("Third");
    scene.runner->CollectBackStack(&third);
    const double start = scene.runtime.Time().time;
    std::map<size_t, double> firstPunch;
    while (scene.runtime.Time().time < start + 1.5) {
        scene.runtime.RunFrame();
        for (size_t i = 0; i < scene.runner->BackStack().size(); ++i) {
            // Any scale other than exactly one counts as a punch, and only the first such frame is
            // kept for an index.
            if (scene.Back(i).GetTransform().LocalScale() != glm::vec3(1.0f) && !firstPunch.contains(i)) {
                firstPunch[i] = scene.runtime.Time().time - start;
            }
        }
    }
    // Three entries without index 0 leave just 1, 2 and 3, the keys read below. The newest item,
    // 3, comes first, and each step towards the model adds 0.25 seconds.
    ASSERT_EQ(firstPunch.size(), 3u);
    EXPECT_FALSE(firstPunch.contains(0)) << "the model is never punched";
    EXPECT_NEAR(firstPunch[3], 0.25, 1.0 / 30);
    EXPECT_NEAR(firstPunch[2], 0.50, 1.0 / 30);
    EXPECT_NEAR(firstPunch[1], 0.75, 1.0 / 30);
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(scene.Back(i).GetTransform().LocalScale(), glm::vec3(1.0f)) << "back to scale";
}

TEST(StackController, RemovingTakesAnItemOrTheTailAndMovesTheOffsetBack) {
    struct Case {
        const char* name;
        size_t index;  // in the back row of model plus four; 5 names an item of no row
        bool killRemaining;
        size_t remaining;
        // Also the number of items expected to leave the row. Removing from index 2 with the tail
        // takes items 2, 3 and 4, so the offset rises by 3 × 0.3 = 0.9 and the model and item 1
        // remain.
        int spacingsBack;
    };
    const Case cases[] = {
        {"ModelWithTail", 0, true, 5, 0},
        {"TailFromIndexTwo", 2, true, 2, 3},
        {"OneItem", 2, false, 4, 1},
        {"NotInTheRow", 5, true, 5, 0},
    };
    for (const Case& c : cases) {
        RunnerScene scene({4.0f});
        StackController& r = *scene.runner;
        SceneObject& stranger = scene.Loose("Stranger");
        SceneObject& removed = c.index < 5 ? scene.Back(c.index) : stranger;
        // The pointers are collected before the removal, because afterwards these indexes no
        // longer lead to the removed items. Cases that remove nothing skip the loop, so index 5 is
        // never looked up in the row.
        std::vector<SceneObject*> tail;
        for (size_t i = c.index; c.spacingsBack > 0 && i < c.index + static_cast<size_t>(c.spacingsBack);
             ++i) {
            tail.push_back(&scene.Back(i));
        }
        const float before = r.CurrentBackStackOffset();
        r.RemoveFromBackStack(removed, c.killRemaining);
        EXPECT_EQ(r.BackStack().size(), c.remaining) << c.name;
        EXPECT_NEAR(r.CurrentBackStackOffset() - before, 0.3f * static_cast<float>(c.spacingsBack), 1e-5f)
            << c.name;
        for (SceneObject* item : tail)
            EXPECT_EQ(item->Parent(), nullptr) << c.name << ": detached where it stood";
        // Item 1 is still in the back row in all four cases, so the lookup is valid, and the front
        // row must keep its model.
        r.RemoveFromFrontStack(scene.Back(1), true);
        EXPECT_EQ(r.FrontStack().size(), 1u) << "an item of the back row is not in the front row";
    }
}

TEST(StackController, DisabledControlsStopTheRunnerButNotTheFeed) {
    RunnerScene scene({0.0f, 10.0f});
    scene.gameStart.Raise();
    // The times given to RunUntil are points on the clock, not durations. By 0.6 the first item
    // has arrived; up to 1.7 those due at 1.0 and 1.5 follow, which gives count + 2.
    RunUntil(scene.runtime, 0.6);
    scene.runner->DisableControls();
    const float z = scene.runner->GetTransform().Position().z;
    const size_t count = scene.runner->BackStack().size();
    RunUntil(scene.runtime, 1.7);
    EXPECT_EQ(scene.runner->GetTransform().Position().z, z);
    EXPECT_EQ(scene.runner->BackStack().size(), count + 2);
    scene.runner->CollectFrontStack(&scene.Loose("Front"));
    EXPECT_NEAR(scene.runner->FrontStack().back()->GetTransform().LocalPosition().z, 0.5f, 1e-5f)
        << "the front row grows forward";
}
