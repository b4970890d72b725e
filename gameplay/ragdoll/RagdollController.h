#pragma once
// The ragdoll of a character that can be killed or knocked over (enemies, finish enemies, people,
// scooter riders), on the character's root object.
//
// Resting (alive): the part colliders are off, the part bodies kinematic and asleep, the base
// collider stands for the whole character and the animator drives the skeleton. Limp (dead): the
// base collider and the animator are off, so the bones keep the pose of that frame, and every part
// falls freely on noneCollisionLayer, knocked backwards. Sleep runs on every enable, but it never
// gives the parts their old layer back: once woken they stay on noneCollisionLayer.
//
// Every referenced component belongs to the same character (a content rule checks the arrays);
// the controller owns none of them. Using an absent reference throws MissingReferenceError at
// that point, leaving the steps before it done.

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace GameAssets::Scripts {

class RagdollController : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.RagdollController")

    static constexpr int noneCollisionLayer = 10;
    // The impulse every part gets, against the character's facing, in newton-seconds: the same
    // for every part, so light parts fly further than heavy ones.
    static constexpr float KnockBackImpulse = 10.0f;

    std::vector<Engine::Ref<Engine::RigidBody>> rigidbodies;
    std::vector<Engine::Ref<Engine::Collider>> colliders;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Collider> baseCollider;

    // To rest: the alive state.
    void Sleep();
    // Limp and knocked back along −forward of this object; on a limp ragdoll it adds another
    // knock to every part.
    void WakeUp();
    // Throws a limp ragdoll along `velocity` so that it topples at once rather than tipping over
    // slowly from upright: each part's velocity changes by `velocity`, scaled from FeetShare at
    // the lowest part to all of it at the highest, whatever the part's mass. The feet going the
    // other way (a negative share) spin the body over its hips instead of sliding it along.
    void Topple(const glm::vec3& velocity);
    static constexpr float FeetShare = -0.3f;

    void OnEnable() override;
};

}  // namespace GameAssets::Scripts
