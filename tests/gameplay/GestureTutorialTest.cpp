// The first level's gesture tutorial as a new player plays it: drag, lift, throw, each hint shown
// until it is done, and the throw hint never over the enemy it points at.

#include <gtest/gtest.h>

#include "gameplay/effects/GestureTutorial.h"
#include "gameplay/enemies/EnemyHandler.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UiHitTest.h"
#include "tests/support/PlayWorld.h"

using namespace GameAssets::Scripts;
using Step = GestureTutorial::Step;

namespace {

struct FirstLevel : GameTest::PlayWorld {
    // Bound after the PlayWorld base is built, so `game` is already there. Both pointers are
    // dereferenced unchecked: the object and its component must exist under this path.
    GestureTutorial& tutorial = *game->FindObject("Canvas/TutorialMove")->GetComponent<GestureTutorial>();

    bool Shows(const char* name) {
        // Asks for the whole chain of parents, so a hint whose own flag is on still counts as
        // hidden while Content is off.
        return game->FindObject(std::string("Canvas/TutorialMove/Content/") + name)->ActiveInHierarchy();
    }
    // A world point where the screen shows it, in screen units.
    glm::vec2 OnScreen(const glm::vec3& world) {
        // Projects in pixels and then divides by the scale, which gives the units ScreenRectOf
        // uses; without the division points and rectangles could not be compared.
        const Engine::ScreenMapping mapping = Engine::Screen::Current().Mapping();
        return glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(world, mapping.Pixels)) / mapping.Scale();
    }
};

}  // namespace

TEST(GestureTutorial, WalksThroughDragLiftAndThrowAndNeverCoversTheEnemy) {
    FirstLevel world;
    EXPECT_EQ(world.tutorial.CurrentStep(), Step::Waiting);
    EXPECT_FALSE(world.Shows("Drag"));
    world.Start();
    EXPECT_EQ(world.tutorial.CurrentStep(), Step::Drag);
    EXPECT_TRUE(world.Shows("Drag"));
    // Thirty frames without input must not move the tutorial on; only steering does.
    world.runtime.RunFrames(30);
    EXPECT_TRUE(world.Shows("Drag")) << "it waits for the player";

    world.Steer(0.0f, 1.0f);
    ASSERT_TRUE(world.RunUntil([&] { return world.tutorial.CurrentStep() == Step::Crate; }, 60));
    // One more frame after the step changes, so the check does not depend on the hints switching
    // within that same frame.
    world.runtime.RunFrame();
    EXPECT_FALSE(world.Shows("Drag"));
    ASSERT_TRUE(world.Shows("CrateArrow"));
    const glm::vec2 crate =
        world.OnScreen(world.level->FindObject("Throwables/Crate1")->GetTransform().Position());
    const Engine::Rect arrow =
        *Engine::ScreenRectOf(*world.game->FindObject("Canvas/TutorialMove/Content/CrateArrow"));
    EXPECT_NEAR(arrow.Center().x, crate.x, 2.0f) << "over the crate straight ahead";
    // Screen y grows upwards, so the arrow's lowest edge must lie higher than the crate's
    // projected position.
    EXPECT_GT(arrow.Min.y, crate.y) << "and above it";

    // The forward steering from the drag step is still held, and it takes the character to the
    // crate.
    ASSERT_TRUE(world.RunUntil([&] { return world.hands->IsCarrying; }, 120));
    world.Steer(0.0f, 1e-3f);  // holding on, turning on the spot
    world.runtime.RunFrames(20);
    EXPECT_EQ(world.tutorial.CurrentStep(), Step::Throw);
    EXPECT_FALSE(world.Shows("CrateArrow"));
    ASSERT_TRUE(world.Shows("ThrowHint"));
    // The hint is measured against the first enemy in the handler's list.
    const Enemy& enemy = *EnemyHandler::Require().enemys.front();
    const glm::vec3 feet = enemy.GetTransform().Position();
    // The children are tested on their own because a child's rectangle can reach beyond its
    // parent's. Each is checked against the enemy's feet, middle and head.
    for (const char* part : {"ThrowHint", "ThrowHint/Arrow", "ThrowHint/Text"}) {
        const Engine::Rect hint = *Engine::ScreenRectOf(
            *world.game->FindObject(std::string("Canvas/TutorialMove/Content/") + part));
        for (const float height : {0.0f, 1.0f, 1.9f}) {
            EXPECT_FALSE(hint.Contains(world.OnScreen(feet + glm::vec3(0.0f, height, 0.0f))))
                << part << " at " << height;
        }
    }
    const glm::vec2 head = world.OnScreen(feet + glm::vec3(0.0f, 1.9f, 0.0f));
    const Engine::Rect hint =
        *Engine::ScreenRectOf(*world.game->FindObject("Canvas/TutorialMove/Content/ThrowHint"));
    // Only x is compared: the hint has to line up with the head while the loop above keeps it off
    // the body.
    EXPECT_NEAR(hint.Center().x, head.x, 2.0f) << "it points at the enemy";

    // Zero steering lets go, unlike the tiny push above that kept the hold; this ends the throw
    // step, and two frames later the whole Content object is off.
    world.Steer(0.0f, 0.0f);
    world.runtime.RunFrames(2);
    EXPECT_EQ(world.tutorial.CurrentStep(), Step::Done);
    EXPECT_FALSE(world.game->FindObject("Canvas/TutorialMove/Content")->ActiveInHierarchy());
}
