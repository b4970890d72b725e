/*
 * Checks how a won or lost game reaches its listeners: GameManager raises typed events through
 * EventManager, which looks up the channel registered for the type and raises that. The fixture
 * builds one channel per type and registers them in enum order, so a type's numeric value indexes
 * both the channel list and the manager's entries. Subscribers append text to a shared log, and
 * the tests compare it to prove which callbacks ran and in what order. The last test builds its
 * own runtime without a scene, to show what happens when no EventManager exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/state/GameManager.h"
#include "framework/events/GameEvents.h"
#include "platform/core/Runtime.h"

using namespace GameAssets::Scripts;
using Engine::Action;
using Engine::Runtime;

namespace {

// A game scene with a registry of all nine types, one channel asset each.
struct GameStateTest : ::testing::Test {
    // Declared before the runtime, so it is destroyed after it and outlives the listeners that
    // write to it.
    std::vector<std::string> log;
    Runtime runtime;
    std::vector<Tessel::GameEvent*> channels;
    // Null until the scene callback in SetUp has run.
    EventManager* manager = nullptr;

    void SetUp() override {
        for (int i = 0; i < GameEventTypeCount; ++i) {
            const auto type = static_cast<GameEventType>(i);
            channels.push_back(
                &runtime.Assets().Create<Tessel::GameEvent>("channels/" + std::string(ToString(type))));
        }
        runtime.Assets().Create<GameManager>("resources/GameManager");
        runtime.CreateScene("Game", [&](Engine::Scene& s) {
            manager = &s.CreateObject("EventManager").AddComponent<EventManager>();
            for (int i = 0; i < GameEventTypeCount; ++i) {
                // Keep enum order here: a test erases an entry by using its type's value as the
                // position.
                manager->events.push_back({channels[static_cast<size_t>(i)], static_cast<GameEventType>(i)});
            }
        });
    }

    // The text is copied into the callback, but the log is reached through the fixture, so the
    // action must not run after the test ends.
    Action Note(const std::string& text) {
        return Action::FromFunction([this, text] { log.push_back(text); });
    }
};

}  // namespace

// Every subscriber of the end events still sees the flag from before; neither call checks it.
TEST_F(GameStateTest, WinAndLossRaiseTheirEventsBeforeWritingTheFlag) {
    auto& game = GameManager::Require();
    for (auto type : {GameEventType::GameWon, GameEventType::GameLost, GameEventType::GameEnd}) {
        // The type is captured by value because the loop variable is gone by the time the event is
        // raised.
        manager->SubscribeEvent(
            type, Action::FromFunction([&, type] {
                log.push_back(std::string(ToString(type)) + (game.IsGameEnded() ? " ended" : " running"));
            }));
    }
    struct Case {
        const char* name;
        void (GameManager::*end)();
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{"win", &GameManager::WinGame, {"GameWon running", "GameEnd running"}},
                          Case{"loss", &GameManager::LoseGame, {"GameLost running", "GameEnd running"}}}) {
        SCOPED_TRACE(c.name);
        // The previous case leaves the game ended, so each case has to start it again.
        game.StartGame();
        EXPECT_FALSE(game.IsGameEnded());
        log.clear();
        (game.*c.end)();
        EXPECT_EQ(log, c.heard);
        EXPECT_TRUE(game.IsGameEnded());
        (game.*c.end)();
        // Two events from each of two calls make 4, counted from the clear above.
        EXPECT_EQ(log.size(), 4u) << "a second call raises again";
    }
}

TEST_F(GameStateTest, TheFirstEntryOfATypeWins) {
    auto& second = runtime.Assets().Create<Tessel::GameEvent>("channels/SecondStart");
    manager->events.push_back({&second, GameEventType::GameStart});
    EXPECT_EQ(&manager->GetEvent(GameEventType::GameStart), channels[0]);
    manager->SubscribeEvent(GameEventType::GameStart, Note("start"));
    // Raised directly, this channel stays silent, which shows the subscription went to the first
    // entry only.
    second.Raise();
    EXPECT_TRUE(log.empty());
    manager->RaiseEvent(GameEventType::GameStart);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

TEST_F(GameStateTest, DuplicateSubscriptionIsCalledOnceButRemembered) {
    const Action callback = Note("start");
    manager->SubscribeEvent(GameEventType::GameStart, callback);
    manager->SubscribeEvent(GameEventType::GameStart, callback);
    manager->RaiseEvent(GameEventType::GameStart);
    EXPECT_EQ(log.size(), 1u);
    // The channel calls the callback once, yet the manager's own list keeps both subscriptions.
    EXPECT_EQ(manager->SubscribedEvents().size(), 2u);
}

// Every callback ever subscribed through the manager leaves every registered channel, whatever
// type it was subscribed to; what was added to a channel directly stays.
TEST_F(GameStateTest, DisablingTheManagerRemovesOnlyWhatItSubscribedFromEveryChannel) {
    const Action everywhere = Note("everywhere");
    for (int i = 0; i < GameEventTypeCount; ++i)
        manager->SubscribeEvent(static_cast<GameEventType>(i), everywhere);
    manager->SubscribeEvent(GameEventType::GameStart, everywhere);
    manager->SubscribeEvent(GameEventType::OnObjectThrowed, Note("last type"));
    manager->SubscribeEvent(GameEventType::EnemyKill, Note("through manager"));
    channels[static_cast<size_t>(GameEventType::EnemyKill)]->AddListener(Note("direct"));
    manager->SetEnabled(false);
    // Raising the channels directly bypasses the disabled manager, so silence here means the
    // listeners are really gone.
    for (Tessel::GameEvent* channel : channels) channel->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"direct"}));
}

TEST_F(GameStateTest, AMissingTypeFailsTheCallersStep) {
    manager->events.erase(manager->events.begin() + static_cast<int>(GameEventType::GameLost));
    manager->SubscribeEvent(GameEventType::GameEnd, Note("end"));
    // The lookup of GameLost throws out of LoseGame, so its later GameEnd raise is never reached.
    EXPECT_THROW(GameManager::Require().LoseGame(), std::out_of_range);
    EXPECT_TRUE(log.empty()) << "the loss stops before GameEnd";
    // An entry with a null channel is found, so the error differs from that of an absent type.
    manager->events.push_back({nullptr, GameEventType::GameLost});
    EXPECT_THROW(manager->RaiseEvent(GameEventType::GameLost), Engine::MissingReferenceError);
}

TEST_F(GameStateTest, WinningAtTheFinishRaisesEventsInOrder) {
    for (auto type : {GameEventType::OnFinishReached, GameEventType::GameEnd, GameEventType::GameWon}) {
        manager->SubscribeEvent(type, Note(std::string(ToString(type))));
    }
    // The finish line raises OnFinishReached and GameEnd; the finish sequence later wins.
    manager->RaiseEvent(GameEventType::OnFinishReached);
    manager->RaiseEvent(GameEventType::GameEnd);
    GameManager::Require().WinGame();
    // GameEnd is heard twice, once from the direct raise and once from WinGame, as nothing merges
    // repeated raises.
    EXPECT_EQ(log, (std::vector<std::string>{"OnFinishReached", "GameEnd", "GameWon", "GameEnd"}));
}

TEST(GameEventRegistry, NoManagerMeansEveryRaiseFails) {
    Runtime runtime;
    // The GameManager asset exists, so the failure below comes from the absent EventManager.
    runtime.Assets().Create<GameManager>("resources/GameManager");
    EXPECT_EQ(EventManager::Instance(), nullptr);
    EXPECT_THROW(GameManager::Require().WinGame(), Engine::MissingReferenceError);
}
