/*
 * Checks how a RagdollController moves a rigged character between two states: at rest, with the
 * animator and one base capsule in charge, and awake, with a dynamic body and collider on each
 * listed bone. The tests build a Character, which creates the whole scene in its constructor, step
 * the runtime by hand and then read the bodies, colliders and layers back. WakeUp starts the fall,
 * and disabling and re-enabling the component or its object brings the rest state back. Most
 * checks compare a snapshot taken before the call with the state after it.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/animation/CharacterRig.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;
using GameAssets::Scripts::RagdollController;

namespace {

constexpr float Step = Runtime::PhysicsStep;

// A character facing `yaw` degrees about Y: the standard rig with a small sphere and a body of its
// own mass on every bone, a base capsule and an animator on the root, and a ragdoll wired to all
// of it. The spheres are small enough not to touch, so the parts fall without pushing each other.
struct Character {
    // The runtime must stay the first member: members are initialised in declaration order, and
    // the physics world, the content and the state machine below are all built from it.
    Runtime runtime;
    PhysicsWorld physics{runtime};
    GameTest::ShippedContent content{runtime};
    AnimatorController& machine = GameTest::ShippedCharacterMachine(runtime);
    CharacterRig rig;
    Animator* animator = nullptr;
    CapsuleCollider* base = nullptr;
    RagdollController* ragdoll = nullptr;
    // Filled in the same loop as `parts`, in the order of rig.bones, so one index names the same
    // bone in all three. The tests rely on that when they pair bodies[i] with parts[i] or with a
    // saved pose.
    std::vector<RigidBody*> bodies;
    std::vector<SphereCollider*> parts;
    SceneObject* root = nullptr;
    SceneObject* headVisual = nullptr;  // a child of a part, with no body of its own

    // With wireParts false the bones still get their bodies and spheres, but the ragdoll's two
    // lists stay empty.
    explicit Character(float yaw = 0.0f, bool wireParts = true) {
        runtime.CreateScene("Test", [&](Scene& s) {
            root = &s.CreateObject("Character");
            root->GetTransform().SetLocalEulerAngles({0, yaw, 0});
            rig = BuildCharacterRig(s, *root);
            base = &root->AddComponent<CapsuleCollider>();
            base->SetCenter({0, 1, 0});
            base->SetRadius(0.35f);
            animator = &root->AddComponent<Animator>();
            animator->Controller = machine;
            // Masses run 1, 1.5, 2 and so on, so that an equal impulse must give each part a
            // different change of velocity.
            float mass = 1.0f;
            for (SceneObject* bone : rig.bones) {
                auto& body = bone->AddComponent<RigidBody>();
                body.SetMass(mass);
                mass += 0.5f;
                auto& sphere = bone->AddComponent<SphereCollider>();
                sphere.SetRadius(0.04f);
                bodies.push_back(&body);
                parts.push_back(&sphere);
            }
            headVisual = &s.CreateObject("Visual", &rig[Bone::Head]);
            // The component is added before its references are set, so this setup works only while
            // the controller does not need them during AddComponent itself.
            ragdoll = &root->AddComponent<RagdollController>();
            if (wireParts) {
                for (RigidBody* b : bodies) ragdoll->rigidbodies.emplace_back(b);
                for (SphereCollider* c : parts) ragdoll->colliders.emplace_back(c);
            }
            ragdoll->animator = *animator;
            ragdoll->baseCollider = *base;
        });
    }

    // What a ray straight through the chest from the side meets first.
    Collider* HitAcrossChest() {
        // The point is given in the root's own space, so the ray follows the character's position
        // and yaw.
        const glm::vec3 chest = root->GetTransform().TransformPoint({0, 1.6f, 0});
        const glm::vec3 side = root->GetTransform().Right();
        // Starts 3 units out on the right and runs 6, so it ends 3 units beyond the chest on the
        // other side. Triggers count as hits too.
        auto hit =
            physics.Raycast(chest + side * 3.0f, -side, 6.0f, PhysicsWorld::AllLayers, TriggerHits::Collide);
        // Null means the ray met nothing, so a check that the result is not the base also passes
        // when the ray goes clean through.
        return hit ? hit->Collider.Get() : nullptr;
    }
    std::vector<glm::quat> BoneRotations() const {
        std::vector<glm::quat> result;
        for (SceneObject* bone : rig.bones) result.push_back(bone->GetTransform().Rotation());
        return result;
    }
    // Holds only for a character whose parts are wired: bodies that the ragdoll does not list stay
    // dynamic with their spheres enabled.
    void ExpectResting() const {
        for (size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(bodies[i]->Owner().Name());
            EXPECT_TRUE(bodies[i]->IsKinematic());
            EXPECT_TRUE(bodies[i]->IsSleeping());
            EXPECT_FALSE(parts[i]->Enabled());
            EXPECT_EQ(parts[i]->AttachedRigidBody(), nullptr) << "a resting part takes no part in physics";
        }
        EXPECT_TRUE(base->Enabled());
        EXPECT_TRUE(animator->Enabled());
    }
};

}  // namespace

TEST(RagdollController, AFreshCharacterRestsAndOnlyItsBaseColliderTakesPartInPhysics) {
    Character c;
    c.runtime.RunFrame();
    c.ExpectResting();
    EXPECT_EQ(c.HitAcrossChest(), c.base);

    // The animator drives the skeleton while the ragdoll rests.
    const auto before = c.BoneRotations();
    c.animator->SetBool("Run", true);
    c.runtime.RunFrames(10);
    // The vectors differ as soon as one bone has turned, so this does not require the whole
    // skeleton to move.
    EXPECT_NE(c.BoneRotations(), before);
}

TEST(RagdollController, WakeUpLetsThePartsFallOnTheRagdollLayerInTheirLastPose) {
    Character c;
    // Ten frames of running bring the skeleton into an animated pose, so the later check shows
    // that this pose is kept.
    c.animator->SetBool("Run", true);
    c.runtime.RunFrames(10);
    const auto pose = c.BoneRotations();
    std::vector<float> heights;
    for (RigidBody* body : c.bodies) heights.push_back(body->Owner().GetTransform().Position().y);

    c.ragdoll->WakeUp();
    EXPECT_FALSE(c.base->Enabled());
    EXPECT_FALSE(c.animator->Enabled());
    EXPECT_EQ(c.root->Layer(), 0);
    EXPECT_EQ(c.headVisual->Layer(), 0) << "only the part's own object moves to the ragdoll layer";
    // Read straight after WakeUp with no frame in between, so the switch has to happen inside the
    // call.
    for (size_t i = 0; i < c.bodies.size(); ++i) {
        EXPECT_FALSE(c.bodies[i]->IsKinematic());
        EXPECT_FALSE(c.bodies[i]->IsSleeping());
        EXPECT_TRUE(c.parts[i]->Enabled());
        EXPECT_EQ(c.bodies[i]->Owner().Layer(), RagdollController::noneCollisionLayer);
    }

    c.runtime.RunFrames(15);
    EXPECT_NE(c.HitAcrossChest(), c.base) << "the base collider has left physics";
    for (size_t i = 0; i < c.bodies.size(); ++i) {
        SCOPED_TRACE(c.bodies[i]->Owner().Name());
        EXPECT_LT(c.bodies[i]->Owner().GetTransform().Position().y, heights[i] - 0.1f);
        // Central impulses and gravity turn nothing, so any turn would be the animator's.
        const float alignment = std::abs(glm::dot(c.BoneRotations()[i], pose[i]));
        // A quaternion and its negative describe the same rotation, hence the absolute value; 1
        // means that the bone has not turned since the pose was saved.
        EXPECT_NEAR(alignment, 1.0f, 1e-4f);
    }
}

TEST(RagdollController, EveryWakeUpKnocksEachPartBackwardsByTheSameImpulse) {
    struct Case {
        float yaw;
        glm::vec3 backwards;  // −forward
    };
    // Yaw 90 turns forward from +Z to +X, so backwards becomes −X.
    const Case cases[] = {{0, {0, 0, -1}}, {90, {-1, 0, 0}}, {180, {0, 0, 1}}};
    for (const Case& facing : cases) {
        SCOPED_TRACE(facing.yaw);
        Character c(facing.yaw);
        c.runtime.RunFrame();
        auto velocities = [&] {
            std::vector<glm::vec3> v;
            for (RigidBody* body : c.bodies) v.push_back(body->Velocity());
            return v;
        };
        // The second knock hits parts that are already awake and moving, which shows that WakeUp
        // adds its impulse to the present velocity instead of setting a new one.
        for (int knock = 1; knock <= 2; ++knock) {
            SCOPED_TRACE(knock);
            const auto before = velocities();
            c.ragdoll->WakeUp();
            const auto after = velocities();
            for (size_t i = 0; i < c.bodies.size(); ++i) {
                // Impulse divided by mass is the change of velocity: the part of mass 2 gains half
                // as much as the part of mass 1. No frame runs between the two snapshots, so
                // gravity has no share in it.
                const glm::vec3 expected =
                    facing.backwards * (RagdollController::KnockBackImpulse / c.bodies[i]->Mass());
                const glm::vec3 change = after[i] - before[i];
                EXPECT_NEAR(change.x, expected.x, 1e-3f) << c.bodies[i]->Owner().Name();
                EXPECT_NEAR(change.y, expected.y, 1e-3f) << c.bodies[i]->Owner().Name();
                EXPECT_NEAR(change.z, expected.z, 1e-3f) << c.bodies[i]->Owner().Name();
            }
            c.runtime.RunFrame(Step);
        }
    }
}

TEST(RagdollController, WithEmptyArraysWakeUpOnlyTurnsOffTheBaseColliderAndTheAnimation) {
    Character c(0.0f, false);
    c.runtime.RunFrame();
    EXPECT_TRUE(c.base->Enabled());
    EXPECT_TRUE(c.animator->Enabled());

    c.ragdoll->WakeUp();
    EXPECT_FALSE(c.base->Enabled());
    EXPECT_FALSE(c.animator->Enabled());
    for (size_t i = 0; i < c.bodies.size(); ++i) {
        EXPECT_FALSE(c.bodies[i]->IsKinematic()) << "bodies the ragdoll does not list are left alone";
        EXPECT_EQ(c.bodies[i]->Owner().Layer(), 0);
        EXPECT_TRUE(c.parts[i]->Enabled());
    }
}

TEST(RagdollController, ReEnablingRestsTheRagdollAgainButKeepsThePartsOnTheRagdollLayer) {
    Character c;
    c.runtime.RunFrame();
    c.ragdoll->WakeUp();
    c.runtime.RunFrames(5);

    // No frame runs between these calls and the check, so re-enabling must itself put the bodies
    // and colliders to rest and turn the base and animator back on.
    c.ragdoll->SetEnabled(false);
    c.ragdoll->SetEnabled(true);
    c.ExpectResting();
    // Resting does not undo the layer change made by WakeUp, so a reused character differs here
    // from a fresh one, whose parts start on layer 0.
    for (RigidBody* body : c.bodies) EXPECT_EQ(body->Owner().Layer(), RagdollController::noneCollisionLayer);
    c.runtime.RunFrame();
    EXPECT_EQ(c.HitAcrossChest(), c.base);

    // A pooled character that comes back through its object being re-activated rests the same way.
    c.ragdoll->WakeUp();
    c.root->SetActive(false);
    c.root->SetActive(true);
    c.ExpectResting();
}
