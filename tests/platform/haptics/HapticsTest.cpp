/*
 * Checks the rumble pulses of the haptic patterns and how Haptics plays them. One test inspects
 * the pulse tables, one plays without a controller, and one attaches a virtual SDL controller that
 * records the rumble it receives. Requests are also read back from the runtime's trace, which must
 * list them whether or not a controller felt them. Later pulses follow game time, so tests reach
 * them by running frames, not by waiting.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"

using namespace Engine;

namespace {

// Returns the patterns in the order they were traced. Each line is parsed before its kind is
// checked, so this relies on the trace being one JSON object per line.
std::vector<std::string> TracedPatterns(Runtime& runtime) {
    std::vector<std::string> patterns;
    for (const std::string& line : runtime.Trace().Lines()) {
        const nlohmann::json parsed = nlohmann::json::parse(line);
        if (parsed["kind"] == "haptic") patterns.push_back(parsed["pattern"]);
    }
    return patterns;
}

// A game controller that exists only inside SDL and records the rumble it is asked for.
class VirtualController {
public:
    VirtualController() {
        // The empty braces zero the struct, so the callbacks not set here stay null.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        // SDL hands this pointer back to Rumble, so the object must stay at its address until it
        // is detached.
        desc.userdata = this;
        // Captures nothing, as SDL takes a plain function pointer; the object is reached through
        // self.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            // SDL also calls with 0, 0 when a rumble's time is up, which depends on the clock.
            if (low || high) static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        // Negative on failure, which the test asserts against and Detach checks.
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() { Detach(); }
    // Can be called twice: the index is reset to -1, so the destructor does nothing after an
    // explicit detach.
    void Detach() {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
    }

    int index = -1;
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

}  // namespace

TEST(HapticsTest, EveryPatternHasPulsesInStartOrderThatGrowWithTheImpact) {
    const HapticPattern all[] = {HapticPattern::LightImpact, HapticPattern::MediumImpact,
                                 HapticPattern::HeavyImpact, HapticPattern::Success, HapticPattern::Failure};
    for (HapticPattern pattern : all) {
        SCOPED_TRACE(std::string(ToString(pattern)));
        const auto pulses = RumblePulses(pattern);
        ASSERT_FALSE(pulses.empty());
        EXPECT_EQ(pulses.front().startMs, 0u) << "the first pulse answers the request at once";
        for (size_t i = 0; i < pulses.size(); ++i) {
            EXPECT_GT(pulses[i].durationMs, 0u);
            // The 16-bit strengths are added as int, so the sum of two large values does not wrap
            // to 0.
            EXPECT_GT(pulses[i].low + pulses[i].high, 0);
            if (i > 0) {
                // A pulse may start when the one before ends, but not sooner.
                EXPECT_GE(pulses[i].startMs, pulses[i - 1].startMs + pulses[i - 1].durationMs);
            }
        }
    }
    // Compares first pulses only, with both motors added together.
    const auto strength = [](HapticPattern p) {
        return RumblePulses(p).front().low + RumblePulses(p).front().high;
    };
    EXPECT_LT(strength(HapticPattern::LightImpact), strength(HapticPattern::MediumImpact));
    EXPECT_LT(strength(HapticPattern::MediumImpact), strength(HapticPattern::HeavyImpact));
}

TEST(HapticsTest, WithoutAControllerARequestIsOnlyTraced) {
    Runtime runtime;
    runtime.Trace().KeepInMemory(true);
    Haptics::Current().Play(HapticPattern::Success);
    runtime.RunFrames(30);                      // the later pulse falls due with no one to feel it
    Haptics::Current().AllowControllers(true);  // allowed, but none attached
    Haptics::Current().Play(HapticPattern::Failure);
    runtime.RunFrames(30);
    EXPECT_EQ(TracedPatterns(runtime), (std::vector<std::string>{"Success", "Failure"}));
}

TEST(HapticsTest, PatternsRumbleTheFirstControllerAndLaterPulsesFollowOnGameTime) {
    // The subsystem must be up before a virtual controller can be attached.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        // The inner block destroys the runtime first and then the pad, both before the subsystem
        // is shut down.
        VirtualController pad;
        ASSERT_GE(pad.index, 0) << SDL_GetError();
        Runtime runtime;
        runtime.Trace().KeepInMemory(true);
        Haptics& haptics = Haptics::Current();
        haptics.AllowControllers(true);

        haptics.Play(HapticPattern::HeavyImpact);
        const RumblePulse heavy = RumblePulses(HapticPattern::HeavyImpact)[0];
        ASSERT_EQ(pad.rumbles.size(), 1u);
        EXPECT_EQ(pad.rumbles[0], std::make_pair(heavy.low, heavy.high));

        // Success: the first tap at once, the second once its start time has passed in game time.
        const auto success = RumblePulses(HapticPattern::Success);
        ASSERT_EQ(success.size(), 2u);
        pad.rumbles.clear();
        haptics.Play(HapticPattern::Success);
        EXPECT_EQ(pad.rumbles.size(), 1u);
        // Converts milliseconds to frames at 60 a second, less one. A start at 150 ms, for
        // example, is 150 * 60 / 1000 = 9 frames: 8 run without the pulse, and the 2 after them
        // carry time past it.
        const int framesBefore = static_cast<int>(success[1].startMs * 60 / 1000) - 1;
        runtime.RunFrames(framesBefore);
        EXPECT_EQ(pad.rumbles.size(), 1u) << "not yet due";
        runtime.RunFrames(2);
        ASSERT_EQ(pad.rumbles.size(), 2u);
        EXPECT_EQ(pad.rumbles[1], std::make_pair(success[1].low, success[1].high));

        // A new request drops the pulses still due from the one before.
        pad.rumbles.clear();
        haptics.Play(HapticPattern::Failure);
        haptics.Play(HapticPattern::LightImpact);
        runtime.RunFrames(60);
        EXPECT_EQ(pad.rumbles.size(), 2u) << "the first failure pulse and the light impact only";

        // An unplugged controller is let go of; requests go on without it.
        pad.Detach();
        pad.rumbles.clear();
        haptics.Play(HapticPattern::MediumImpact);
        EXPECT_TRUE(pad.rumbles.empty());
        // The heavy impact, success, failure, light impact and medium impact: dropped pulses and a
        // missing controller do not remove a request from the trace.
        EXPECT_EQ(TracedPatterns(runtime).size(), 5u);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
