#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;
using GameAssets::Scripts::RagdollController;

namespace {

struct Case {
    const char* name;
    const char* templatePath;
    const char* character;  // the ragdoll's object inside the template
    bool thrown;            // the template's root body is dynamic, as after a throw
};

const Case Characters[] = {
    {"person thrown and limp", "templates/characters/Person", ".", true},
    {"enemy killed where it stands", "templates/characters/Enemy", ".", false},
    {"rider bumped off its scooter", "templates/characters/Scooter", "Seat/Rider", false},
};

// Knocks the character over as the game does: a rider leaves its scooter first.
RagdollController& KnockOver(SceneObject& root, const Case& c) {
    SceneObject* character = std::string_view(c.character) == "." ? &root : root.FindChild(c.character);
    if (c.thrown) root.GetComponent<RigidBody>()->SetIsKinematic(false);
    character->SetParent(nullptr, true);
    auto& ragdoll = *character->GetComponent<RagdollController>();
    ragdoll.WakeUp();
    return ragdoll;
}

// Runs `check` on each character standing at the origin on a ground of its own.
void ForEachCharacter(
    const std::function<void(GameTest::ShippedWorld&, SceneObject& root, const Case&)>& check) {
    for (const Case& c : Characters) {
        SCOPED_TRACE(c.name);
        GameTest::ShippedWorld world;
        world.Ground(40.0f, false);
        SceneObject& root = world.Place(c.templatePath, {0, 0, 0});
        world.runtime.RunFrames(2);
        check(world, root, c);
    }
}

}  // namespace

// Physics owns a limp part's pose: the part settles on the ground and stays there while the
// character's root (a shapeless dynamic body once the base collider is off) keeps falling.
TEST(LimpCharacter, LiesWhereItFallsOnTheGround) {
    ForEachCharacter([](GameTest::ShippedWorld& world, SceneObject& root, const Case& c) {
        RagdollController& ragdoll = KnockOver(root, c);
        world.RunSeconds(2);

        std::vector<glm::vec3> fell;
        for (const auto& part : ragdoll.rigidbodies) fell.push_back(part->Owner().GetTransform().Position());
        for (int second = 0; second < 10; ++second) {
            world.RunSeconds(1);
            for (size_t i = 0; i < fell.size(); ++i) {
                const glm::vec3 now = ragdoll.rigidbodies[i]->Owner().GetTransform().Position();
                ASSERT_GT(now.y, -0.2f) << ragdoll.rigidbodies[i]->Owner().Name() << " sank into the ground";
                ASSERT_LT(glm::distance(now, fell[i]), 1.0f)
                    << ragdoll.rigidbodies[i]->Owner().Name() << " after " << second + 1 << " s";
            }
        }
    });
}

// Facing +Z, a knocked character falls towards -Z and lands on its back with every part still
// where its joints hold it: nothing flies off.
TEST(LimpCharacter, FallsBackwardsInOnePiece) {
    ForEachCharacter([](GameTest::ShippedWorld& world, SceneObject& root, const Case& c) {
        std::vector<float> reach;  // each part's distance from the hips at rest
        SceneObject* character = std::string_view(c.character) == "." ? &root : root.FindChild(c.character);
        const auto& parts = character->GetComponent<RagdollController>()->rigidbodies;
        const Transform& hips = parts[0]->Owner().GetTransform();
        for (const auto& part : parts)
            reach.push_back(glm::distance(part->Owner().GetTransform().Position(), hips.Position()));
        const float startZ = hips.Position().z;

        KnockOver(root, c);
        world.RunSeconds(3);
        for (size_t i = 0; i < parts.size(); ++i) {
            const float now = glm::distance(parts[i]->Owner().GetTransform().Position(), hips.Position());
            EXPECT_NEAR(now, reach[i], 0.15f) << parts[i]->Owner().Name() << " stays joined";
        }
        const glm::vec3 head = character->FindChild("Hips/Spine/Head")->GetTransform().Position();
        EXPECT_LT(head.z, startZ - 0.5f) << "fell backwards";
        EXPECT_LT(head.y, 0.8f) << "down: the head stood 1.7 m high";
        EXPECT_LT(hips.Position().z, startZ - 0.3f) << "the body went backwards, not just the head";
    });
}
