/*
 * Loads two scenes side by side, moves an object with a child from one to the other by
 * re-parenting it, and checks which scene owns it from then on. Ownership is tested by lookup, by
 * the scenes' object lists and by unloading first the old scene, then the new one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Engine;

namespace {

bool Lists(const Scene& scene, const SceneObject& object) {
    const auto all = scene.AllObjects();
    return std::find(all.begin(), all.end(), &object) != all.end();
}

}  // namespace

// An object of a level scene lifted onto a character of the game scene joins the game scene with
// its children: it survives the level's unload, and unloads with its new scene.
TEST(SceneParenting, AParentInAnotherSceneTakesTheSubtreeIntoItsScene) {
    Runtime runtime;
    runtime.RegisterScene("Game",
                          [](Scene& s) { s.CreateObject("Player").GetTransform().SetPosition({1, 0, 0}); });
    runtime.RegisterScene("Level", [](Scene& s) {
        SceneObject& crate = s.CreateObject("Crate");
        crate.GetTransform().SetPosition({4, 1, 0});
        s.CreateObject("Label", &crate);
    });
    runtime.LoadScene("Game", LoadMode::Single);
    runtime.LoadScene("Level", LoadMode::Additive);
    // Both loads must have landed before the scenes are dereferenced below.
    runtime.RunFrames(3);
    Scene& game = *runtime.GetSceneByName("Game");
    Scene& level = *runtime.GetSceneByName("Level");
    SceneObject& player = *game.FindObject("Player");
    SceneObject& crate = *level.FindObject("Crate");
    SceneObject& label = *crate.FindChild("Label");

    // With true the world position is kept: under a player at (1, 0, 0), a crate at (4, 1, 0) gets
    // the local position (3, 1, 0).
    crate.SetParent(&player, true);
    EXPECT_EQ(&crate.GetScene(), &game);
    EXPECT_EQ(&label.GetScene(), &game);
    EXPECT_EQ(game.FindObject("Player/Crate/Label"), &label);
    EXPECT_FALSE(Lists(level, crate));
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(4, 1, 0)) << "world placement kept";

    // A Ref can still be asked about the crate after its destruction; the plain reference could
    // not be used then.
    const Ref<SceneObject> crateRef(crate);
    runtime.UnloadScene(runtime.BuildIndexOf("Level"));
    runtime.RunFrames(2);
    ASSERT_TRUE(crateRef.IsAlive()) << "the level's unload leaves what the game scene took";
    crate.SetParent(nullptr, true);
    EXPECT_EQ(&crate.GetScene(), &game) << "detached, it stays a root of its new scene";

    // Loading in single mode replaces the loaded game scene, even by one of the same name.
    runtime.LoadScene("Game", LoadMode::Single);
    runtime.RunFrames(2);
    EXPECT_FALSE(crateRef.IsAlive());
}
