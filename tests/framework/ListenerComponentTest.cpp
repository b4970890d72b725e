#include <gtest/gtest.h>

#include <vector>

#include "framework/events/GameEvents.h"
#include "platform/core/Runtime.h"
#include "tests/support/Frames.h"

using namespace Tessel;
using Engine::Runtime;
using TestSupport::RunUntil;
using TestSupport::Respond;

namespace {

// A scene with one listener of type L on `channel`, set up before the scene goes live.
template <typename L, typename Channel>
L& SpawnListener(Runtime& runtime, Channel& channel, float startDuration = 0.0f) {
    L* listener = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        listener = &s.CreateObject("Listener").AddComponent<L>();
        listener->_event = &channel;
        listener->startDuration = startDuration;
    });
    return *listener;
}

}  // namespace

TEST(ListenerComponent, DelayedResponsesRunLaterAndSurviveDisabling) {
    std::vector<double> responses;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<GameEvent>("channels/Ping");
    GameEventListener* listener = &SpawnListener<GameEventListener>(runtime, channel, 2.0f);
    Respond(listener->_response, [&] { responses.push_back(runtime.Time().time); });

    runtime.RunFrame();
    channel.Raise();
    EXPECT_TRUE(responses.empty()) << "never from inside the raise";
    RunUntil(runtime, 1.0);
    channel.Raise();
    RunUntil(runtime, 1.5);
    listener->SetEnabled(false);
    channel.Raise();  // no longer registered
    RunUntil(runtime, 3.5);
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_NEAR(responses[0], 2.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(responses[1], 3.0, 1.0 / 60 + 1e-6);
}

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

TEST(ListenerComponent, SwitchingChannelWhileDisabledMovesTheRegistration) {
    int responses = 0;
    Runtime runtime;
    auto& x = runtime.Assets().Create<GameEvent>("channels/X");
    auto& y = runtime.Assets().Create<GameEvent>("channels/Y");
    GameEventListener* listener = &SpawnListener<GameEventListener>(runtime, x);
    Respond(listener->_response, [&] { ++responses; });
    listener->SetEnabled(false);
    listener->_event = &y;
    listener->SetEnabled(true);
    x.Raise();
    y.Raise();
    runtime.RunFrames(2);
    EXPECT_EQ(responses, 1);
}

TEST(ListenerComponent, TypedListenerRunsBothListsWithTheValueBaseFirst) {
    std::vector<std::string> log;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<IntGameEvent>("channels/Score");
    IntGameEventListener* listener = &SpawnListener<IntGameEventListener>(runtime, channel);
    Respond(listener->_response, [&](int v) { log.push_back("_response " + std::to_string(v)); });
    Respond(listener->response, [&](int v) { log.push_back("response " + std::to_string(v)); });
    channel.Raise(7);
    runtime.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"_response 7", "response 7"}));
}

TEST(ListenerComponent, WithoutAChannelNothingHappens) {
    Runtime runtime;
    runtime.CreateScene("Test", [&](Engine::Scene& s) { s.CreateObject("Listener").AddComponent<GameEventListener>(); });
    runtime.RunFrames(2);
    SUCCEED();
}

TEST(ListenerComponent, PendingResponseIsDroppedWhenTheListenerIsDestroyed) {
    int responses = 0;
    Runtime runtime;
    auto& channel = runtime.Assets().Create<GameEvent>("channels/Ping");
    GameEventListener* listener = &SpawnListener<GameEventListener>(runtime, channel, 0.5f);
    Respond(listener->_response, [&] { ++responses; });
    channel.Raise();
    runtime.Destroy(listener->Owner());
    runtime.RunFrames(60);
    EXPECT_EQ(responses, 0);
}
