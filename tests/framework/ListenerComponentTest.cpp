/*
 * Checks how listener components answer raises on a channel: on which frame the response runs,
 * what disabling, switching or destroying does to it, and in which order a typed listener runs its
 * two lists. A test typically builds a scene with one listener, hooks a counter or log onto its
 * response list, raises the channel and steps frames. A raise does not run the response itself, so
 * the assertions that expect one come after the frames that deliver it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/GameEvents.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "tests/support/Frames.h"

using namespace Tessel;
using Engine::Runtime;
using TestSupport::Respond;
using TestSupport::RunUntil;

namespace {

// A scene with one listener of type L on `channel`, set up before the scene goes live.
template <typename L, typename Channel>
L& SpawnListener(Runtime& runtime, Channel& channel, float startDuration = 0.0f) {
    // Filled in by the setup callback; returning the reference below relies on CreateScene running
    // that callback before it returns.
    L* listener = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        listener = &s.CreateObject("Listener").AddComponent<L>();
        // A listener joins its channel when it is enabled, so a channel assigned once the scene is
        // live would not be heard until the next enable.
        listener->_event = &channel;
        listener->startDuration = startDuration;
    });
    return *listener;
}

}  // namespace

// What happens to a listener while two delayed responses are pending.
enum class Interruption { Disabled, SwitchedChannel };

// A listener with startDuration 2 is raised at t = 0 (frame 1) and t = 1 (frame 61), then
// interrupted at t = 1.5 and raised once more on its first channel, which it no longer hears.
// At 60 frames a second each response lands on the exact frame 2 s after its raise: 121 and 181.
template <typename L, typename Channel, typename Raise>
void ExpectDelayedResponsesOnTheirFrames(Interruption interruption, Raise raise) {
    SCOPED_TRACE(std::string(L::StaticTypeName) +
                 (interruption == Interruption::Disabled ? ", disabled" : ", switched channel"));
    std::vector<uint64_t> frames;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<Channel>("channels/First");
    auto& other = runtime.Assets().Create<Channel>("channels/Second");
    L* listener = &SpawnListener<L>(runtime, channel, 2.0f);
    // The generic parameter pack lets one body serve channels with and without a value. Frame
    // numbers are stored instead of a count, so a response that is one frame off fails the test.
    Respond(listener->_response, [&](auto&&...) { frames.push_back(runtime.Time().frameCount); });

    runtime.RunFrame();
    raise(channel);
    EXPECT_TRUE(frames.empty()) << "never from inside the raise";
    RunUntil(runtime, 1.0);
    // Frame 1 is t = 0, so t = 1 is frame 1 + 60 = 61. The test stops here if that does not hold,
    // because the expected frames are derived from it.
    ASSERT_EQ(runtime.Time().frameCount, 61u);
    raise(channel);
    RunUntil(runtime, 1.5);
    // Both cases disable the listener; the switched one then enables it again on the other
    // channel. Either way the third raise finds no listener on the first channel.
    listener->SetEnabled(false);
    if (interruption == Interruption::SwitchedChannel) {
        listener->_event = &other;
        listener->SetEnabled(true);
    }
    raise(channel);
    RunUntil(runtime, 3.5);
    // The third raise, at t = 1.5 or frame 91, would answer on frame 91 + 120 = 211, which is
    // where t = 3.5 lands. A listener still hearing the first channel would therefore add a third
    // entry.
    EXPECT_EQ(frames, (std::vector<uint64_t>{121, 181}));
}

TEST(ListenerComponent, DelayedResponsesLandOnTheirFrameAndSurviveDisablingOrAChannelSwitch) {
    for (auto interruption : {Interruption::Disabled, Interruption::SwitchedChannel}) {
        ExpectDelayedResponsesOnTheirFrames<GameEventListener, GameEvent>(interruption,
                                                                          [](GameEvent& c) { c.Raise(); });
        ExpectDelayedResponsesOnTheirFrames<IntGameEventListener, IntGameEvent>(
            interruption, [](IntGameEvent& c) { c.Raise(4); });
    }
}

// A startDuration of 0, the helper's default, still defers the response: the count is 0 straight
// after the raise and 1 after the following frame.
TEST(ListenerComponent, ZeroDelayStillRespondsOnALaterFrame) {
    int responses = 0;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<GameEvent>("channels/Ping");
    GameEventListener* listener = &SpawnListener<GameEventListener>(runtime, channel);
    Respond(listener->_response, [&] { ++responses; });
    runtime.RunFrame();
    channel.Raise();
    EXPECT_EQ(responses, 0);
    runtime.RunFrame();
    EXPECT_EQ(responses, 1);
}

// Wherever the channel was changed, the next enable leaves the channel registered with before
// (disabling left only the current one) and joins the new one.
TEST(ListenerComponent, SwitchingChannelMovesTheRegistrationOnTheNextEnable) {
    for (const bool switchWhileEnabled : {false, true}) {
        SCOPED_TRACE(switchWhileEnabled ? "switched while enabled" : "switched while disabled");
        int responses = 0;
        Runtime runtime;
        auto& x = runtime.Assets().Create<GameEvent>("channels/X");
        auto& y = runtime.Assets().Create<GameEvent>("channels/Y");
        GameEventListener* listener = &SpawnListener<GameEventListener>(runtime, x);
        Respond(listener->_response, [&] { ++responses; });
        // In this case _event already names y when the listener is disabled, so the disable does
        // not undo the registration with x; the later enable has to.
        if (switchWhileEnabled) listener->_event = &y;
        listener->SetEnabled(false);
        listener->_event = &y;
        listener->SetEnabled(true);
        x.Raise();
        runtime.RunFrames(2);
        EXPECT_EQ(responses, 0) << "still registered with the old channel";
        y.Raise();
        runtime.RunFrames(2);
        EXPECT_EQ(responses, 1);
    }
}

TEST(ListenerComponent, TypedListenerRunsBothListsWithTheValueBaseFirst) {
    std::vector<std::string> log;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<IntGameEvent>("channels/Score");
    IntGameEventListener* listener = &SpawnListener<IntGameEventListener>(runtime, channel);
    Respond(listener->_response, [&](int v) { log.push_back("_response " + std::to_string(v)); });
    Respond(listener->response, [&](int v) { log.push_back("response " + std::to_string(v)); });
    // No frame has run yet. The raise is heard because the listener joined its channel when the
    // scene went live.
    channel.Raise(7);
    runtime.RunFrames(2);
    // Both hooks write to one log, so the comparison covers the order of the two lists as well as
    // the value each receives.
    EXPECT_EQ(log, (std::vector<std::string>{"_response 7", "response 7"}));
}

TEST(ListenerComponent, WithoutAChannelNeitherRegistersNorFails) {
    // Created before the runtime, so errors logged while the scene is being set up are counted
    // too.
    Engine::ScopedLogCapture capture;
    Runtime runtime;
    GameEventListener* listener = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        listener = &s.CreateObject("Listener").AddComponent<GameEventListener>();
    });
    int responses = 0;
    Respond(listener->_response, [&] { ++responses; });
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    runtime.RunFrames(2);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0u) << "enabling and disabling touch no channel";
    EXPECT_EQ(responses, 0);
}

TEST(ListenerComponent, PendingResponseIsDroppedWhenTheListenerIsDestroyed) {
    int responses = 0;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<GameEvent>("channels/Ping");
    GameEventListener* listener = &SpawnListener<GameEventListener>(runtime, channel, 0.5f);
    Respond(listener->_response, [&] { ++responses; });
    channel.Raise();
    runtime.Destroy(listener->Owner());
    // Sixty frames are one second, twice the 0.5 s delay, so a response that survived the
    // destruction would have shown up by now.
    runtime.RunFrames(60);
    EXPECT_EQ(responses, 0);
}
