/*
 * Covers the tween engine from creation to end: callback order, exact final values, delay, pause,
 * early completion, killing, lost owners and failing callbacks. A tween is created through a
 * factory, configured by chained calls, and then advanced once per frame by the current runtime's
 * runner until it completes or is killed. Tests step frames of 1/60 s, so a 0.5 s tween needs 30,
 * and many of them stop one frame short to show that the end comes neither early nor late. Most
 * record what happened in a log or list and compare it with the expected sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

using namespace Engine;

namespace {

using Log = std::vector<std::string>;

// std::to_string writes six decimals, so 1 becomes "1.000000". Trimming the zeros leaves "1." and
// the dot goes next, giving "1". The dot stops the trimming, so 10 stays "10".
std::string Format(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// A quaternion and its negation describe the same rotation, hence the absolute value. Both inputs
// must have unit length; the threshold then allows a difference of roughly 1.6 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

// Compares each component on its own rather than the distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// The references depend on the runtime and scene declared above them, so the order of members
// matters. The box sits under a parent so that tests can tell local values from world values,
// while the ball has no parent.
class TweenTest : public ::testing::Test {
protected:
    Log log;  // declared first: it outlives the runtime and the tweens that write to it
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test", [](Scene& s) {
        SceneObject& parent = s.CreateObject("Parent");
        s.CreateObject("Box", &parent);
        s.CreateObject("Ball");
    });
    SceneObject& parent = *scene.FindObject("Parent");
    SceneObject& box = *scene.FindObject("Parent/Box");
    SceneObject& ball = *scene.FindObject("Ball");

    // A linear virtual float from 0 to 1 that logs "<label>=<value>", start, update and completion.
    Tween Logged(const std::string& label, float duration) {
        // The label is captured by copy because the callbacks run in later frames, when the
        // caller's string may be gone. Setting a callback again on the returned tween replaces the
        // one given here, and several tests use that to swap in their own.
        return Tweens::Float(0.0f, 1.0f, duration,
                             [this, label](float v) { log.push_back(label + "=" + Format(v)); })
            .SetEase(Ease::Linear)
            .OnStart([this, label] { log.push_back(label + " start"); })
            .OnUpdate([this, label] { log.push_back(label + " update"); })
            .OnComplete([this, label] { log.push_back(label + " done"); });
    }
};

}  // namespace

TEST_F(TweenTest, FloatStartsUpdatesAndCompletesInOrderOnItsFinalValue) {
    std::vector<float> values;
    Log order;
    Tween tween = Tweens::Float(2.0f, 10.0f, 0.5f,
                                [&](float v) {
                                    values.push_back(v);
                                    order.push_back("value");
                                })
                      .SetEase(Ease::Linear)
                      .OnStart([&] { order.push_back("start"); })
                      .OnUpdate([&] { order.push_back("update"); })
                      .OnComplete([&] { order.push_back("done " + Format(values.back())); });
    EXPECT_TRUE(order.empty()) << "nothing runs before the first tween pass";
    EXPECT_TRUE(tween.IsPlaying());

    runtime.RunFrames(29);
    ASSERT_EQ(values.size(), 29u);
    // The first pass already advances by one frame, so the first value is 2 + 8/30, about 2.27,
    // and not the start value 2.
    EXPECT_NEAR(values.front(), 2.0f + 8.0f / 30.0f, 1e-4f);
    EXPECT_EQ((Log(order.begin(), order.begin() + 3)), (Log{"start", "value", "update"}));
    EXPECT_TRUE(tween.IsPlaying());

    runtime.RunFrame();  // 30 frames of 1/60 s: exactly the duration
    EXPECT_EQ(values.back(), 10.0f);
    // "done 10" is built from the last recorded value, which shows that the setter received the
    // exact end before completion ran.
    EXPECT_EQ((Log(order.end() - 3, order.end())), (Log{"value", "update", "done 10"}));
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());

    runtime.RunFrames(5);
    EXPECT_EQ(values.size(), 30u);
    EXPECT_EQ(TweenRunner::Current().Count(), 0u) << "ended tweens are dropped";
}

TEST_F(TweenTest, EveryKindEndsExactlyOnItsTarget) {
    // With the parent shifted and turned by 90 degrees, a mix-up of local and world space gives a
    // visibly wrong result.
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    struct Case {
        const char* name;
        std::function<Tween(SceneObject&)> start;
        std::function<bool(const Transform&)> reached;
    };
    // World results pass through the parent's transform and are compared within a tolerance, and
    // rotations by their closeness. Local positions and scales must match exactly. PunchScale is
    // the odd one: its end is the scale it started from, 2, and not the punch added to it.
    const Case cases[] = {
        {"Move", [](SceneObject& o) { return Tweens::Move(o, {1, 2, 3}, 0.5f); },
         [](const Transform& t) { return Near(t.Position(), {1, 2, 3}); }},
        {"MoveLocal", [](SceneObject& o) { return Tweens::MoveLocal(o, {1, 2, 3}, 0.5f); },
         [](const Transform& t) { return t.LocalPosition() == glm::vec3(1, 2, 3); }},
        {"Jump", [](SceneObject& o) { return Tweens::Jump(o, {4, 0, 4}, 2.0f, 3, 0.5f); },
         [](const Transform& t) { return Near(t.Position(), {4, 0, 4}); }},
        {"PunchScale", [](SceneObject& o) { return Tweens::PunchScale(o, {1, 1, 1}, 0.5f, 4, 0.5f); },
         [](const Transform& t) { return t.LocalScale() == glm::vec3(2, 2, 2); }},
        {"Rotate", [](SceneObject& o) { return Tweens::Rotate(o, {0, 45, 0}, 0.5f); },
         [](const Transform& t) { return SameRotation(t.Rotation(), EulerToQuat({0, 45, 0})); }},
        {"RotateLocal", [](SceneObject& o) { return Tweens::RotateLocal(o, {30, 0, 0}, 0.5f); },
         [](const Transform& t) { return SameRotation(t.LocalRotation(), EulerToQuat({30, 0, 0})); }},
        {"Scale", [](SceneObject& o) { return Tweens::Scale(o, {3, 1, 0.5f}, 0.5f); },
         [](const Transform& t) { return t.LocalScale() == glm::vec3(3, 1, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = box.GetTransform();
        // Resets what the previous case left behind, so that each case starts away from its goal.
        t.SetLocalPosition({0, 1, 0});
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale({2, 2, 2});
        // An overshooting curve: the end must still be exact.
        Tween tween = c.start(box).SetEase(Ease::OutBack);
        EXPECT_EQ(tween.Target().Get(), &box);
        runtime.RunFrames(29);
        EXPECT_FALSE(tween.IsComplete());
        runtime.RunFrame();
        EXPECT_TRUE(tween.IsComplete());
        EXPECT_TRUE(c.reached(t));
    }
}

TEST_F(TweenTest, JumpHopsAlongWorldUpAndSnapsToWholeNumbers) {
    std::vector<glm::vec3> path;
    // Runs as the update callback, after the tween has written the frame's position, so entry n
    // holds the state after frame n + 1.
    auto record = [&] { path.push_back(ball.GetTransform().Position()); };
    Tweens::Jump(ball, {6, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear).OnUpdate(record);
    runtime.RunFrames(60);
    ASSERT_EQ(path.size(), 60u);
    EXPECT_TRUE(Near(path[29], {3, 2, 0})) << "the top of the only hop is half way, jumpPower up";
    EXPECT_EQ(path.back(), glm::vec3(6, 0, 0));

    path.clear();
    // Two hops in 60 frames take 30 each, so the tops come after frames 15 and 45 (entries 14 and
    // 44) and the landing in between after frame 30 (entry 29).
    Tweens::Jump(ball, {0, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear).OnUpdate(record);
    runtime.RunFrames(60);
    EXPECT_NEAR(path[14].y, 2.0f, 1e-3f) << "first hop's top";
    EXPECT_NEAR(path[29].y, 0.0f, 1e-3f) << "between the hops";
    EXPECT_NEAR(path[44].y, 2.0f, 1e-3f) << "second hop's top";

    path.clear();
    ball.GetTransform().SetPosition({0.4f, 0, 0});
    // The last argument turns on snapping. Start, end and height are all fractional here, yet each
    // recorded position must be whole, and 5.3 ends as 5.
    Tweens::Jump(ball, {5.3f, 1, -2}, 2.3f, 1, 0.5f, true).SetEase(Ease::InOutSine).OnUpdate(record);
    runtime.RunFrames(30);
    for (const glm::vec3& p : path) EXPECT_EQ(p, glm::round(p));
    EXPECT_EQ(path.back(), glm::vec3(5, 1, -2));
}

TEST_F(TweenTest, PunchScaleSwingsByItsElasticityAndSettlesOnTheOriginalScale) {
    struct Case {
        float elasticity;
        bool shrinksBelowOriginal;
    };
    // With elasticity 0 the scale swings only between the original and the punched size. With 1 it
    // also swings back past the original and gets smaller than it.
    for (const Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.elasticity);
        ball.GetTransform().SetLocalScale({1, 1, 1});
        std::vector<float> widths;
        Tweens::PunchScale(ball, {0.5f, 0.5f, 0.5f}, 1.0f, 4, c.elasticity)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { widths.push_back(ball.GetTransform().LocalScale().x); });
        runtime.RunFrames(60);
        ASSERT_EQ(widths.size(), 60u);
        // Both start at the original scale, so they move only if a sample really goes below or
        // above it.
        float lowest = 1.0f, highest = 1.0f;
        for (float w : widths) {
            lowest = std::min(lowest, w);
            highest = std::max(highest, w);
        }
        // The peak of a swing can fall between two frames, so the sampled maximum may stay a
        // little under 1.5.
        EXPECT_GT(highest, 1.45f) << "the first swing reaches the punch";
        EXPECT_LE(highest, 1.5f);
        // The margin below 1 keeps rounding from counting as a shrink.
        EXPECT_EQ(lowest < 0.99f, c.shrinksBelowOriginal);
        EXPECT_EQ(ball.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
    }
}

TEST_F(TweenTest, TweensEndingTogetherCompleteInCreationOrderAndLaterTweensWait) {
    // Replaces the helper's completion callback, so it logs "a done" itself. It also creates a
    // tween while the runner is in the middle of its pass, which must neither disturb "b" nor
    // advance "c" in that same pass.
    Logged("a", 0.25f).OnComplete([this] {
        log.push_back("a done");
        Logged("c", 0.25f);
    });
    Logged("b", 0.25f);
    // One frame short of the 15 that 0.25 s takes. Clearing the log here leaves only the final
    // frame of both tweens in it.
    runtime.RunFrames(14);
    log.clear();
    runtime.RunFrame();
    EXPECT_EQ(log, (Log{"a=1", "a update", "a done", "b=1", "b update", "b done"}))
        << "each tween's last update precedes its completion; a tween started in the pass waits";
    log.clear();
    runtime.RunFrame();
    EXPECT_EQ((Log(log.begin(), log.begin() + 1)), (Log{"c start"}));
}

TEST_F(TweenTest, CompleteFinishesAtOnceAndKillStopsWithoutCompletion) {
    // Complete skips both the 2 s delay and the duration, yet still runs the start, value, update
    // and completion steps in their usual order.
    Tween delayed = Logged("a", 1.0f).SetDelay(2.0f);
    delayed.Complete();
    EXPECT_EQ(log, (Log{"a start", "a=1", "a update", "a done"})) << "no frame was needed";
    EXPECT_TRUE(delayed.IsComplete());
    delayed.Complete();
    delayed.Kill();
    EXPECT_FALSE(delayed.IsKilled()) << "an ended tween stays as it ended";

    log.clear();
    Tween killed = Logged("k", 0.5f);
    Tween selfKilled = Logged("s", 0.5f);
    // Replaces the helper's update callback, so the newest log entry at this point is the value
    // just written. "s=1" therefore marks the last update, after which completion would follow.
    // The callback holds a reference to the local handle, so the handle must outlive the tween's
    // last update.
    selfKilled.OnUpdate([&] {
        if (log.back() == "s=1") selfKilled.Kill();
    });
    runtime.RunFrames(10);
    killed.Kill();
    const auto written = std::count(log.begin(), log.end(), std::string("k update"));
    // 10 + 40 frames go well past the 30 both tweens would need.
    runtime.RunFrames(40);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("k update")), written);
    EXPECT_TRUE(killed.IsKilled());
    EXPECT_TRUE(selfKilled.IsKilled()) << "a kill from its own last update still prevents the completion";
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("k done")), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("s done")), 0);
    EXPECT_EQ(log.back(), "s=1");
}

TEST_F(TweenTest, DestroyedTargetOrLinkKillsTheTweenSilently) {
    Component& owner = ball.AddComponent<Component>();
    bool completed = false;
    Tween move = Tweens::Move(box, {5, 5, 5}, 0.5f).OnComplete([&] { completed = true; });
    // The setter uses the linked component: it must never run once that is gone.
    Tween linked =
        Tweens::Float(0, 1, 0.5f, [&owner](float) { EXPECT_TRUE(owner.Enabled()); }).SetLink(owner);
    runtime.RunFrames(5);
    runtime.Destroy(box);
    // Destroys just the component; the ball it belongs to stays.
    runtime.Destroy(owner);
    runtime.RunFrame();  // destruction happens at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(move.IsKilled());
    EXPECT_FALSE(move.Target()) << "the target reads as absent";
    move.Complete();  // must not reach the destroyed object
    runtime.RunFrames(40);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(linked.IsKilled());
    EXPECT_EQ(TweenRunner::Current().Count(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    std::vector<float> xs;
    bool started = false;
    Tween tween = Tweens::Move(ball, {10, 0, 0}, 0.25f)
                      .SetDelay(0.25f)
                      .SetEase(Ease::Linear)
                      .OnStart([&] { started = true; })
                      .OnUpdate([&] { xs.push_back(ball.GetTransform().Position().x); });
    runtime.RunFrames(5);
    ball.GetTransform().SetPosition({2, 0, 0});  // moved by someone else during the delay
    // 5 + 9 = 14 frames, one short of the 15 frame delay.
    runtime.RunFrames(9);
    EXPECT_FALSE(started);
    EXPECT_TRUE(tween.IsPlaying()) << "waiting out its delay counts as playing";
    runtime.RunFrame();
    EXPECT_TRUE(started);
    // The frame that ends the delay starts the tween with no time elapsed, so its first update
    // shows the start value. A tween without a delay is already one frame along at its first
    // update.
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_NEAR(xs[0], 2.0f, 1e-4f) << "the move starts where the object stands when the delay ends";
    runtime.RunFrames(14);
    EXPECT_FALSE(tween.IsComplete());
    // 14 of 15 frames along the way from 2 to 10, about 9.47.
    EXPECT_NEAR(xs.back(), 2.0f + 8.0f * 14.0f / 15.0f, 1e-4f);
    runtime.RunFrame();
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_NEAR(xs.back(), 10.0f, 1e-4f);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    Tween tween = Logged("p", 0.5f);
    runtime.RunFrames(10);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    const Log before = log;
    runtime.RunFrames(30);
    EXPECT_EQ(log, before);
    tween.Play();
    // Paused frames do not count: 10 before the pause and 19 after make 29 of 30, and one more
    // completes it.
    runtime.RunFrames(19);
    EXPECT_FALSE(tween.IsComplete());
    runtime.RunFrame();
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, FailingCallbackIsRecordedAndTheTweenGoesOn) {
    // Keeps the trace lines so that the test can read them back below.
    runtime.Trace().KeepInMemory(true);
    bool thrown = false;
    Tween tween = Logged("e", 0.1f).OnUpdate([&] {
        if (!thrown) {
            // Set before throwing, so only the first of the six updates fails and exactly one
            // trace line is expected.
            thrown = true;
            throw std::runtime_error("update failed");
        }
    });
    runtime.RunFrames(6);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(log.back(), "e done");
    const auto& lines = runtime.Trace().Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("update failed"), std::string::npos);
}

TEST(TweenRunnerLifetime, RunningTweensDieWithTheirRuntimeWithoutCompletion) {
    bool completed = false;
    // The handle is declared outside the runtime's scope so that it can still be asked for its
    // state after the runtime is gone.
    Tween tween;
    {
        Runtime runtime;
        // No setter is given; the tween still runs its frames without one.
        tween = Tweens::Float(0, 1, 1.0f, nullptr).OnComplete([&] { completed = true; });
        runtime.RunFrames(3);
        EXPECT_EQ(&runtime.Service<TweenRunner>(), &TweenRunner::Current()) << "one runner per runtime";
    }
    EXPECT_TRUE(tween.IsKilled());
    EXPECT_FALSE(completed);
    Runtime next;
    EXPECT_EQ(TweenRunner::Current().Count(), 0u) << "a new runtime starts with a new runner";
}
