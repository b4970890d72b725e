#include "platform/haptics/Haptics.h"

#include <array>
#include <stdexcept>

#include "platform/host/Host.h"
#include "platform/sdl/SdlLibrary.h"

namespace Engine {

namespace {

// Impacts grow in strength and length; success is two rising taps, failure three heavy buzzes.
constexpr std::array<RumblePulse, 1> lightImpact{{{0x2000, 0x6000, 40, 0}}};
constexpr std::array<RumblePulse, 1> mediumImpact{{{0x6000, 0x9000, 60, 0}}};
constexpr std::array<RumblePulse, 1> heavyImpact{{{0xC000, 0xC000, 90, 0}}};
constexpr std::array<RumblePulse, 2> success{{{0x3000, 0x8000, 60, 0}, {0x6000, 0xC000, 90, 140}}};
constexpr std::array<RumblePulse, 3> failure{
    {{0xC000, 0x4000, 120, 0}, {0xC000, 0x4000, 120, 200}, {0xFFFF, 0x6000, 180, 400}}};

}  // namespace

std::span<const RumblePulse> RumblePulses(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact:
            return lightImpact;
        case HapticPattern::MediumImpact:
            return mediumImpact;
        case HapticPattern::HeavyImpact:
            return heavyImpact;
        case HapticPattern::Success:
            return success;
        case HapticPattern::Failure:
            return failure;
    }
    return lightImpact;
}

Haptics::~Haptics() {
    if (controller) Sdl().GameControllerClose(controller);
    if (subsystemStarted) Sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Haptics::StartControllers() {
    try {
        subsystemStarted = Sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    } catch (const std::runtime_error&) {
        subsystemStarted = false;  // no SDL to look for controllers with
    }
    return subsystemStarted;
}

SDL_GameController* Haptics::Controller() {
    if (!controllersAllowed) return nullptr;
    if (!subsystemStarted && !StartControllers()) {
        controllersAllowed = false;  // no controller subsystem on this machine: stop asking
        return nullptr;
    }
    const SdlFunctions& sdl = Sdl();
    if (controller && sdl.GameControllerGetAttached(controller)) return controller;
    if (controller) {
        sdl.GameControllerClose(controller);
        controller = nullptr;
    }
    // Without a window nobody pumps events, and SDL only notices controllers plugged in since
    // the last look when its joystick state is refreshed.
    sdl.JoystickUpdate();
    for (int index = 0; index < sdl.NumJoysticks() && !controller; ++index) {
        if (sdl.IsGameController(index)) controller = sdl.GameControllerOpen(index);
    }
    return controller;
}

void Haptics::Rumble(const RumblePulse& pulse) {
    if (SDL_GameController* pad = Controller())
        Sdl().GameControllerRumble(pad, pulse.low, pulse.high, pulse.durationMs);
}

std::vector<uint32_t> VibrationPattern(std::span<const RumblePulse> pulses) {
    // Alternating on and off times, from the pulses' starts and lengths.
    std::vector<uint32_t> pattern;
    uint32_t end = 0;
    for (const RumblePulse& pulse : pulses) {
        if (!pattern.empty()) pattern.push_back(pulse.startMs > end ? pulse.startMs - end : 0);
        pattern.push_back(pulse.durationMs);
        end = pulse.startMs + pulse.durationMs;
    }
    return pattern;
}

void Haptics::Play(HapticPattern pattern) {
    if (Runtime::Exists()) {
        Trace& trace = Runtime::Current().Trace();
        if (trace.IsOn()) trace.Record("haptic", {{"pattern", ToString(pattern)}});
    }
    const std::span<const RumblePulse> pulses = RumblePulses(pattern);
    // A phone vibrates the whole pattern at once; only a device without vibration rumbles.
    if (controllersAllowed && Host::Vibrate(VibrationPattern(pulses))) {
        due.clear();
        return;
    }
    due.assign(pulses.begin() + 1, pulses.end());
    elapsedMs = 0.0;
    Rumble(pulses.front());
}

void Haptics::OnUpdate(float deltaTime) {
    if (due.empty()) return;
    elapsedMs += static_cast<double>(deltaTime) * 1000.0;
    // With Failure, a first frame of 250 ms starts the 200 ms pulse and keeps the 400 ms one; a
    // frame of 450 ms starts both, and the later rumble replaces the earlier.
    size_t started = 0;
    while (started < due.size() && due[started].startMs <= elapsedMs) Rumble(due[started++]);
    due.erase(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(started));
}

}  // namespace Engine
