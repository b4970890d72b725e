#pragma once
// Haptic feedback: short vibration patterns played as game-controller rumble, or on a phone in
// the browser as the device's vibration. A runtime service
// (Runtime::Service<Haptics>()) that takes part in the frame to time the later pulses of a
// pattern on game time.
//
// Controllers are only looked for once they have been allowed (the window does that; headless
// runs never touch the controller subsystem). Without an allowed, attached controller a request
// does nothing besides its "haptic" trace line, which every request writes. Once allowed, a
// target that can vibrate (Host::Vibrate) plays the whole pattern that way instead.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Runtime.h"

// SDL's own name for its controller, declared here so that SDL's headers stay out of this one.
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier)

namespace Engine {

enum class HapticPattern { LightImpact, MediumImpact, HeavyImpact, Success, Failure };

inline constexpr EnumNames<HapticPattern, 5> HapticPatternNames{
    {{HapticPattern::LightImpact, "LightImpact"},
     {HapticPattern::MediumImpact, "MediumImpact"},
     {HapticPattern::HeavyImpact, "HeavyImpact"},
     {HapticPattern::Success, "Success"},
     {HapticPattern::Failure, "Failure"}}};

constexpr std::string_view ToString(HapticPattern pattern) { return NameOf(HapticPatternNames, pattern); }

// One rumble of a pattern: motor strengths 0…65535 (the low-frequency, heavy motor and the
// high-frequency, light one), how long it lasts and when it starts after the request.
struct RumblePulse {
    uint16_t low = 0;
    uint16_t high = 0;
    uint32_t durationMs = 0;
    uint32_t startMs = 0;
};

// The pulses of a pattern in start order; impacts are one pulse, success and failure several.
std::span<const RumblePulse> RumblePulses(HapticPattern pattern);
// The pulses as a phone's vibration call takes them: on, off, on, … in milliseconds.
std::vector<uint32_t> VibrationPattern(std::span<const RumblePulse> pulses);

class Haptics final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Haptics; }
    Haptics() = default;
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // The haptics service of the current runtime.
    static Haptics& Current() { return Runtime::Current().Service<Haptics>(); }

    // Lets requests look for a game controller (opening SDL's controller subsystem on first use).
    void AllowControllers(bool allowed) { controllersAllowed = allowed; }

    // Plays `pattern` on the first attached game controller. A new request replaces the pulses
    // still due from an earlier one.
    void Play(HapticPattern pattern);

    void OnUpdate(float deltaTime) override;

private:
    _SDL_GameController* Controller();
    // Starts SDL's controller subsystem; false where there is none (or no SDL).
    bool StartControllers();
    void Rumble(const RumblePulse& pulse);

    bool controllersAllowed = false;
    bool subsystemStarted = false;
    _SDL_GameController* controller = nullptr;
    std::vector<RumblePulse> due;  // later pulses of the current pattern, in start order
    double elapsedMs = 0.0;        // since the current pattern was requested
};

}  // namespace Engine
