#include <gtest/gtest.h>

#include <memory>
#include <new>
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

// A second way to reach Probe's methods: through a derived pointer whose Probe part sits at an
// offset, so the two pointers to one object differ.
struct Padding {
    virtual ~Padding() = default;
    long pad = 0;
};
class DerivedProbe : public Padding, public Probe {
public:
    using Probe::Probe;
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
    EXPECT_EQ(log, (Log{"c.listener", "b.listener", "a.listener", "c.callback", "b.callback", "a.callback",
                        "stream"}));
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

// Changes the top callback makes while it is notified. The walk reads the list afresh: an entry
// removed before the walk reaches it is not called, and the indices the walk still holds beyond
// the shrunk list are skipped; an entry added during the raise waits for the next one.
TEST_F(ChannelTest, ChangesMadeDuringARaise) {
    struct Case {
        const char* name;
        bool removeBelow;
        bool addLate;
        Log first;
        Log second;
    };
    for (const Case& c :
         {Case{"removes itself and adds one",
               false,
               true,
               {"top", "b.callback", "a.callback"},
               {"late.callback", "b.callback", "a.callback"}},
          Case{"removes itself and one below", true, false, {"top", "a.callback"}, {"a.callback"}}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        GameEvent channel;
        Probe a(log, "a"), b(log, "b"), late(log, "late");
        Action top;
        top = Action::FromFunction([&] {
            log.push_back("top");
            channel.RemoveListener(top);
            if (c.removeBelow) channel.RemoveListener(b.AsAction());
            if (c.addLate) channel.AddListener(late.AsAction());
        });
        channel.AddListener(a.AsAction());
        channel.AddListener(b.AsAction());
        channel.AddListener(top);
        channel.Raise();
        EXPECT_EQ(log, c.first);
        log.clear();
        channel.Raise();
        EXPECT_EQ(log, c.second);
    }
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

TEST_F(ChannelTest, RemoveAllEmptiesTheParameterlessListsAndLeavesTypedListsAlone) {
    IntGameEvent channel;
    Probe a(log, "a");
    channel.AddListener(a.AsAction());
    channel.AddListener(static_cast<IGameEventListener&>(a));
    channel.AddListener(static_cast<IGameEventListenerOf<int>&>(a));
    channel.AddListener(Delegate<void(int)>::Bind<&Probe::TypedCallback>(&a));
    channel.RemoveAll();
    channel.Raise(1);
    EXPECT_EQ(log, (Log{"a.typed(1)", "a.typedCallback(1)"}));
    log.clear();
    channel.Raise();
    EXPECT_TRUE(log.empty());
}

// A destroyed object's entries stay listed until a raise drops them. A new object that takes the
// dead one's address and identity slot (only its generation differs) is a registration of its
// own, heard from the first raise on. Placement into one buffer forces the reuse that a
// sanitizer's quarantine would otherwise hide.
TEST_F(ChannelTest, ADeadRegistrationNeverBlocksANewObjectAtItsAddress) {
    IntGameEvent channel;
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    auto registerAll = [&](Probe& p) {
        channel.AddListener(p.AsAction());
        channel.AddListener(static_cast<IGameEventListener&>(p));
        channel.AddListener(static_cast<IGameEventListenerOf<int>&>(p));
        channel.AddListener(Delegate<void(int)>::Bind<&Probe::TypedCallback>(&p));
    };
    Probe* dead = new (storage) Probe(log, "dead");
    const Engine::ObjectId deadId = dead->Id();
    registerAll(*dead);
    dead->~Probe();

    Probe* reborn = new (storage) Probe(log, "reborn");
    ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(dead));
    ASSERT_EQ(reborn->Id().slot, deadId.slot);
    registerAll(*reborn);
    const Log heard{"reborn.typed(1)", "reborn.listener", "reborn.typedCallback(1)", "reborn.callback"};
    channel.Raise(1);
    EXPECT_EQ(log, heard);
    log.clear();
    channel.Raise(1);
    EXPECT_EQ(log, heard) << "dropping the dead entries keeps the new ones";
    reborn->~Probe();
}

// One method is one callback however the object was reached: through its own class, a derived
// class whose base sits at an offset, or the interface that declares the method.
TEST_F(ChannelTest, OneMethodBoundThroughBaseAndDerivedPointersIsOneCallback) {
    GameEvent channel;
    DerivedProbe d(log, "d");
    Probe& base = d;
    IGameEventListener& face = d;
    channel.AddListener(Action::Bind<&Probe::Callback>(&d));
    channel.AddListener(Action::Bind<&Probe::Callback>(&base));
    channel.AddListener(Action::Bind<&IGameEventListener::OnEventRaised>(&base));
    channel.AddListener(Action::Bind<&IGameEventListener::OnEventRaised>(&face));
    channel.Raise();
    EXPECT_EQ(log, (Log{"d.listener", "d.callback"}));
    channel.RemoveListener(Action::Bind<&Probe::Callback>(&base));
    channel.RemoveListener(Action::Bind<&IGameEventListener::OnEventRaised>(&d));
    log.clear();
    channel.Raise();
    EXPECT_TRUE(log.empty());
}

// A nested raise meets a dead entry below the outer walk's position. Dropping it there would shift
// the entries the outer walk has yet to read, and the outer walk would call the top entry again.
TEST_F(ChannelTest, ANestedRaiseThatMeetsADeadEntryLeavesTheOuterWalkInPlace) {
    GameEvent channel;
    auto doomed = std::make_unique<Probe>(log, "doomed");
    Probe a(log, "a"), b(log, "b");
    bool nested = false;
    channel.AddListener(doomed->AsAction());
    channel.AddListener(a.AsAction());
    channel.AddListener(b.AsAction());
    channel.AddListener(Action::FromFunction([&] {
        log.push_back("top");
        if (nested) return;
        nested = true;
        channel.Raise();
        log.push_back("outer");
    }));
    doomed.reset();
    channel.Raise();
    EXPECT_EQ(log, (Log{"top", "top", "b.callback", "a.callback", "outer", "b.callback", "a.callback"}));
    log.clear();
    channel.Raise();
    EXPECT_EQ(log, (Log{"top", "b.callback", "a.callback"}));
}
