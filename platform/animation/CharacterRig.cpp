/*
 * Builds the bones parent first, because each child needs its parent's object to attach to, and
 * records every one in an array indexed by Bone.
 */
#include "platform/animation/CharacterRig.h"

namespace Engine {

CharacterRig BuildCharacterRig(Scene& scene, SceneObject& root) {
    CharacterRig rig;
    auto make = [&](Bone bone, SceneObject& parent, glm::vec3 position) -> SceneObject& {
        SceneObject& object = scene.CreateObject(std::string(BoneName(bone)), &parent);
        object.GetTransform().SetLocalPosition(position);
        rig.bones[static_cast<size_t>(bone)] = &object;
        return object;
    };
    SceneObject& hips = make(Bone::Hips, root, {0.0f, 1.0f, 0.0f});
    SceneObject& spine = make(Bone::Spine, hips, {0.0f, 0.1f, 0.0f});
    spine.SetTag(std::string(SpineTag));
    // Positions are local and add up along the chain: the head joint ends 1 + 0.1 + 0.6 = 1.7
    // above the root.
    make(Bone::Head, spine, {0.0f, 0.6f, 0.0f});
    make(Bone::ArmL, spine, {-0.3f, 0.5f, 0.0f});
    make(Bone::ArmR, spine, {0.3f, 0.5f, 0.0f});
    make(Bone::LegL, hips, {-0.12f, -0.05f, 0.0f});
    make(Bone::LegR, hips, {0.12f, -0.05f, 0.0f});
    return rig;
}

}  // namespace Engine
