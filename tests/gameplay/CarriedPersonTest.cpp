#include <gtest/gtest.h>

#include <algorithm>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;

namespace {

constexpr glm::vec3 OnHead{0, 2.5f, 0};

}  // namespace

// A wandering person is lifted onto the character's head the way the game does it (a jump tween,
// then parented to the character), carried while the character runs, and put down again: its
// agent never fights the tween or the parent, and walks on once the person stands still.
TEST(CarriedPerson, AgentYieldsToTheJumpAndTheCarrierAndTakesOverWhenPutDown) {
    GameTest::ShippedWorld world;
    world.Ground();
    SceneObject& player = world.Place("templates/characters/Player", {0, 0, 0});
    SceneObject& person = world.Place("templates/characters/Person", {2, 0, 0});
    auto* agent = person.GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr) << "the shipped person walks on the mesh";
    world.runtime.RunFrames(5);
    ASSERT_TRUE(agent->IsOnNavMesh());
    const glm::vec3 destination{12, 0, 6};
    ASSERT_TRUE(agent->SetDestination(destination));
    world.runtime.RunFrames(5);

    person.GetComponent<CapsuleCollider>()->SetEnabled(false);
    const glm::vec3 target = player.GetTransform().Position() + OnHead;
    bool landed = false;
    Tweens::Jump(person, target, 1.0f, 1, 0.4f).SetEase(Ease::Linear).OnComplete([&] {
        person.SetParent(&player, true);
        person.GetTransform().SetPosition(player.GetTransform().Position() + OnHead);
        landed = true;
    });
    float highest = 0.0f;
    for (int frame = 0; frame < 60 && !landed; ++frame) {
        world.runtime.RunFrame();
        highest = std::max(highest, person.GetTransform().Position().y);
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(highest, OnHead.y) << "the jump rises above its end, undisturbed by the agent";
    EXPECT_FALSE(agent->IsOnNavMesh());

    for (int frame = 1; frame <= 30; ++frame) {
        player.GetTransform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
        world.runtime.RunFrame();
        const glm::vec3 expected = player.GetTransform().Position() + OnHead;
        ASSERT_LT(glm::distance(person.GetTransform().Position(), expected), 1e-3f) << "frame " << frame;
        ASSERT_FALSE(agent->IsOnNavMesh());
    }

    // Put down beside the character: still, and without a parent, it is the agent's again.
    person.SetParent(nullptr, true);
    person.GetTransform().SetPosition({5, 0.3f, 0});
    world.runtime.RunFrames(2);
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(person.GetTransform().Position().y, 0.0f, 0.15f) << "re-seated on the mesh";
    const float left = agent->RemainingDistance();
    world.RunSeconds(1);
    EXPECT_LT(agent->RemainingDistance(), left - 1.0f) << "walks on to the destination it had";
}
