#pragma once
// The procedural poses a character's skeleton can take, and the bones they move.
//
// A skeleton is a handful of bone objects named after Bone below. At rest every bone has the
// identity local rotation: limbs hang from their joint along −Y, the spine and head rise along +Y,
// and the character faces +Z. A pose gives every bone an absolute local rotation (not one relative
// to the rest), so a pose fully determines the skeleton whatever it held before, and lifts or
// lowers the hips from their rest height.

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/EnumNames.h"

namespace Engine {

enum class Pose { Idle, Run, Carry, CarryRun, PickUp, Death, PlayerDeath, Win, CarryIdleFinish };

inline constexpr EnumNames<Pose, 9> PoseNames{{
    {Pose::Idle, "Idle"},
    {Pose::Run, "Run"},
    {Pose::Carry, "Carry"},
    {Pose::CarryRun, "CarryRun"},
    {Pose::PickUp, "PickUp"},
    {Pose::Death, "Death"},
    {Pose::PlayerDeath, "PlayerDeath"},
    {Pose::Win, "Win"},
    {Pose::CarryIdleFinish, "CarryIdleFinish"},
}};

constexpr std::string_view ToString(Pose pose) { return NameOf(PoseNames, pose); }
// The pose with exactly this name; throws std::invalid_argument otherwise.
Pose ParsePose(std::string_view name);

enum class Bone { Hips, Spine, Head, ArmL, ArmR, LegL, LegR };
inline constexpr size_t BoneCount = 7;
inline constexpr std::string_view SpineTag = "Spine";

// The name a bone object carries ("Hips", "Spine", …).
std::string_view BoneName(Bone bone);

struct BonePose {
    // Local Euler angles in degrees, indexed by Bone.
    std::array<glm::vec3, BoneCount> rotations{};
    // Added to the hips' rest height.
    float hipsHeight = 0.0f;

    const glm::vec3& Rotation(Bone bone) const { return rotations[static_cast<size_t>(bone)]; }
    glm::vec3& Rotation(Bone bone) { return rotations[static_cast<size_t>(bone)]; }
};

// The skeleton `time` seconds into a pose that lasts `duration` seconds (> 0). A looping pose
// repeats every `duration` and joins up seamlessly; a one-shot pose moves once and then holds its
// last frame. Pure: the same arguments always give the same pose.
BonePose EvaluatePose(Pose pose, float time, float duration, bool loop);

}  // namespace Engine
