#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/physics/RigidBody.h"
#include "tests/gameplay/ShippedWorld.h"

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
};

RagdollController& CharacterIn(SceneObject& root, const Case& c) {
    SceneObject* character = std::string_view(c.character) == "." ? &root : root.FindChild(c.character);
    return *character->GetComponent<RagdollController>();
}

}  // namespace

// Physics owns a limp part's pose: the part settles on the ground and stays there while the
// character's root (a shapeless dynamic body once the base collider is off) keeps falling.
TEST(LimpCharacter, LiesWhereItFallsOnTheGround) {
    for (const Case& c : Characters) {
        SCOPED_TRACE(c.name);
        GameTest::ShippedWorld world;
        world.Ground(400.0f, false);
        SceneObject& root = world.Place(c.templatePath, {0, 0, 0});
        world.runtime.RunFrames(2);
        if (c.thrown) root.GetComponent<RigidBody>()->SetIsKinematic(false);
        RagdollController& ragdoll = CharacterIn(root, c);
        ragdoll.WakeUp();
        world.RunSeconds(2);

        std::vector<glm::vec3> fell;
        for (const auto& part : ragdoll.rigidbodies) fell.push_back(part->Owner().GetTransform().Position());
        for (int second = 0; second < 10; ++second) {
            world.RunSeconds(1);
            for (size_t i = 0; i < fell.size(); ++i) {
                const glm::vec3 now = ragdoll.rigidbodies[i]->Owner().GetTransform().Position();
                ASSERT_GT(now.y, -0.2f) << ragdoll.rigidbodies[i]->Owner().Name() << " sank into the ground";
                ASSERT_LT(std::abs(now.y - fell[i].y), 1.0f)
                    << ragdoll.rigidbodies[i]->Owner().Name() << " after " << second + 1 << " s";
            }
        }
    }
}
