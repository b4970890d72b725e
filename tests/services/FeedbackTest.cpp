/*
 * Checks what the game does in answer to its switches and events: vibration patterns, muted sounds
 * and queued analytics calls. Two helper structs each build a runtime with a small game scene, and
 * the tests then act on its components. Results are read from where they end up: the trace kept in
 * memory, the stored preferences and the analytics queue. Order matters, since stored values and
 * component fields have to be in place before the code that reads them runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "flow/level/LevelSystem.h"
#include "flow/state/EventManager.h"
#include "platform/core/Runtime.h"
#include "platform/web/Analytics.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/feedback/SettingSwitches.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;

namespace {

// Gathers one field from the trace lines of one kind, in the order they were written. It needs the
// trace to be kept in memory, and the field has to be a string, or the conversion throws.
std::vector<std::string> TraceValues(Runtime& runtime, const std::string& kind, const std::string& field) {
    std::vector<std::string> values;
    for (const std::string& line : runtime.Trace().Lines()) {
        const auto json = nlohmann::json::parse(line);
        if (json["kind"] == kind) values.push_back(json[field].get<std::string>());
    }
    return values;
}

// A scene with a haptic manager and three clips, from which a test can build sound players.
struct Feedback {
    Runtime runtime;
    HapticManager* haptics = nullptr;
    std::vector<Engine::Ref<Engine::AudioClip>> clips;

    Feedback() {
        // Comes first, so that whatever the components trace from their creation on is kept too.
        runtime.Trace().KeepInMemory(true);
        for (const char* name : {"A", "B", "C"})
            clips.emplace_back(
                &runtime.Assets().Create<Engine::AudioClip>(std::string("assets/audio/") + name));
        // The callback fills the scene while it is being created and hands the manager out through
        // the member; the tests use that pointer right after construction.
        runtime.CreateScene("Game", [this](Engine::Scene& scene) {
            haptics = &scene.CreateObject("Managers").AddComponent<HapticManager>();
        });
    }
    VornFramework::PlaySound& AddPlayer(const std::string& name) {
        Engine::SceneObject& object = runtime.GetSceneByName("Game")->CreateObject(name);
        // The component is added to an inactive object, so its start-up waits until the source and
        // the clips are set. On activation it reads the stored switch and applies it to the
        // source.
        object.SetActive(false);
        auto& player = object.AddComponent<VornFramework::PlaySound>();
        player.source = &object.AddComponent<Engine::AudioSource>();
        player.sounds = clips;
        object.SetActive(true);
        return player;
    }
};

TEST(HapticManagerTest, PlaysThePatternOfTheTypeOnlyWhileTheSwitchIsOn) {
    struct Case {
        std::optional<int> stored;
        int type;
        std::vector<std::string> played;
    };
    // With nothing stored haptics are on, and of the stored values only 1 means on: both 0 and 2
    // play nothing. Type 7 has no pattern of its own and falls back to LightImpact, like type 0.
    const Case cases[] = {{std::nullopt, 0, {"LightImpact"}},
                          {1, 4, {"Failure"}},
                          {1, 3, {"Success"}},
                          {1, 2, {"HeavyImpact"}},
                          {1, 7, {"LightImpact"}},
                          {0, 1, {}},
                          {2, 1, {}}};
    for (const Case& c : cases) {
        Feedback f;
        // Stored after the manager was created, so the switch has to be looked up no earlier than
        // the feedback call.
        if (c.stored) f.runtime.Prefs().SetInt("Haptic", *c.stored);
        f.haptics->HapticFeedback(static_cast<HapticType>(c.type));
        EXPECT_EQ(TraceValues(f.runtime, "haptic", "pattern"), c.played) << "type " << c.type;
        EXPECT_EQ(f.haptics->isHapticOn, !c.played.empty());
    }
    Feedback f;
    // Starts from 2, an off value other than 0, to show that enabling writes a plain 1.
    f.runtime.Prefs().SetInt("Haptic", 2);
    f.haptics->EnableHaptic();
    EXPECT_EQ(f.runtime.Prefs().GetInt("Haptic"), 1);
    EXPECT_TRUE(f.haptics->GetHapticStatus());
}

TEST(PlaySoundTest, EveryPlayerAppliesTheStoredSwitchWhenCreatedAndTheSwitchButtonFlipsThemAll) {
    Feedback f;
    EXPECT_FALSE(f.runtime.Prefs().HasKey("sound-enabled"));
    VornFramework::PlaySound& first = f.AddPlayer("First");
    // The stored number runs against the key's name: 0 is audible and 1 is muted. The first player
    // writes the 0 itself, and the fallback of -1 shows that it was really stored.
    EXPECT_EQ(f.runtime.Prefs().GetInt("sound-enabled", -1), 0);
    EXPECT_FALSE(first.source->Mute());

    Engine::SceneObject& button = f.runtime.GetSceneByName("Game")->CreateObject("SoundToggle");
    // Inactive while its fields are filled, as in AddPlayer, so the switch does not start without
    // its player and label.
    button.SetActive(false);
    auto& toggle = button.AddComponent<SoundSwitch>();
    toggle.sound = &first;
    toggle.label = &button.AddComponent<Engine::Label>();
    toggle.onText = "on";
    toggle.offText = "off";
    button.SetActive(true);
    // The switch does not know this player, since its sound field points at the first; the flip
    // has to reach it all the same.
    VornFramework::PlaySound& second = f.AddPlayer("Second");
    toggle.Toggle();
    EXPECT_TRUE(first.source->Mute());
    EXPECT_TRUE(second.source->Mute());
    EXPECT_EQ(toggle.label->Text(), "off");
    EXPECT_EQ(f.runtime.Prefs().GetInt("sound-enabled"), 1);
    EXPECT_TRUE(f.AddPlayer("Later").source->Mute());  // as after a restart
}

TEST(PlaySoundTest, PlaysAnyOfItsClipsAndRefusesAnIndexOutsideThem) {
    Feedback f;
    VornFramework::PlaySound& player = f.AddPlayer("Player");
    // Enough plays that, with an even choice among three clips, missing one has a chance of less
    // than one in a billion.
    for (int i = 0; i < 60; ++i) player.PlayRandom();
    const auto played = TraceValues(f.runtime, "sound", "clip");
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), (std::set<std::string>{"A", "B", "C"}));
    // Index 3 is one past the last clip, so both ends of the range are tried. With no clips at
    // all, a random choice has to fail in the same way.
    EXPECT_THROW(player.PlaySoundAtIndex(3), std::out_of_range);
    EXPECT_THROW(player.PlaySoundAtIndex(-1), std::out_of_range);
    player.sounds.clear();
    EXPECT_THROW(player.PlayRandom(), std::out_of_range);
}

// The registry with its three reported events, the reporter and a handler in the game scene.
struct Reporting {
    // First member, because the references below are assets created in this runtime.
    Runtime runtime;
    Tessel::GameEvent& start = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/GameStart");
    Tessel::GameEvent& won = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/GameWon");
    Tessel::GameEvent& lost = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/GameLost");
    Tessel::IntGameEvent& changed =
        runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/CurrencyChanged");
    Currency& currency = runtime.Assets().Create<Currency>("assets/economy/Currency");
    VornFramework::LevelSystem& levels =
        runtime.Assets().Create<VornFramework::LevelSystem>("assets/levels/Levels");
    ZestraReporter& reporter = runtime.Assets().Create<ZestraReporter>("assets/analytics/ZestraReporter");
    AnalyticsHandler* handler = nullptr;

    // No virtualLevel: a fresh install, with nothing saved yet.
    explicit Reporting(std::optional<int> virtualLevel) {
        // Has to be stored before the level registry is loaded further down, so that the value is
        // there to be read.
        if (virtualLevel) runtime.Prefs().SetInt("virtualLevel", *virtualLevel);
        // One group with one level is enough: with a stored 10 the reports say Level10, so the
        // name does not depend on the length of this list.
        levels.levels.resize(1);
        levels.levels[0].levels.resize(1);
        currency.onCurrencyChanged = &changed;
        reporter.currency = &currency;
        reporter.levels = &levels;
        runtime.Assets().Load(levels.Path());
        runtime.CreateScene("Game", [this](Engine::Scene& scene) {
            Engine::SceneObject& managers = scene.CreateObject("Managers");
            auto& events = managers.AddComponent<EventManager>();
            events.events = {{&start, GameEventType::GameStart},
                             {&won, GameEventType::GameWon},
                             {&lost, GameEventType::GameLost}};
            handler = &managers.AddComponent<AnalyticsHandler>();
            handler->reporter = &reporter;
        });
    }
    // Returns the payload texts in queue order. They are compared as text, so the order of the
    // JSON keys counts as well.
    std::vector<std::string> Queued() {
        std::vector<std::string> payloads;
        for (const auto& call : Engine::Analytics::Current().Queue().All()) payloads.push_back(call.payload);
        return payloads;
    }
};

TEST(AnalyticsReportingTest, AFreshInstallStartsAtLevel0) {
    Reporting r(std::nullopt);
    r.start.Raise();
    EXPECT_EQ(r.Queued(), (std::vector<std::string>{R"({"call":"level_started","level":"Level0"})"}));
}

TEST(AnalyticsReportingTest, ReportsTheRunningLevelAndTheBalanceOnceForEachEvent) {
    Reporting r(10);
    r.handler->SetEnabled(false);
    r.handler->SetEnabled(true);  // a second subscription of the same methods adds nothing
    r.start.Raise();
    // Set before the event, because the score is the balance at the moment the event is raised.
    // The change itself queues nothing: three events give three calls.
    r.currency.SetCurrency(120);
    r.won.Raise();
    r.currency.SetCurrency(7);
    r.lost.Raise();
    EXPECT_EQ(r.Queued(),
              (std::vector<std::string>{
                  R"({"call":"level_started","level":"Level10"})",
                  R"({"call":"level_finished","completed":true,"score":120.0,"level":"Level10"})",
                  R"({"call":"level_finished","completed":false,"score":7.0,"level":"Level10"})"}));
}

}  // namespace
