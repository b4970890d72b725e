/*
 * Runs a model with a row of items behind it through course pieces and checks what they do to the
 * row: an obstacle sheds items, a gate adds some, and the finish turns them into coins and decides
 * the outcome. Place builds a piece as a trigger box tied to the scene's runner, and the pieces
 * act as frames run. The row is read through BackStack, whose entry 0 is the model itself, so n
 * items make a size of n + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gameplay/runner/RunnerCourse.h"
#include "platform/physics/Collider.h"
#include "tests/support/Frames.h"
#include "tests/support/RunnerWorld.h"

using namespace GameAssets::Scripts;
using Engine::SceneObject;
using TestSupport::RunnerScene;

namespace {

// A course piece whose footprint is a `width` x `depth` box centred at (x, z).
template <typename Piece>
Piece& Place(RunnerScene& scene, const char* name, float x, float z, float width, float depth) {
    // Piece must be a component with a runner member, which is set here; count, coins and the like
    // are left to the caller.
    SceneObject& object = scene.Scene().CreateObject(name);
    // Half the box's height of 1, so it reaches from the ground up to 1.
    object.GetTransform().SetPosition({x, 0.5f, z});
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize({width, 1.0f, depth});
    box.SetIsTrigger(true);
    Piece& piece = object.AddComponent<Piece>();
    piece.runner = scene.runner;
    return piece;
}

}  // namespace

TEST(RunnerCourse, AnObstacleKnocksOffTheFirstItemItCoversAndEveryItemBehindItBackToThePool) {
    // Four items behind the model, 0.3 apart: the obstacle covers the second (z -0.6) only.
    RunnerScene scene({4.0f});
    std::vector<SceneObject*> items;
    // Kept as pointers because the items knocked off leave the row and can no longer be reached
    // through it.
    for (size_t i = 1; i <= 4; ++i) items.push_back(&scene.Back(i));
    // Spans z -1.6 to 0.4, along the whole row, but x 1.5 to 2.5, beside the lane: it must knock
    // off nothing.
    Place<RunnerObstacle>(scene, "Aside", 2.0f, -0.6f, 1.0f, 2.0f);
    // Spans z -0.65 to -0.55, so it touches only the second item; the third and fourth, at -0.9
    // and -1.2, must go because they are behind it.
    Place<RunnerObstacle>(scene, "Across", 0.0f, -0.6f, 1.0f, 0.1f);
    scene.runtime.RunFrames(2);

    ASSERT_EQ(scene.runner->BackStack().size(), 2u) << "the model and the first item stay";
    EXPECT_EQ(&scene.Back(1), items[0]);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NE(items[i]->Parent(), &scene.runner->Owner()) << "off the row, tumbling aside";
        EXPECT_TRUE(items[i]->ActiveSelf());
    }
    // The tumble's length in frames, plus two so that rounding does not end the wait early.
    scene.runtime.RunFrames(static_cast<int>(RunnerObstacle::TumbleSeconds * 60.0f) + 2);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(items[i]->ActiveInHierarchy()) << "free for the pool again";
        EXPECT_NE(std::abs(items[i]->GetTransform().Position().x), 0.0f) << "where it fell, beside the lane";
    }
    EXPECT_TRUE(items[0]->ActiveSelf());
    EXPECT_TRUE(scene.model->ActiveSelf());
}

TEST(RunnerCourse, AGateAddsItsItemsOnceWhenTheModelRunsThroughIt) {
    RunnerScene scene({0.0f});
    auto& gate = Place<RunnerGate>(scene, "Gate", 0.0f, 1.0f, 2.0f, 0.4f);
    gate.count = 4;
    // Covers x 2 to 3, out of the model's way, so its nine items must not turn up in the count.
    Place<RunnerGate>(scene, "Aside", 2.5f, 1.0f, 1.0f, 0.4f).count = 9;
    scene.gameStart.Raise();
    // 0.1 a step: past the gate before the feed's first item at half a second.
    scene.runtime.RunFrames(24);
    ASSERT_GT(scene.model->GetTransform().Position().z, 1.5f);
    // The gate reaches from z 0.8 to 1.2 and the model spends several steps of 0.1 inside it, so
    // adding on each step would give far more than four.
    EXPECT_EQ(scene.runner->BackStack().size(), 5u) << "the model and the gate's four";
    EXPECT_EQ(scene.haptics, 4);
}

TEST(RunnerCourse, TheFinishStopsTheRunAndCountsEveryItemIntoCoinsThenTellsTheOutcome) {
    struct Case {
        float items;
        bool won;
    };
    // The second row arrives without items: it is still paid once, with 0 coins, and it loses.
    for (const Case c : {Case{3.0f, true}, Case{0.0f, false}}) {
        RunnerScene scene({c.items});
        auto& finish = Place<RunnerFinish>(scene, "Finish", 0.0f, 1.0f, 8.0f, 0.5f);
        finish.coinsPerItem = 2;
        // Three items at 0.1 s apiece are counted well within the two seconds run below.
        finish.countInterval = 0.1f;
        // A list and not a sum, so that paying item by item would fail: three items must give the
        // single entry 6.
        std::vector<int32_t> paid;
        TestSupport::Respond(finish.onCounted, [&paid](int32_t coins) { paid.push_back(coins); });
        int won = 0;
        int lost = 0;
        const Engine::Subscription wins = scene.gameWon.Subscribe({[&won](const Engine::Unit&) { ++won; }});
        const Engine::Subscription losses =
            scene.gameLost.Subscribe({[&lost](const Engine::Unit&) { ++lost; }});
        scene.gameStart.Raise();
        // Leaves the loop as soon as the finish disables the runner, before the feed has had time
        // to add an item.
        for (int frame = 0; frame < 60 && scene.runner->Enabled(); ++frame) scene.runtime.RunFrame();
        ASSERT_FALSE(scene.runner->Enabled()) << "the finish is 1 ahead: stopped within a second";
        const float stoppedAt = scene.model->GetTransform().Position().z;
        // Read right at the stop, while the items are still in the row; the model is not counted.
        const size_t items = scene.runner->BackStack().size() - 1;
        EXPECT_EQ(items, static_cast<size_t>(c.items)) << "the feed had not yet added one";
        scene.runtime.RunFrames(60 * 2);

        EXPECT_NEAR(scene.model->GetTransform().Position().z, stoppedAt, 1e-4f)
            << "no step forward after the line";
        EXPECT_EQ(scene.runner->BackStack().size(), 1u) << "every item counted";
        EXPECT_EQ(finish.Counted(), static_cast<int32_t>(items));
        EXPECT_EQ(paid, std::vector<int32_t>{static_cast<int32_t>(2 * items)});
        EXPECT_EQ(won, c.won ? 1 : 0);
        EXPECT_EQ(lost, c.won ? 0 : 1);
    }
}
