#pragma once
// A standard character skeleton, for templates built in code and for tests.
//
// Hierarchy and rest placement (local positions, metres; the character stands on its root's
// origin and faces +Z):
//
//   root
//   └─ Hips (0, 1, 0)
//      ├─ Spine (0, 0.1, 0), tagged "Spine"
//      │  ├─ Head (0, 0.6, 0)
//      │  ├─ ArmL (−0.3, 0.5, 0)
//      │  └─ ArmR (0.3, 0.5, 0)
//      ├─ LegL (−0.12, −0.05, 0)
//      └─ LegR (0.12, −0.05, 0)
//
// Every bone sits at its joint with the identity rotation. The arm and leg segments hang along
// −Y from their joint (ArmLength, LegLength), the torso and head rise along +Y, so a primitive
// placed as a child at half a segment's length follows its bone. Nothing is rendered here.

#include <array>

#include "platform/animation/Pose.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Engine {

struct CharacterRig {
    static constexpr float ArmLength = 0.55f;
    static constexpr float LegLength = 0.95f;
    static constexpr float TorsoLength = 0.6f;
    static constexpr float HeadSize = 0.3f;

    std::array<SceneObject*, BoneCount> bones{};

    SceneObject& operator[](Bone bone) const { return *bones[static_cast<size_t>(bone)]; }
};

// Creates the bones under `root`, appended after its existing children.
CharacterRig BuildCharacterRig(Scene& scene, SceneObject& root);

}  // namespace Engine
