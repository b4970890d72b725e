#include "platform/animation/Pose.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

constexpr std::string_view BoneNames[BoneCount] = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"};

constexpr float TwoPi = 6.28318530718f;
constexpr float Pi = 3.14159265359f;

// Arms turned about X by this much point up and a little forward, the hold of a load overhead.
constexpr float ArmsOverhead = -170.0f;

float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// Breathing and striding follow the cycle's wave, sin(2 pi u), which a pose works out once for
// all of its parts.
void Breathe(BonePose& pose, float breath) {
    pose.Rotation(Bone::Spine).x = 2.0f * breath;
    pose.Rotation(Bone::Head).x = -1.0f * breath;
}

void Stride(BonePose& pose, float swing) {
    pose.Rotation(Bone::LegL).x = -35.0f * swing;
    pose.Rotation(Bone::LegR).x = 35.0f * swing;
    // Two footfalls per stride, so the body bobs at twice the stride rate.
    pose.hipsHeight = 0.04f * std::abs(swing);
}

void ArmsUp(BonePose& pose) {
    pose.Rotation(Bone::ArmL).x = ArmsOverhead;
    pose.Rotation(Bone::ArmR).x = ArmsOverhead;
}

}  // namespace

Pose ParsePose(std::string_view name) {
    if (const std::optional<Pose> pose = ValueOf(PoseNames, name)) return *pose;
    throw std::invalid_argument("Unknown pose '" + std::string(name) + "'");
}

std::string_view BoneName(Bone bone) { return BoneNames[static_cast<size_t>(bone)]; }

BonePose EvaluatePose(Pose pose, float time, float duration, bool loop) {
    const float elapsed = std::max(time, 0.0f) / duration;
    // Looping poses are written over one cycle that starts and ends on the same frame; one-shot
    // poses over a progress that stops at 1.
    const float u = loop ? elapsed - std::floor(elapsed) : std::min(elapsed, 1.0f);
    const auto wave = [u] { return std::sin(TwoPi * u); };
    BonePose result;
    switch (pose) {
        case Pose::Idle: {
            const float breath = wave();
            Breathe(result, breath);
            const float sway = 4.0f + 2.0f * breath;
            result.Rotation(Bone::ArmL).z = -sway;
            result.Rotation(Bone::ArmR).z = sway;
            break;
        }
        case Pose::Run: {
            const float swing = wave();
            Stride(result, swing);
            // Each arm swings against the leg on its side.
            result.Rotation(Bone::ArmL).x = 30.0f * swing;
            result.Rotation(Bone::ArmR).x = -30.0f * swing;
            result.Rotation(Bone::Spine).x = 10.0f;
            break;
        }
        case Pose::Carry:
            Breathe(result, wave());
            ArmsUp(result);
            break;
        case Pose::CarryRun: {
            const float swing = wave();
            Stride(result, swing);
            ArmsUp(result);
            const float sway = 5.0f * swing;
            result.Rotation(Bone::ArmL).x += sway;
            result.Rotation(Bone::ArmR).x += sway;
            result.Rotation(Bone::Spine).x = 5.0f;
            break;
        }
        case Pose::PickUp: {
            // Bend down to the load and come back up.
            const float reach = std::sin(Pi * u);
            result.Rotation(Bone::Spine).x = 40.0f * reach;
            result.Rotation(Bone::ArmL).x = -80.0f * reach;
            result.Rotation(Bone::ArmR).x = -80.0f * reach;
            result.hipsHeight = -0.15f * reach;
            break;
        }
        case Pose::Death: {
            // Topple backwards onto the ground, arms flung out.
            const float fall = Smooth(u);
            result.Rotation(Bone::Hips).x = -90.0f * fall;
            result.Rotation(Bone::Head).x = -20.0f * fall;
            result.Rotation(Bone::ArmL).z = -60.0f * fall;
            result.Rotation(Bone::ArmR).z = 60.0f * fall;
            result.hipsHeight = -0.8f * fall;
            break;
        }
        case Pose::PlayerDeath: {
            // Slump forward onto the ground, arms reaching ahead.
            const float fall = Smooth(u);
            result.Rotation(Bone::Hips).x = 80.0f * fall;
            result.Rotation(Bone::Head).x = -30.0f * fall;
            result.Rotation(Bone::ArmL).x = -90.0f * fall;
            result.Rotation(Bone::ArmR).x = -90.0f * fall;
            result.Rotation(Bone::LegL).x = -10.0f * fall;
            result.Rotation(Bone::LegR).x = -10.0f * fall;
            result.hipsHeight = -0.8f * fall;
            break;
        }
        case Pose::Win: {
            // One jump per cycle with the arms up in a V, waving.
            const float hop = std::sin(Pi * u);
            const float waving = 10.0f * wave();
            result.Rotation(Bone::ArmL).z = -150.0f + waving;
            result.Rotation(Bone::ArmR).z = 150.0f - waving;
            result.Rotation(Bone::LegL).x = -20.0f * hop * hop;
            result.Rotation(Bone::LegR).x = -20.0f * hop * hop;
            result.hipsHeight = 0.3f * hop * hop;
            break;
        }
        case Pose::CarryIdleFinish:
            // Perfectly still, so the finish freeze shows the same pose whenever it happens.
            ArmsUp(result);
            break;
    }
    return result;
}

}  // namespace Engine
