#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/GameEvents.h"
#include "platform/core/Runtime.h"

using namespace Tessel;
using Engine::Action;
using Engine::Delegate;
using Engine::Runtime;

namespace {

using Log = std::vector<std::string>;

// A listener object and callback target that writes its name into a shared log.
class Probe : public Engine::Object, public IGameEventListener, public IGameEventListenerOf<int> {
public:
    Probe(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void OnEventRaised() override { log.push_back(name + ".listener"); }
    void OnEventRaised(int value) override { log.push_back(name + ".typed(" + std::to_string(value) + ")"); }
    void Callback() { log.push_back(name + ".callback"); }
    void TypedCallback(int value) { log.push_back(name + ".typedCallback(" + std::to_string(value) + ")"); }
    Action AsAction() { return Action::Bind<&Probe::Callback>(this); }

private:
    Log& log;
    std::string name;
};

struct ChannelTest : ::testing::Test {
    Log log;
    Runtime runtime;
};

}  // namespace

TEST_F(ChannelTest, NotifiesListenerObjectsThenCallbacksLastRegisteredFirst) {
    GameEvent channel;
    Probe a(log, "a"), b(log, "b"), c(log, "c");
    channel.Raise();
    EXPECT_TRUE(log.empty());
    for (Probe* p : {&a, &b, &c}) {
        channel.AddListener(static_cast<IGameEventListener&>(*p));
        channel.AddListener(p->AsAction());
    }
    int unitNotifications = 0;
    auto subscription = channel.Subscribe(Engine::Observer<Engine::Unit>{[&](const Engine::Unit&) {
        log.push_back("stream");
        ++unitNotifications;
    }});
    channel.Raise();
    EXPECT_EQ(log, (Log{"c.listener", "b.listener", "a.listener", "c.callback", "b.callback", "a.callback", "stream"}));
    subscription.Dispose();
    log.clear();
    channel.Raise();
    EXPECT_EQ(unitNotifications, 1) << "a disposed subscription hears nothing";
}

TEST_F(ChannelTest, TypedRaiseOrderAndSeparateStreams) {
    IntGameEvent channel;
    Probe a(log, "a"), b(log, "b");
    channel.AddListener(static_cast<IGameEventListener&>(a));
    channel.AddListener(static_cast<IGameEventListenerOf<int>&>(a));
    channel.AddListener(static_cast<IGameEventListenerOf<int>&>(b));
    channel.AddListener(a.AsAction());
    channel.AddListener(Delegate<void(int)>::Bind<&Probe::TypedCallback>(&b));
    std::vector<int> typedSeen;
    int unitSeen = 0;
    auto typed = channel.Subscribe(Engine::Observer<int>{[&](const int& v) { typedSeen.push_back(v); }});
    auto unit = channel.Subscribe(Engine::Observer<Engine::Unit>{[&](const Engine::Unit&) { ++unitSeen; }});

    channel.Raise(5);
    EXPECT_EQ(log, (Log{"b.typed(5)", "a.typed(5)", "a.listener", "b.typedCallback(5)", "a.callback"}));
    EXPECT_EQ(typedSeen, (std::vector<int>{5}));
    EXPECT_EQ(unitSeen, 0);

    log.clear();
    channel.Raise();
    EXPECT_EQ(log, (Log{"a.listener", "a.callback"})) << "a parameterless raise reaches no typed listener";
    EXPECT_EQ(typedSeen, (std::vector<int>{5}));
    EXPECT_EQ(unitSeen, 1);
    EXPECT_EQ(channel.ToString(), "GameEventBase<Int32>");
}

TEST_F(ChannelTest, RemovalAndAdditionDuringARaise) {
    GameEvent channel;
    Probe early(log, "early"), late(log, "late");
    Action self;
    self = Action::FromFunction([&] {
        log.push_back("self");
        channel.RemoveListener(self);
        channel.AddListener(late.AsAction());
    });
    channel.AddListener(early.AsAction());
    channel.AddListener(self);
    channel.Raise();
    EXPECT_EQ(log, (Log{"self", "early.callback"})) << "the walk goes on with the earlier entries";
    log.clear();
    channel.Raise();
    EXPECT_EQ(log, (Log{"late.callback", "early.callback"})) << "an entry added during a raise waits for the next";
}

TEST_F(ChannelTest, DuplicatesAreIgnoredAndOneRemovalRemoves) {
    GameEvent channel;
    Probe a(log, "a");
    channel.AddListener(static_cast<IGameEventListener&>(a));
    channel.AddListener(static_cast<IGameEventListener&>(a));
    channel.AddListener(a.AsAction());
    channel.AddListener(a.AsAction());
    channel.Raise();
    EXPECT_EQ(log, (Log{"a.listener", "a.callback"}));
    channel.RemoveListener(static_cast<IGameEventListener&>(a));
    channel.RemoveListener(a.AsAction());
    log.clear();
    channel.Raise();
    EXPECT_TRUE(log.empty());
    channel.RemoveListener(a.AsAction());  // removing what is not there does nothing
}

TEST_F(ChannelTest, CallbacksOfDestroyedTargetsAreDropped) {
    GameEvent channel;
    auto doomed = std::make_unique<Probe>(log, "doomed");
    Probe kept(log, "kept");
    channel.AddListener(kept.AsAction());
    channel.AddListener(doomed->AsAction());
    channel.AddListener(static_cast<IGameEventListener&>(*doomed));
    doomed.reset();
    channel.Raise();
    EXPECT_EQ(log, (Log{"kept.callback"}));
}

TEST_F(ChannelTest, AnErrorEndsTheRaiseAndReachesTheRaiser) {
    GameEvent channel;
    Probe first(log, "first");
    channel.AddListener(first.AsAction());
    channel.AddListener(Action::FromFunction([] { throw std::runtime_error("listener failed"); }));
    EXPECT_THROW(channel.Raise(), std::runtime_error);
    EXPECT_TRUE(log.empty()) << "entries not yet notified are skipped";
}

TEST_F(ChannelTest, RemoveAllLeavesTypedListsAlone) {
    IntGameEvent channel;
    Probe a(log, "a");
    channel.AddListener(a.AsAction());
    channel.AddListener(static_cast<IGameEventListenerOf<int>&>(a));
    channel.RemoveAll();
    channel.Raise(1);
    EXPECT_EQ(log, (Log{"a.typed(1)"}));
}
