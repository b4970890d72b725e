/*
 * Exercises frame-driven timers and observable streams by building a runtime, stepping it by hand
 * and checking what the callbacks recorded. Time moves only through RunFrame and RunFrames, so
 * each expectation is a count of frames, at about 1/60 s a frame. Callbacks write to locals
 * captured by reference, and those locals have to stay alive as long as the timers and
 * subscriptions that use them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"

using namespace Engine;

TEST(Timers, ZeroSecondTimerFiresOnALaterFrameInDueOrder) {
    std::vector<std::string> fired;
    Runtime runtime;
    runtime.RunFrame();
    auto& scheduler = runtime.Scheduler();
    // 0.05 s is three frames. "zero" fires on the next frame, "nested" on the one after and "late"
    // on the third, which gives the final order.
    scheduler.After(0.05, [&] { fired.push_back("late"); });
    scheduler.After(0.0, [&] {
        fired.push_back("zero");
        Runtime::Current().Scheduler().After(0.0, [&] { fired.push_back("nested"); });
    });
    EXPECT_TRUE(fired.empty());
    runtime.RunFrame();
    EXPECT_EQ(fired, (std::vector<std::string>{"zero"}))
        << "a timer started by a timer waits for the next frame";
    runtime.RunFrames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"zero", "nested", "late"}));
}

TEST(Timers, OwnedTimerIsDroppedWithItsOwnerAndCancelStopsIt) {
    int fired = 0;
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test", [](Scene& s) { s.CreateObject("Owner"); });
    SceneObject& owner = *scene.FindObject("Owner");
    // 0.1 s is six frames, so running twenty gives both timers ample time to fire if either
    // survived.
    runtime.Scheduler().After(0.1, [&] { ++fired; }, &owner);
    const TimerHandle cancelled = runtime.Scheduler().After(0.1, [&] { ++fired; });
    runtime.Scheduler().Cancel(cancelled);
    runtime.Destroy(owner);
    runtime.RunFrames(20);
    EXPECT_EQ(fired, 0);
}

TEST(Streams, SkipUntilAndTakeUntilGateAFrameStream) {
    Runtime runtime;
    Subject<Unit> start, stop;
    int frames = 0;
    auto subscription = Streams::EveryFrame()
                            .SkipUntil(start.AsObservable())
                            .TakeUntil(stop.AsObservable())
                            .Subscribe([&](const Unit&) { ++frames; });
    runtime.RunFrames(3);
    EXPECT_EQ(frames, 0);
    start.OnNext(Unit{});
    runtime.RunFrames(3);
    EXPECT_EQ(frames, 3);
    stop.OnNext(Unit{});
    runtime.RunFrames(3);
    EXPECT_EQ(frames, 3);
    // Ending through the stop gate must also release the subscription held on the start gate.
    EXPECT_FALSE(start.HasObservers());
}

TEST(Streams, StreamEndsWhenItsComponentIsDisabled) {
    Runtime runtime;
    Component* component = nullptr;
    runtime.CreateScene("Test",
                        [&](Scene& s) { component = &s.CreateObject("O").AddComponent<Component>(); });
    int frames = 0;
    bool completed = false;
    // The returned subscription is not kept, yet the stream goes on until the component is
    // disabled.
    Streams::TakeUntilDisable(Streams::EveryFrame(), *component)
        .Subscribe([&](const Unit&) { ++frames; }, [&] { completed = true; });
    runtime.RunFrames(2);
    component->SetEnabled(false);
    runtime.RunFrames(2);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(completed);
}

TEST(Streams, TimerIntervalAndValueObservation) {
    Runtime runtime;
    int timer = 0, interval = 0;
    std::vector<int> observed;
    int value = 1;
    auto t = Streams::Timer(0.1).Subscribe([&](const Unit&) { ++timer; });
    auto i = Streams::Interval(0.25).Subscribe([&](const Unit&) { ++interval; });
    auto o = Streams::ObserveEveryValueChanged<int>([&] { return value; }).Subscribe([&](const int& v) {
        observed.push_back(v);
    });
    EXPECT_EQ(observed, (std::vector<int>{1})) << "reported at once";
    runtime.RunFrames(10);
    value = 2;
    runtime.RunFrames(2);
    // 10 + 2 + 50 = 62 frames, about 1.03 s: the interval ticks at 0.25, 0.5, 0.75 and 1.0 s, and
    // the next would come at 1.25 s.
    runtime.RunFrames(50);  // ~1 s in all
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(interval, 4);
    EXPECT_EQ(observed, (std::vector<int>{1, 2}));
    i.Dispose();
    runtime.RunFrames(30);
    EXPECT_EQ(interval, 4);
}
