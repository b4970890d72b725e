/*
 * Exercises the components that turn contacts, lifecycle moments, scene loads and channel raises
 * into calls on response lists, along with a few small utility components. Scenes are built in a
 * setup callback, a log or counter is hooked to the response list, and frames are stepped until a
 * delivery is due. Contacts come either from a physics world or from calling the raiser's contact
 * method directly. A delayed delivery runs from a later frame and not from the notifying call, so
 * it can outlast the raiser that began it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/raisers/ContactRaisers.h"
#include "framework/raisers/EventRaiser.h"
#include "framework/raisers/RandomRaisers.h"
#include "framework/raisers/SceneLoaded.h"
#include "framework/utilities/Utilities.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/Frames.h"

using namespace VornFramework;
using Engine::Runtime;
using TestSupport::Respond;
using TestSupport::RunUntil;

namespace {

// A designer-bound call on `target` that records `name` when it runs.
void AddCall(Engine::ResponseList<>& list, Engine::Object& target, const std::string& name,
             std::vector<std::string>& log) {
    // The name is captured by value because callers pass a temporary string. The log is held by
    // reference and has to outlive every raise of the list.
    list.AddCall({&target, name, [&log, name](Engine::Object&) { log.push_back(name); }, true});
}

// A static trigger box carrying the raiser, and kinematic visitors that the test moves into it.
struct TriggerScene {
    Runtime runtime;
    // Declared after the runtime it is built on, so it is constructed after it and destroyed
    // before it.
    Engine::PhysicsWorld physics{runtime};
    TriggerEnter* raiser = nullptr;
    std::map<std::string, Engine::SceneObject*> visitors;
    std::vector<std::string> delivered;

    explicit TriggerScene(const std::string& raiserTag, float startDuration = 0.0f) {
        runtime.CreateScene("Test", [&](Engine::Scene& s) {
            Engine::SceneObject& gate = s.CreateObject("Gate");
            gate.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
            raiser = &gate.AddComponent<TriggerEnter>();
            raiser->tag = raiserTag;
            raiser->startDuration = startDuration;
            for (const char* tag : {"Untagged", "Player"}) {
                Engine::SceneObject& visitor = s.CreateObject(std::string("Visitor") + tag);
                visitor.SetTag(tag);
                // Both visitors start 10 units above the gate, so contact begins when Enter moves
                // one of them to the origin and not while the scene is being set up.
                visitor.GetTransform().SetPosition({0, 10, 0});
                auto& body = visitor.AddComponent<Engine::RigidBody>();
                // Kinematic bodies are not pulled by gravity, so a visitor stays where the test
                // puts it.
                body.SetIsKinematic(true);
                visitor.AddComponent<Engine::BoxCollider>();
                visitors[tag] = &visitor;
            }
        });
        // Stores the visitor's tag, which lets a test compare who was delivered and not just how
        // many. The lambda captures `this`, so the struct has to stay where it was constructed.
        Respond(raiser->onHappened,
                [this](Engine::Ref<Engine::Collider> other) { delivered.push_back(other->Owner().Tag()); });
    }
    // Sets only the position; the contact is found in the physics step of a later frame. A tag
    // other than the two created above makes `at` throw.
    void Enter(const std::string& tag) { visitors.at(tag)->GetTransform().SetPosition({0, 0, 0}); }
};

}  // namespace

TEST(TriggerRaiser, ReactsOnlyToItsTagAndTheDefaultMeansUntagged) {
    struct Case {
        std::string raiserTag;
        std::vector<std::string> expected;
    };
    // Both visitors enter in both cases, so a one-entry result also shows that the other visitor
    // was filtered out. "Untagged" is compared like any other tag and does not let the player
    // through.
    for (const Case& c : {Case{"Untagged", {"Untagged"}}, Case{"Player", {"Player"}}}) {
        TriggerScene scene(c.raiserTag);
        Engine::ScopedLogCapture capture;
        scene.runtime.RunFrame();
        scene.Enter("Untagged");
        scene.Enter("Player");
        scene.runtime.RunFrames(3);
        EXPECT_EQ(scene.delivered, c.expected) << "raiser tag " << c.raiserTag;
        // Two visitors entered and one Info message was written, matching the single delivery.
        ASSERT_EQ(capture.Count(Engine::LogLevel::Info), 1u);
        // Searching backwards from position 0 can match nowhere else, which makes this a test of
        // the message's beginning; the text after the prefix is left open.
        EXPECT_EQ(
            capture.Entries().front().message.rfind("[TriggerEventRaiser]: VornFramework.TriggerEnter", 0),
            0u)
            << capture.Entries().front().message;
    }
}

TEST(TriggerRaiser, DeliversThroughTheTimerAndDisablingStopsOnlyNewContacts) {
    TriggerScene scene("Untagged", 1.0f);
    scene.runtime.RunFrame();
    scene.Enter("Untagged");
    const uint64_t contactFrame = scene.runtime.Time().frameCount + 1;
    scene.runtime.RunFrame();  // the contact is seen in this frame's physics step
    ASSERT_EQ(scene.runtime.Time().frameCount, contactFrame);
    EXPECT_TRUE(scene.delivered.empty()) << "never from inside the contact notification";
    // The contact's one-second timer is already running. Disabling the event, disabling the
    // component and changing the tag must each leave that delivery alone.
    scene.raiser->DisableEvent();
    scene.raiser->SetEnabled(false);
    // The new tag matches the visitor sent in next, so the tag cannot be what keeps that contact
    // out; the disabling has to.
    scene.raiser->tag = "Player";
    scene.Enter("Player");
    // The first contact is due shortly after t = 1, and one from the second visitor would follow a
    // frame or so later. Running to 2.5 leaves ample time for a wrong second delivery to appear.
    RunUntil(scene.runtime, 2.5);
    EXPECT_EQ(scene.delivered, (std::vector<std::string>{"Untagged"})) << "the running timer still delivers";
}

// No physics world takes part here: the objects have no colliders, and the contacts are built by
// hand and passed to the raiser.
TEST(CollisionRaiser, StayDeliversOncePerContactEachDelayedAndTestsTheOtherParticipant) {
    Runtime runtime;
    CollisionStay* raiser = nullptr;
    Engine::SceneObject* enemy = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        raiser = &s.CreateObject("Floor").AddComponent<CollisionStay>();
        raiser->tag = "Enemy";
        raiser->startDuration = 0.5f;
        enemy = &s.CreateObject("Enemy");
        enemy->SetTag("Enemy");
    });
    std::vector<double> times;
    Respond(raiser->onHappened, [&](Engine::Collision collision) {
        EXPECT_EQ(collision.OtherObject.Get(), enemy);
        times.push_back(runtime.Time().time);
    });
    runtime.RunFrame();
    Engine::Collision contact;
    contact.OtherObject = enemy;
    // Two notifications in the same frame must each start their own delay. If the second restarted
    // or replaced the first, a single time would be recorded.
    raiser->OnCollisionStay(contact);
    raiser->OnCollisionStay(contact);
    Engine::Collision untagged;
    // The other participant is now the raiser's own object, which was not given the "Enemy" tag.
    // The contact must be refused, leaving two recorded times.
    untagged.OtherObject = &raiser->Owner();
    raiser->OnCollisionStay(untagged);
    RunUntil(runtime, 1.0);
    ASSERT_EQ(times.size(), 2u);
    // The contacts came at t = 0 with a delay of 0.5 s. The tolerance accepts 0.5 to 0.5 + 2/60,
    // so the delivery may fall on the due frame or up to two frames later; 1e-6 absorbs rounding.
    EXPECT_NEAR(times[0], 0.5 + 1.0 / 60, 1.0 / 60 + 1e-6);
}

// A delivery already under way outlives its raiser: destroying the component or its whole object
// cancels neither a contact's delayed response nor StartAfter's.
TEST(DelayedResponses, OutliveTheDestroyedRaiser) {
    enum class Kind { Trigger, Collision, Start };
    struct Case {
        const char* name;
        Kind kind;
        bool wholeObject;
    };
    const Case cases[] = {
        {"trigger raiser destroyed", Kind::Trigger, false},
        {"trigger raiser's object destroyed", Kind::Trigger, true},
        {"collision raiser destroyed", Kind::Collision, false},
        {"StartAfter destroyed", Kind::Start, false},
        {"StartAfter's object destroyed", Kind::Start, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Engine::Component* raiser = nullptr;
        Engine::SceneObject* visitor = nullptr;
        int delivered = 0;
        runtime.CreateScene("Test", [&](Engine::Scene& s) {
            Engine::SceneObject& object = s.CreateObject("Raiser");
            visitor = &s.CreateObject("Visitor");
            // The trigger notification is passed a collider, so the visitor needs one; the
            // collision case uses just the object.
            visitor->AddComponent<Engine::BoxCollider>();
            switch (c.kind) {
                case Kind::Trigger: {
                    auto& trigger = object.AddComponent<TriggerEnter>();
                    trigger.startDuration = 0.5f;
                    Respond(trigger.onHappened, [&](Engine::Ref<Engine::Collider>) { ++delivered; });
                    raiser = &trigger;
                    break;
                }
                case Kind::Collision: {
                    auto& collision = object.AddComponent<CollisionEnter>();
                    collision.startDuration = 0.5f;
                    Respond(collision.onHappened, [&](Engine::Collision) { ++delivered; });
                    raiser = &collision;
                    break;
                }
                case Kind::Start: {
                    auto& start = object.AddComponent<StartAfter>();
                    start.delay = 0.5f;
                    Respond(start.onDelayPassed, [&] { ++delivered; });
                    raiser = &start;
                    break;
                }
            }
        });
        runtime.RunFrame();  // StartAfter's first frame
        // The raiser is held as a plain component, and each cast gives null for the other kinds,
        // so at most one contact is sent. StartAfter matches neither: its wait began in the frame
        // above.
        if (auto* trigger = dynamic_cast<TriggerEnter*>(raiser))
            trigger->OnTriggerBegin(*visitor->GetComponent<Engine::Collider>());
        if (auto* collision = dynamic_cast<CollisionEnter*>(raiser)) {
            Engine::Collision contact;
            contact.OtherObject = visitor;
            collision->OnCollisionBegin(contact);
        }
        // Destruction comes after the delay has started and well before its 0.5 s are over, so the
        // delivery is pending when its raiser goes.
        if (c.wholeObject) {
            runtime.Destroy(raiser->Owner());
        } else {
            runtime.Destroy(*raiser);
        }
        RunUntil(runtime, 1.0);
        // Exactly one: zero would mean the destruction cancelled the wait, two that something
        // delivered it again.
        EXPECT_EQ(delivered, 1);
    }
}

TEST(LifecycleRaisers, EachRunsAtItsMoment) {
    std::vector<std::string> log;  // outlives the runtime, whose shutdown disables the raisers
    Runtime runtime;
    Engine::SceneObject* object = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        object = &s.CreateObject("Raisers");
        Respond(object->AddComponent<AwakeRaiser>().onHappened, [&] { log.push_back("awake"); });
        Respond(object->AddComponent<OnEnableRaiser>().onHappened, [&] { log.push_back("enable"); });
        Respond(object->AddComponent<StartRaiser>().onHappened, [&] { log.push_back("start"); });
        Respond(object->AddComponent<OnDisableRaiser>().onHappened, [&] { log.push_back("disable"); });
    });
    runtime.RunFrame();
    // Switching the object off and on again adds one "disable" and one "enable" to the three
    // entries of the first frame.
    object->SetActive(false);
    object->SetActive(true);
    runtime.RunFrame();
    // "start" appears once: neither the second enable nor the frame after it runs the start raiser
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "start", "disable", "enable"}));
}

TEST(RandomGameEventProxy, RunsExactlyOneDesignerCallPerRaiseEvenlySpread) {
    Runtime runtime(7);
    auto& channel = runtime.Assets().Create<Tessel::GameEvent>("channels/Ping");
    RandomGameEventProxy* proxy = nullptr;
    std::vector<std::string> log;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        proxy = &s.CreateObject("Proxy").AddComponent<RandomGameEventProxy>();
        proxy->gameEvent = &channel;
        for (const char* name : {"a", "b", "c"}) AddCall(proxy->onGameEventTriggered, *proxy, name, log);
    });
    int runtimeCalls = 0;
    // A call hooked at run time takes no part in the draw. It runs on each raise, next to the one
    // designer call that was picked.
    Respond(proxy->onGameEventTriggered, [&] { ++runtimeCalls; });
    constexpr int Raises = 600;
    for (int i = 0; i < Raises; ++i) {
        channel.Raise();
        // One frame per raise gives each response its chance to run before the next raise.
        runtime.RunFrame();
    }
    // One entry per raise: a raise that ran all three designer calls would give 1800 entries, and
    // a skipped one fewer than 600.
    ASSERT_EQ(log.size(), static_cast<size_t>(Raises));
    EXPECT_EQ(runtimeCalls, Raises);
    for (const char* name : {"a", "b", "c"}) {
        const auto picks = std::count(log.begin(), log.end(), name);
        // An even spread gives 600 / 3 = 200 picks per name, and 141 to 259 are accepted. The
        // standard deviation is about 11.5, so the margin of 60 is more than five of them.
        EXPECT_GT(picks, Raises / 3 - 60) << name;
        EXPECT_LT(picks, Raises / 3 + 60) << name;
    }
}

TEST(RandomGameEventProxy, WithoutDesignerCallsRunsTheRunTimeCallsAndRaiseOncePicksOnceAfterItsObjectIsGone) {
    Runtime runtime;
    auto& channel = runtime.Assets().Create<Tessel::GameEvent>("channels/Ping");
    RandomGameEventProxy* empty = nullptr;
    RandomGameEventProxy* once = nullptr;
    Engine::SceneObject* keeper = nullptr;
    std::vector<std::string> log;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        empty = &s.CreateObject("Empty").AddComponent<RandomGameEventProxy>();
        empty->gameEvent = &channel;
        // The designer call targets this separate object, which still exists when the delayed pick
        // runs, after the proxy's own object is gone.
        keeper = &s.CreateObject("Keeper");
        once = &s.CreateObject("Once").AddComponent<RandomGameEventProxy>();
        once->gameEvent = &channel;
        once->raiseOnce = true;
        once->delay = 0.5f;
        AddCall(once->onGameEventTriggered, *keeper, "once", log);
    });
    Respond(empty->onGameEventTriggered, [&] { log.push_back("run-time"); });
    // Taken while the proxy is still alive. The reference reads as false once the object is
    // destroyed, whereas the raw pointer `once` must not be used after that.
    const Engine::Ref<Engine::SceneObject> onceObject(&once->Owner());
    runtime.RunFrame();
    channel.Raise();
    // The second raise comes in the same frame, before the object is destroyed. The raiseOnce
    // proxy must ignore it, giving 1 pick, while the other proxy answers both, giving 2.
    channel.Raise();
    runtime.RunFrame();
    EXPECT_FALSE(onceObject) << "raiseOnce destroys the own object";
    RunUntil(runtime, 1.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "once"), 1) << "one pick, although the object is gone";
    EXPECT_EQ(std::count(log.begin(), log.end(), "run-time"), 2);
}

TEST(RandomTextEventRaiser, ShowsOneOfItsTextsOnEveryLabelSet) {
    struct Case {
        std::vector<std::string> texts;
        bool raiseOnce;
    };
    for (const Case& c : {Case{{"Nice!", "Great!"}, false}, Case{{"Only"}, false}, Case{{"Once"}, true}}) {
        Runtime runtime(3);
        auto& channel = runtime.Assets().Create<Tessel::GameEvent>("channels/Kill");
        RandomTextEventRaiser* raiser = nullptr;
        runtime.CreateScene("Test", [&](Engine::Scene& s) {
            Engine::SceneObject& object = s.CreateObject("Praise");
            raiser = &object.AddComponent<RandomTextEventRaiser>();
            // Both labels are children of the raiser's object, so when raiseOnce destroys that
            // object they go with it. The last check of the loop relies on this.
            raiser->plainTextField = &s.CreateObject("Plain", &object).AddComponent<Engine::Label>();
            raiser->richTextField = &s.CreateObject("Rich", &object).AddComponent<Engine::RichLabel>();
            raiser->gameEvent = &channel;
            raiser->randomTexts = c.texts;
            raiser->raiseOnce = c.raiseOnce;
        });
        // Copied out of the raiser because in the raiseOnce case the raiser is gone after the
        // first round, while these references can still be tested.
        const Engine::Ref<Engine::Label> plain = raiser->plainTextField;
        const Engine::Ref<Engine::RichLabel> rich = raiser->richTextField;
        std::set<std::string> shown;
        // If two texts are equally likely, 20 raises miss one of them with a chance of 2 in 2^20,
        // so both are expected to be seen.
        for (int i = 0; i < 20; ++i) {
            // Clearing the label first means that a text found after the raise was written by that
            // raise. No frame runs in between, so the text has to be set inside the raise itself.
            if (plain) plain->SetText("");
            channel.Raise();
            // Still true straight after the first raise with raiseOnce, as the destruction waits
            // for the frame. The one text is recorded here, and the remaining rounds are skipped.
            if (plain) {
                EXPECT_EQ(plain->Text(), rich->Text());
                if (!plain->Text().empty()) shown.insert(plain->Text());
            }
            runtime.RunFrame();
        }
        EXPECT_EQ(shown, std::set<std::string>(c.texts.begin(), c.texts.end()));
        EXPECT_EQ(!plain, c.raiseOnce);
    }
}

TEST(SceneLoadedRaiser, SilentForASingleLoadAndOnceForEachAdditiveLoad) {
    Runtime runtime;
    std::vector<std::string> loaded;
    // The watcher belongs to the scene being loaded, so the single load of "Base" is the one it
    // must stay silent about.
    runtime.RegisterScene("Base", [&](Engine::Scene& s) {
        Respond(s.CreateObject("Watcher").AddComponent<SceneLoaded>().onHappened, [&](SceneLoadInfo info) {
            loaded.push_back(info.scene->Name() + "/" + std::string(Engine::ToString(info.mode)));
        });
    });
    runtime.RegisterScene("Extra", [](Engine::Scene&) {});
    runtime.LoadScene("Base", Engine::LoadMode::Single);
    runtime.RunFrames(2);
    runtime.LoadScene("Extra", Engine::LoadMode::Additive);
    runtime.RunFrames(2);
    // Loading the same scene additively a second time counts as a new load and is reported again,
    // hence two equal entries.
    runtime.LoadScene("Extra", Engine::LoadMode::Additive);
    runtime.RunFrames(2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Extra/additive", "Extra/additive"}));
}

TEST(Utilities, StartAfterWaitsThroughDisablingAndUiTextShowsNumbers) {
    Runtime runtime;
    StartAfter* starter = nullptr;
    UiText* text = nullptr;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        starter = &s.CreateObject("Starter").AddComponent<StartAfter>();
        starter->delay = 1.0f;
        Engine::SceneObject& label = s.CreateObject("Label");
        text = &label.AddComponent<UiText>();
        text->text = &label.AddComponent<Engine::Label>();
    });
    // A time that cannot occur, so a response that never ran fails the check below.
    double ranAt = -1;
    Respond(starter->onDelayPassed, [&] { ranAt = runtime.Time().time; });
    runtime.RunFrame();
    // The first frame has already started the wait, and disabling the component afterwards must
    // not stop it.
    starter->SetEnabled(false);
    RunUntil(runtime, 1.5);
    // The wait starts at t = 0 and lasts 1 s; accepted are times from 1.0 to 1.0 + 2/60, plus a
    // little for rounding.
    EXPECT_NEAR(ranAt, 1.0 + 1.0 / 60, 1.0 / 60 + 1e-6);
    text->SetText(-5);
    EXPECT_EQ(text->text->Text(), "-5");
}

TEST(Utilities, DestroyComponentAndDestroySceneObjectTakeTheirTargetAtTheEndOfTheFrame) {
    Runtime runtime;
    DestroyComponent* destroyer = nullptr;
    DestroySceneObject* self = nullptr;
    Engine::Ref<Engine::Component> target;
    runtime.CreateScene("Test", [&](Engine::Scene& s) {
        Engine::SceneObject& object = s.CreateObject("Holder");
        // The target sits on the same object as the component that destroys it, so the test can
        // tell removing one component from removing the whole object.
        target = &object.AddComponent<Engine::Label>();
        destroyer = &object.AddComponent<DestroyComponent>();
        destroyer->componentToDestroy = target;
        self = &s.CreateObject("Leaver").AddComponent<DestroySceneObject>();
    });
    // References are taken before anything is destroyed, since `self` and `destroyer` cannot be
    // asked for their owners once they are gone.
    const Engine::Ref<Engine::SceneObject> leaver(&self->Owner());
    const Engine::Ref<Engine::SceneObject> holder(&destroyer->Owner());
    runtime.RunFrame();
    destroyer->Destroy();
    self->Destroy();
    EXPECT_TRUE(target && leaver) << "deferred";
    runtime.RunFrame();
    EXPECT_FALSE(target);
    EXPECT_FALSE(leaver);
    EXPECT_TRUE(holder) << "only the named component goes";
}
