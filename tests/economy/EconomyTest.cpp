/*
 * Exercises the coin balance, the upgrade buttons bought with it and the coin animations that show
 * it, each against a Runtime built in code. Coins wires the currency asset to its channels and
 * records what they raise; UpgradePanel and CoinScreen derive from it and add a small scene, so
 * the balance, the preferences and the event record are shared down the chain. A saved balance
 * must be stored before the asset is loaded. Scene widgets follow the balance as frames run, so
 * tests change it, run frames and then read the labels. Tests of damaged or half-finished saves
 * swap in an SQLite store in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "economy/currency/Currency.h"
#include "economy/feedback/CurrencyMovementHandler.h"
#include "economy/feedback/CurrencyPopup.h"
#include "economy/upgrades/UpgradeContainer.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "tests/support/CommittedPrefs.h"
#include "tests/support/Frames.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;
using TestSupport::RunUntil;

namespace {

// The currency asset with its three channels, loaded after `saved` (if any) was stored.
struct Coins {
    // Stays the first member: the references below are initialised in declaration order, and each
    // one calls into the runtime's assets.
    Runtime runtime;
    Tessel::IntGameEvent& changed =
        runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/CurrencyChanged");
    Tessel::GameEvent& reset = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/CurrencyReset");
    Tessel::IntGameEvent& changedBy =
        runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/CurrencyChangedBy");
    Currency& currency = runtime.Assets().Create<Currency>("assets/economy/Currency");
    // What the channels raised, in order. Each currency entry also holds the balance at the moment
    // of the call, which tells an announcement made before a change from one made after it.
    std::vector<std::string> heard;

    // The listeners capture this, so a Coins must stay where it was constructed; a copy's
    // listeners would still write to the first object.
    explicit Coins(std::optional<int> saved = std::nullopt) {
        if (saved) runtime.Prefs().SetInt("currency", *saved);
        currency.onCurrencyChanged = &changed;
        currency.onCurrencyReset = &reset;
        currency.onCurrencyChangedBy = &changedBy;
        changed.AddListener(Engine::Delegate<void(int32_t)>::FromFunction([this](int32_t v) {
            heard.push_back("changed " + std::to_string(v) + " at " +
                            std::to_string(currency.CurrentCurrency()));
        }));
        changedBy.AddListener(Engine::Delegate<void(int32_t)>::FromFunction([this](int32_t v) {
            heard.push_back("by " + std::to_string(v) + " at " + std::to_string(currency.CurrentCurrency()));
        }));
        reset.AddListener(Engine::Action::FromFunction([this] { heard.push_back("reset"); }));
        // Loading comes last, with the saved value stored and the listeners attached, so the
        // balance is read from the store and anything raised while loading would land in heard.
        runtime.Assets().Load(currency.Path());
    }
};

TEST(CurrencyTest, AddCurrencyMultipliesTruncatesTowardZeroAndAnnouncesBeforeAndAfter) {
    struct Case {
        float multiplier;
        int start;
        int increment;
        int added;
    };
    // The last column is the change that reaches the balance. 1.5 x 5 is 7.5 and adds 7; 1.5 x -3
    // is -4.5 and adds -4, so 10 becomes 6. At INT_MAX - 1 an increment of 10 has room for only 1,
    // and 0.5 x 1 adds nothing yet is still announced.
    const Case cases[] = {{1.0f, 0, 25, 25},          {1.5f, 0, 5, 7},
                          {1.5f, 10, -3, -4},         {0.5f, 3, 1, 0},
                          {1.0f, INT_MAX - 1, 10, 1}, {4.0f, 0, INT_MAX, INT_MAX},
                          {1.0f, INT_MIN + 1, -5, -1}};
    for (const Case& c : cases) {
        Coins coins;
        coins.currency.SetCurrency(c.start);  // the extremes are beyond what a saved balance may hold
        coins.currency.SetMultiplier(c.multiplier);
        // Setting the start balance raises events too; they are dropped so that only those of
        // AddCurrency are compared.
        coins.heard.clear();
        coins.currency.AddCurrency(c.increment);
        // Cannot overflow, because added is already cut to what fits: INT_MIN + 1 with -1 gives
        // exactly INT_MIN.
        const int expected = c.start + c.added;
        SCOPED_TRACE(std::to_string(c.multiplier) + " x " + std::to_string(c.increment));
        EXPECT_EQ(coins.currency.CurrentCurrency(), expected);
        EXPECT_EQ(coins.runtime.Prefs().GetInt("currency"), expected);
        // The announced amount is the multiplied increment before it is cut to the room left: 10
        // at INT_MAX - 1, though the balance rises by 1. The INT_MAX case is written out because 4
        // x INT_MAX lies outside int, where the cast would be undefined.
        const int amount = c.increment == INT_MAX
                               ? INT_MAX
                               : static_cast<int>(c.multiplier * static_cast<float>(c.increment));
        EXPECT_EQ(coins.heard,
                  (std::vector<std::string>{
                      "by " + std::to_string(amount) + " at " + std::to_string(c.start),
                      "changed " + std::to_string(expected) + " at " + std::to_string(expected)}));
    }
}

TEST(CurrencyTest, ResetAndNestedSetLeaveTheLastValueInTheStore) {
    Coins coins(40);
    EXPECT_TRUE(coins.heard.empty());  // loading raises nothing
    coins.currency.ResetCurrency();
    EXPECT_EQ(coins.heard, (std::vector<std::string>{"changed 0 at 0", "reset"}));
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(coins.runtime.Prefs().GetInt("currency", -1), 0);

    // A listener that sets the balance while 5 is still being announced. The outer call must not
    // write its 5 over the newer 9, in memory or in the store. The test for 5 also ends the
    // recursion, since the nested announcement carries 9.
    coins.changed.AddListener(Engine::Delegate<void(int32_t)>::FromFunction([&](int32_t v) {
        if (v == 5) coins.currency.SetCurrency(9);
    }));
    coins.currency.SetCurrency(5);
    EXPECT_EQ(coins.currency.CurrentCurrency(), 9);
    EXPECT_EQ(coins.runtime.Prefs().GetInt("currency"), 9);
}

// The game itself can save any 32-bit balance (a negative AddCurrency, SetCurrency, a kill near
// the top), so loading keeps each as it is and writes nothing.
TEST(CurrencyTest, LoadingKeepsEverySavedWholeNumberAndWritesNothing) {
    for (const std::optional<int> saved :
         {std::optional<int>(), std::optional<int>(120), std::optional<int>(-5), std::optional<int>(INT_MIN),
          std::optional<int>(INT_MAX), std::optional<int>(1'000'000'004)}) {
        SCOPED_TRACE(saved ? std::to_string(*saved) : "absent");
        // Captures from before the construction, so warnings from the first load count as well as
        // those from the second.
        Engine::ScopedLogCapture log;
        Coins coins(saved);
        int writes = 0;
        // Attached after Coins has stored the saved value, so the count covers only the second
        // load.
        coins.runtime.Prefs().SetWriteObserver([&](std::string_view, std::optional<int>) { ++writes; });
        coins.currency.OnEnable();  // loading again
        EXPECT_EQ(coins.currency.CurrentCurrency(), saved.value_or(0));
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
        // An absent balance reads as 0 but must not gain a key by being read.
        EXPECT_EQ(coins.runtime.Prefs().HasKey("currency"), saved.has_value());
    }
}

// What play saves, the next start loads unchanged: sums stop at the 32-bit ends.
TEST(CurrencyTest, ABalanceEarnedInPlayLoadsAsItWasSaved) {
    // Each tuple is the saved start, the amount earned and the balance expected in the store.
    // INT_MAX - 6 plus 10 would pass the top by 4 and stops there. The first sum needs
    // whole-number arithmetic: floats near a thousand million are 64 apart, so 1'000'000'004 would
    // come out as 1'000'000'000.
    for (const auto& [start, earned, saved] :
         {std::tuple{999'999'994, 10, 1'000'000'004}, std::tuple{INT_MAX - 6, 10, INT_MAX},
          std::tuple{INT_MIN + 2, -10, INT_MIN}}) {
        SCOPED_TRACE(start);
        Coins coins(start);
        coins.currency.AddCurrency(earned);
        EXPECT_EQ(coins.runtime.Prefs().GetInt("currency"), saved);
        // Reads the balance back from the store, so the next check covers the round trip and not
        // just the value left in memory.
        coins.currency.OnEnable();
        EXPECT_EQ(coins.currency.CurrentCurrency(), saved);
    }
}

TEST(CurrencyTest, ASavedBalanceThatIsNotAWholeNumberIsLoggedAndReadsAsZero) {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("overhead-currency-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // Written through SQLite directly, because SetInt takes an int and could store neither the
        // text nor the oversized number. The handle is closed before the preferences open the same
        // file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        // SQLite keeps 'lots' as text in an INTEGER column, as it cannot be converted, and holds
        // 3000000000 as a 64-bit integer that does not fit 32 bits. These two rows account for the
        // two warnings expected below; 'chapter' is the good row that must survive them.
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                     "INSERT INTO prefs VALUES ('currency', 'lots'), ('level', 3000000000), ('chapter', 2);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Engine::ScopedLogCapture log;
    Coins coins;
    // Replaces the store after the currency has loaded from the first one, which is why OnEnable
    // is called again further down.
    coins.runtime.SetPreferences(std::make_unique<Engine::SqlitePreferences>(dir));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
    EXPECT_NE(log.Entries().at(0).message.find("'currency'"), std::string::npos);
    EXPECT_EQ(coins.runtime.Prefs().GetInt("chapter"), 2);
    coins.currency.OnEnable();  // loading again from the file
    EXPECT_EQ(coins.currency.CurrentCurrency(), 0);
    std::filesystem::remove_all(dir);
}

// The upgrade panel built in code: three buttons, each with its labels and overlay.
struct UpgradePanel : Coins {
    UpgradeConfig& config = runtime.Assets().Create<UpgradeConfig>("assets/economy/UpgradeConfig");
    UpgradeContainer* container = nullptr;
    UpgradeButton* buttons[3] = {};  // speed, power, income
    Engine::SceneObject* notice = nullptr;
    // Preference writes in the order they happen, as key and value; -1 stands for a write that
    // carries no value.
    std::vector<std::pair<std::string, int>> writes;

    // The number of prices sets the number of levels: with four, level 4 is the last, and with
    // one, level 1 already is.
    explicit UpgradePanel(int balance, std::vector<int32_t> speedPrices = {100, 250, 500, 1000})
        : Coins(balance) {
        runtime.Service<Engine::TweenRunner>();
        config.coinRequiredSpeed = std::move(speedPrices);
        // One value per price, all 1, so the speed value is 1 at whichever level a test ends up.
        config.speedUpgradeValues.assign(config.coinRequiredSpeed.size(), 1.0f);
        config.coinRequiredPower = config.coinRequiredIncome = {100, 200};
        config.powerUpgradeValues = config.incomeUpgradeValues = {1.0f, 2.0f};
        // The base class has stored the balance by now, so that write is not recorded.
        runtime.Prefs().SetWriteObserver([this](std::string_view key, std::optional<int> value) {
            writes.emplace_back(std::string(key), value.value_or(-1));
        });
        runtime.CreateScene("Game", [this](Engine::Scene& scene) {
            Engine::SceneObject& root = scene.CreateObject("Upgrades");
            const char* names[] = {"Speed", "Power", "Income"};
            for (int i = 0; i < 3; ++i) {
                Engine::SceneObject& button = scene.CreateObject(names[i], &root);
                // The buttons rest at x = 0, 100 and 200, so a test can tell a shaken button from
                // one still in its place.
                button.AddComponent<Engine::UiRect>().Position = {100.0f * static_cast<float>(i), 0.0f};
                auto& price = scene.CreateObject("Price", &button).AddComponent<Engine::RichLabel>();
                auto& level = scene.CreateObject("Level", &button).AddComponent<Engine::RichLabel>();
                Engine::SceneObject& dim = scene.CreateObject("Dim", &button);
                buttons[i] = &button.AddComponent<UpgradeButton>();
                buttons[i]->currencyText = &price;
                buttons[i]->levelText = &level;
                buttons[i]->disableImage = &dim;
            }
            notice = &scene.CreateObject("NotEnoughCoins", &root);
            container = &root.AddComponent<UpgradeContainer>();
            container->notEnoughCoins = notice;
            container->config = &config;
            container->currency = &currency;
            container->speedUpgrade = buttons[0];
            container->powerUpgrade = buttons[1];
            container->incomeUpgrade = buttons[2];
        });
        // Runs one frame so that the labels and overlays can be read as soon as the panel is
        // constructed.
        runtime.RunFrame();
    }
    UpgradeButton& Speed() const { return *buttons[0]; }
    // Joins what a player sees into one string, such as "Level 1 $100 dim"; "dim" means the
    // overlay that marks the button as unavailable is active.
    static std::string Shown(const UpgradeButton& b) {
        return b.levelText->Text() + " " + b.currencyText->Text() +
               (b.disableImage->ActiveSelf() ? " dim" : "");
    }
};

TEST(UpgradeTest, ButtonsShowLevelPriceAndAvailabilityAndBuyingStopsAtTheLastLevel) {
    UpgradePanel panel(99);
    EXPECT_EQ(UpgradePanel::Shown(panel.Speed()), "Level 1 $100 dim");  // one coin short
    panel.Speed().OnClick();
    EXPECT_EQ(panel.currency.CurrentCurrency(), 99);

    panel.currency.SetCurrency(100);
    panel.runtime.RunFrame();  // the balance is followed once per frame
    EXPECT_EQ(UpgradePanel::Shown(panel.Speed()), "Level 1 $100");
    panel.writes.clear();
    panel.Speed().OnClick();  // exactly the price
    // The balance is lowered and saved before the level.
    EXPECT_EQ(panel.writes,
              (std::vector<std::pair<std::string, int>>{{"currency", 0}, {"_speed_upgrade_level", 2}}));
    EXPECT_EQ(UpgradePanel::Shown(panel.Speed()), "Level 2 $250 dim");
    // 5750 coins: 250 buys level 3 and 500 buys level 4, which leaves 5000. That is more than the
    // fourth price of 1000, so the next click is refused for the level and not for lack of coins.
    panel.currency.SetCurrency(250 + 500 + 5000);
    panel.Speed().OnClick();
    panel.Speed().OnClick();
    EXPECT_EQ(UpgradePanel::Shown(panel.Speed()), "Level 4 MAX dim");
    panel.Speed().OnClick();  // the fourth price is never charged
    EXPECT_EQ(panel.currency.CurrentCurrency(), 5000);
    EXPECT_EQ(panel.runtime.Prefs().GetInt("_speed_upgrade_level"), 4);
    // Buying speed leaves the power level alone, and with 5000 coins its button is not dimmed.
    EXPECT_EQ(UpgradePanel::Shown(*panel.buttons[1]), "Level 1 $100");
}

TEST(UpgradeTest, ARefusedClickShakesTheButtonAndSaysWhenCoinsAreShort) {
    {
        UpgradePanel panel(99);
        EXPECT_FALSE(panel.notice->ActiveSelf()) << "hidden until a refusal";
        Engine::UiRect& speed = *panel.Speed().GetComponent<Engine::UiRect>();
        panel.Speed().OnClick();
        EXPECT_TRUE(panel.notice->ActiveSelf());
        // The largest distance over several frames, since a shake swings back through the centre
        // and a single frame might catch it there.
        float farthest = 0.0f;
        for (int frame = 0; frame < 6; ++frame) {
            panel.runtime.RunFrame();
            farthest = std::max(farthest, std::abs(speed.Position.x));
            EXPECT_EQ(speed.Position.y, 0.0f);
        }
        EXPECT_GT(farthest, 5.0f) << "it shakes sideways";
        // Clicked while the button is off its place: a shake that took the current position as its
        // rest would leave the button displaced.
        panel.Speed().OnClick();  // a second refusal mid-shake
        RunUntil(panel.runtime, 1.0);
        EXPECT_EQ(speed.Position, glm::vec2(0.0f)) << "and comes to rest where it was";
        EXPECT_TRUE(panel.notice->ActiveSelf()) << "the second refusal showed it afresh";
        RunUntil(panel.runtime, 0.1 + 1.05 * UpgradeContainer::NoticeDuration);
        EXPECT_FALSE(panel.notice->ActiveSelf());
    }
    {
        // Coins are not what a maxed upgrade lacks: it shakes without the notice.
        UpgradePanel maxed(1000, {100});
        // The neighbour that must not move; it was laid out at x = 100.
        Engine::UiRect& power = *maxed.buttons[1]->GetComponent<Engine::UiRect>();
        maxed.Speed().OnClick();
        maxed.runtime.RunFrames(3);
        EXPECT_NE(maxed.Speed().GetComponent<Engine::UiRect>()->Position.x, 0.0f);
        EXPECT_EQ(power.Position, glm::vec2(100.0f, 0.0f)) << "only the clicked button shakes";
        EXPECT_FALSE(maxed.notice->ActiveSelf());
        EXPECT_EQ(maxed.currency.CurrentCurrency(), 1000);
    }
}

// With a single price the first level is also the last, so 1000 coins buy nothing and the price of
// 100 is never shown.
TEST(UpgradeTest, SinglePriceIsMaxFromTheStart) {
    UpgradePanel panel(1000, {100});
    EXPECT_EQ(UpgradePanel::Shown(panel.Speed()), "Level 1 MAX dim");
    panel.Speed().OnClick();
    EXPECT_EQ(panel.currency.CurrentCurrency(), 1000);
}

TEST(UpgradeTest, APurchaseIsOneStepOnDiskAndInMemory) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("overhead-purchase-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    UpgradePanel panel(300);
    panel.runtime.SetPreferences(std::make_unique<Engine::SqlitePreferences>(dir));
    // The new store starts without a balance, so the 300 held in memory is written to it before
    // anything is bought.
    panel.runtime.Prefs().SetInt("currency", 300);
    const std::filesystem::path file = dir / "prefs.sqlite3";

    // A kill just after the balance was written finds the purchase not made at all.
    std::optional<int> balanceOnDiskMidway;
    // Looks into the file from inside the purchase, at the moment the balance is written. It must
    // still hold 300 there; 200 and level 2 appear together once the click has returned.
    panel.runtime.Prefs().SetWriteObserver([&](std::string_view key, std::optional<int>) {
        if (key == "currency") balanceOnDiskMidway = GameTest::CommittedPref(file, "currency");
    });
    panel.Speed().OnClick();
    EXPECT_EQ(balanceOnDiskMidway, 300);
    EXPECT_EQ(GameTest::CommittedPref(file, "currency"), 200);
    EXPECT_EQ(GameTest::CommittedPref(file, "_speed_upgrade_level"), 2);

    // A purchase that fails half-way (here a listener of the balance) leaves both as they were.
    panel.runtime.Prefs().SetWriteObserver({});
    auto& failing = panel.changed;
    // Announcing the new balance comes after lowering it and before saving the level, so this
    // throw strikes between the two halves of a purchase.
    failing.AddListener(
        Engine::Delegate<void(int32_t)>::FromFunction([](int32_t) { throw std::runtime_error("listener"); }));
    EXPECT_THROW(panel.buttons[1]->OnClick(), std::runtime_error);
    // Power costs 100, so the balance had gone from 200 to 100 when the listener threw. Memory,
    // preferences and file must all be back at 200, with no power level stored.
    EXPECT_EQ(panel.currency.CurrentCurrency(), 200);
    EXPECT_EQ(panel.runtime.Prefs().GetInt("currency"), 200);
    EXPECT_EQ(panel.runtime.Prefs().GetInt("_power_upgrade_level", 1), 1);
    EXPECT_EQ(GameTest::CommittedPref(file, "currency"), 200);
    EXPECT_EQ(GameTest::CommittedPref(file, "_power_upgrade_level"), std::nullopt);
    std::filesystem::remove_all(dir);
}

TEST(UpgradeTest, SavedLevelOutsideThePriceListIsRecoveredWarnedAboutOnceAndSaved) {
    struct Case {
        int saved;
        int level;
    };
    // Levels run from 1 to the number of speed prices, here the default four: 0 and -3 are raised
    // to 1, while 9 and INT_MAX are lowered to 4.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{9, 4}, Case{INT_MAX, 4}}) {
        Engine::ScopedLogCapture log;
        UpgradePanel panel(0);
        // Switched on before the bad level is read, so that its warning is among the lines
        // searched below.
        panel.runtime.Trace().KeepInMemory(true);
        panel.runtime.Prefs().SetInt("_speed_upgrade_level", c.saved);
        // Checked twice in a row: a warning given on every read would be counted as 2.
        panel.container->CheckStatusUpgrades();
        panel.container->CheckStatusUpgrades();
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(panel.Speed().levelText->Text(), "Level " + std::to_string(c.level));
        EXPECT_EQ(panel.runtime.Prefs().GetInt("_speed_upgrade_level"), c.level);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << "once for the value, however often it is read";
        size_t traced = 0;
        for (const std::string& line : panel.runtime.Trace().Lines()) {
            // Adds 1 for a line that is both a warning and about this key, so other trace lines do
            // not disturb the count.
            traced += line.find("\"kind\":\"warning\"") != std::string::npos &&
                      line.find("_speed_upgrade_level") != std::string::npos;
        }
        EXPECT_EQ(traced, 1u) << "and in the trace, which play keeps while the log is off";
        EXPECT_FLOAT_EQ(panel.container->GetSpeedValue(), 1.0f);
    }
}

// The counter and the flying coins on a screen-space canvas, with a one-image coin template.
struct CoinScreen : Coins {
    CurrencyPopup* popup = nullptr;
    CurrencyMovementHandler* handler = nullptr;

    explicit CoinScreen(int balance) : Coins(balance) {
        runtime.Service<Engine::TweenRunner>();
        // Registered before the scene is built, under the same path that the handler's
        // animatedCoinTemplate names. The coin needs its UiRect because tests read the flight's
        // start from its Position.
        runtime.Service<Engine::TemplateLibrary>().Add(
            "templates/ui/Coin",
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& coin = scene.CreateObject("Coin", parent);
                coin.AddComponent<Engine::UiRect>();
                coin.AddComponent<Engine::Image>();
                return coin;
            });
        runtime.CreateScene("Game", [this](Engine::Scene& scene) {
            Engine::SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            Engine::SceneObject& counter = scene.CreateObject("Counter", &canvas);
            auto& icon = counter.AddComponent<Engine::UiRect>();
            // Anchored to the top right corner and moved 100 in on both axes, which on a 1080x1920
            // screen puts the coins' target at (980, 1820).
            icon.Anchor = {1.0f, 1.0f};
            icon.Position = {-100.0f, -100.0f};
            popup = &counter.AddComponent<CurrencyPopup>();
            popup->currency = &currency;
            popup->currencyText = &counter.AddComponent<Engine::RichLabel>();
            Engine::SceneObject& flying = scene.CreateObject("Flying", &canvas);
            handler = &flying.AddComponent<CurrencyMovementHandler>();
            handler->animatedCoinTemplate = {"templates/ui/Coin"};
            handler->target = &icon;
        });
    }
    // Only active children count as flying; a coin that has landed is no longer among them.
    std::vector<Engine::SceneObject*> Flying() const {
        std::vector<Engine::SceneObject*> result;
        for (Engine::SceneObject* coin : handler->Owner().Children()) {
            if (coin->ActiveSelf()) result.push_back(coin);
        }
        return result;
    }
};

TEST(CoinFeedbackTest, CounterCountsUpToTheBalanceWithoutSeparatorsAndShowsADropAtOnce) {
    CoinScreen screen(0);
    EXPECT_EQ(screen.popup->currencyText->Text(), "0");
    screen.currency.SetCurrency(12345);
    int shown = 0;
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        screen.runtime.RunFrame();
        // A separator would show here: std::stoi stops at the first character that is not a digit,
        // so "12,345" would read as 12.
        const int now = std::stoi(screen.popup->currencyText->Text());
        EXPECT_GE(now, shown);
        // Adds 1 for each frame in which the number changed; a counter that jumped straight to the
        // balance would end with 1.
        steps += now != shown;
        shown = now;
    }
    EXPECT_EQ(screen.popup->currencyText->Text(), "12345");
    EXPECT_GT(steps, 5) << "counted up, not jumped";
    screen.currency.SetCurrency(100);  // a purchase
    screen.runtime.RunFrame();
    EXPECT_EQ(screen.popup->currencyText->Text(), "100");
}

TEST(CoinFeedbackTest, TheCountWaitsForTheFlyingCoinsAndTheyLandWithOnePunchAndOneCue) {
    CoinScreen screen(0);
    // Links the popup to the handler, so its text stays at 0 while coins are in the air even
    // though the balance is already 10.
    screen.handler->counter = screen.popup;
    int cues = 0;
    screen.handler->onCoinsLanded.AddListener(Engine::Action::FromFunction([&cues] { ++cues; }));
    // An empty reference gives no place to start from, so no coin is sent.
    screen.handler->SendFrom(Engine::Ref<Engine::SceneObject>());
    EXPECT_TRUE(screen.Flying().empty());
    Engine::SceneObject& counter = screen.popup->Owner();
    screen.handler->SendFrom(counter);  // from a widget: its centre
    const auto flying = screen.Flying();
    ASSERT_EQ(flying.size(), 5u);
    const glm::vec2 centre = counter.GetComponent<Engine::UiRect>()->ScreenRect().Center();
    // Only the height is compared, because the coins are scattered sideways around the starting
    // point.
    EXPECT_NEAR(flying.front()->GetComponent<Engine::UiRect>()->Position.y, centre.y, 1e-3f);
    screen.currency.AddCurrency(10);
    screen.runtime.RunFrames(38);  // the coins are still on their way
    EXPECT_EQ(screen.popup->currencyText->Text(), "0");
    EXPECT_EQ(cues, 0);
    // 41 frames in all, or 0.683 s at 60 frames a second, just past the 0.65 s flight; the five
    // coins together give one cue.
    screen.runtime.RunFrames(3);
    EXPECT_EQ(cues, 1);
    EXPECT_NE(counter.GetTransform().LocalScale(), glm::vec3(1.0f)) << "punched on landing";
    // Half a second more lets the count reach 10 and the punched scale return to exactly 1.
    screen.runtime.RunFrames(30);
    EXPECT_EQ(screen.popup->currencyText->Text(), "10");
    EXPECT_EQ(counter.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(CoinFeedbackTest, CoinsFlyFromAScatteredLineToTheTargetAndReturnWhenTheyLand) {
    CoinScreen screen(0);
    EXPECT_EQ(screen.handler->TargetPosition(), glm::vec3(1080.0f - 100.0f, 1920.0f - 100.0f, 0.0f));
    // Asking for no coins takes none of the 100 that wait to be used.
    screen.handler->AddCoins({500.0f, 700.0f, 0.0f}, 0);
    EXPECT_EQ(screen.handler->FreeCoins(), 100u);
    // 150 are asked for and 100 exist: all of them fly, and the other 50 are left out rather than
    // created.
    screen.handler->AddCoins({500.0f, 700.0f, 0.0f}, 150);
    EXPECT_EQ(screen.handler->FreeCoins(), 0u);
    const auto flying = screen.Flying();
    ASSERT_EQ(flying.size(), 100u);
    // The starts are spread up to 50 to either side of x = 500, while the height stays exactly
    // that of the source.
    for (Engine::SceneObject* coin : flying) {
        const glm::vec2 start = coin->GetComponent<Engine::UiRect>()->Position;
        EXPECT_GE(start.x, 450.0f);
        EXPECT_LE(start.x, 550.0f);
        EXPECT_EQ(start.y, 700.0f);
    }
    screen.runtime.RunFrames(38);  // 0.633 s of a 0.65 s flight
    EXPECT_EQ(screen.handler->FreeCoins(), 0u);
    // 40 frames make 0.667 s, past the end of the flight, so every coin is free again and can be
    // sent once more.
    screen.runtime.RunFrames(2);
    EXPECT_EQ(screen.handler->FreeCoins(), 100u);
    EXPECT_TRUE(screen.Flying().empty());
}

}  // namespace
