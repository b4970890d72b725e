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
    std::vector<std::string> log;
    Runtime runtime;
    std::vector<Tessel::GameEvent*> channels;
    EventManager* manager = nullptr;

    void SetUp() override {
        for (int i = 0; i < GameEventTypeCount; ++i) {
            const auto type = static_cast<GameEventType>(i);
            channels.push_back(&runtime.Assets().Create<Tessel::GameEvent>("channels/" + std::string(ToString(type))));
        }
        runtime.Assets().Create<GameManager>("resources/GameManager");
        runtime.CreateScene("Game", [&](Engine::Scene& s) {
            manager = &s.CreateObject("EventManager").AddComponent<EventManager>();
            for (int i = 0; i < GameEventTypeCount; ++i) {
                manager->events.push_back({channels[static_cast<size_t>(i)], static_cast<GameEventType>(i)});
            }
        });
    }

    Action Note(const std::string& text) {
        return Action::FromFunction([this, text] { log.push_back(text); });
    }
};

}  // namespace

TEST_F(GameStateTest, WinRaisesWonThenEndWhileTheFlagIsStillFalse) {
    auto& game = GameManager::Require();
    for (auto type : {GameEventType::GameWon, GameEventType::GameEnd}) {
        manager->SubscribeEvent(type, Action::FromFunction([&, type] {
            log.push_back(std::string(ToString(type)) + (game.IsGameEnded() ? " ended" : " running"));
        }));
    }
    game.WinGame();
    EXPECT_EQ(log, (std::vector<std::string>{"GameWon running", "GameEnd running"}));
    EXPECT_TRUE(game.IsGameEnded());
    game.WinGame();
    EXPECT_EQ(log.size(), 4u) << "a second win raises again";
    game.StartGame();
    EXPECT_FALSE(game.IsGameEnded());
}

TEST_F(GameStateTest, LossRaisesLostThenEnd) {
    manager->SubscribeEvent(GameEventType::GameLost, Note("lost"));
    manager->SubscribeEvent(GameEventType::GameEnd, Note("end"));
    GameManager::Require().LoseGame();
    EXPECT_EQ(log, (std::vector<std::string>{"lost", "end"}));
}

TEST_F(GameStateTest, TheFirstEntryOfATypeWins) {
    auto& second = runtime.Assets().Create<Tessel::GameEvent>("channels/SecondStart");
    manager->events.push_back({&second, GameEventType::GameStart});
    EXPECT_EQ(&manager->GetEvent(GameEventType::GameStart), channels[0]);
    manager->SubscribeEvent(GameEventType::GameStart, Note("start"));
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
    EXPECT_EQ(manager->SubscribedEvents().size(), 2u);
}

TEST_F(GameStateTest, DisablingTheManagerRemovesOnlyWhatItSubscribed) {
    manager->SubscribeEvent(GameEventType::EnemyKill, Note("through manager"));
    channels[static_cast<size_t>(GameEventType::EnemyKill)]->AddListener(Note("direct"));
    manager->SetEnabled(false);
    channels[static_cast<size_t>(GameEventType::EnemyKill)]->Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"direct"}));
}

TEST_F(GameStateTest, AMissingTypeFailsTheCallersStep) {
    manager->events.erase(manager->events.begin() + static_cast<int>(GameEventType::GameLost));
    manager->SubscribeEvent(GameEventType::GameEnd, Note("end"));
    EXPECT_THROW(GameManager::Require().LoseGame(), std::out_of_range);
    EXPECT_TRUE(log.empty()) << "the loss stops before GameEnd";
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
    EXPECT_EQ(log, (std::vector<std::string>{"OnFinishReached", "GameEnd", "GameWon", "GameEnd"}));
}

TEST(GameEventRegistry, NoManagerMeansEveryRaiseFails) {
    Runtime runtime;
    runtime.Assets().Create<GameManager>("resources/GameManager");
    EXPECT_EQ(EventManager::Instance(), nullptr);
    EXPECT_THROW(GameManager::Require().WinGame(), Engine::MissingReferenceError);
}
