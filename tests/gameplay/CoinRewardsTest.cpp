// Coins earned in play reach the counter: the Game scene's designer-wired rewards pay on every
// kill and on the win, and the counter in the corner shows the new balance in the frame it changes.

#include <gtest/gtest.h>

#include <string>

#include "economy/currency/Currency.h"
#include "flow/state/EventManager.h"
#include "flow/state/GameManager.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"
#include "tests/support/Frames.h"
#include "tests/support/ShippedWorld.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;
using TestSupport::RunUntil;

TEST(ShippedRewards, TheCoinCounterFollowsTheBalanceAsKillsAndTheWinEarnCoins) {
    GameTest::ShippedWorld world;
    Runtime& runtime = world.runtime;
    runtime.Prefs().SetInt(Currency::currencyKey, 5);
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&world.loader);
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    RunUntil(runtime, 0.5);
    ASSERT_NE(runtime.GetSceneByName("Level1"), nullptr);

    const Currency& currency = runtime.Assets().Load<Currency>("assets/economy/Currency");
    const Engine::RichLabel& counter = *runtime.GetSceneByName("Game")
                                            ->FindObject("Canvas/CoinCounter/Amount")
                                            ->GetComponent<Engine::RichLabel>();
    EXPECT_EQ(counter.Text(), "5") << "the saved balance";
    EventManager::Require().RaiseEvent(GameEventType::GameStart);
    runtime.RunFrame();

    struct Step {
        const char* what;
        void (*earn)();
        int32_t balance;
    };
    const Step steps[] = {
        {"a kill", [] { EventManager::Require().RaiseEvent(GameEventType::EnemyKill); }, 15},
        {"a second kill", [] { EventManager::Require().RaiseEvent(GameEventType::EnemyKill); }, 25},
        {"the win", [] { GameManager::Require().WinGame(); }, 75},
    };
    for (const Step& step : steps) {
        step.earn();
        runtime.RunFrame();  // listeners respond from the frame loop, never inside the raise
        EXPECT_EQ(currency.CurrentCurrency(), step.balance) << step.what;
        RunUntil(runtime, runtime.Time().time + 2.0);  // the win's coins fly first; then the count
        EXPECT_EQ(counter.Text(), std::to_string(step.balance)) << step.what;
    }
    EXPECT_EQ(runtime.Prefs().GetInt(Currency::currencyKey, 0), 75) << "and the balance is saved";
}
