/*
 * Compares the world and local values a Transform reports with ones worked out independently. The
 * first test reads a leaf's world values, changes something above it, and checks the values read
 * next against a fresh walk up the parent chain. The second compares Euler rotations and local
 * matrices with the glm products they stand for. The first allows a small tolerance, while the
 * second demands equal floats.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Engine;

namespace {

// The world matrix from a fresh walk of the parent chain.
glm::mat4 Walk(const SceneObject& object) {
    // Reads local matrices only, so an outdated world value cannot slip into the expected result.
    const glm::mat4 local = object.GetTransform().LocalMatrix();
    // The parent's matrix stands on the left, so a point goes through the object's own transform
    // first and the root's last.
    return object.Parent() ? Walk(*object.Parent()) * local : local;
}

// The tolerance is there because both sides may multiply in a different order and so round
// differently.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

}  // namespace

// World values are kept between reads; every kind of change above a deep object must reach it,
// and its change count, even when it was read (and its values kept) just before.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
    struct Case {
        const char* name;
        // Changes something above the leaf, never the leaf itself. Each case is handed all three
        // objects and uses those it needs.
        std::function<void(SceneObject& root, SceneObject& middle, SceneObject& other)> change;
    };
    const std::vector<Case> cases = {
        {"root moved", [](SceneObject& root, SceneObject&,
                          SceneObject&) { root.GetTransform().SetLocalPosition({5, 0, -2}); }},
        {"root turned", [](SceneObject& root, SceneObject&,
                           SceneObject&) { root.GetTransform().SetLocalEulerAngles({0, 90, 0}); }},
        {"root scaled",
         [](SceneObject& root, SceneObject&, SceneObject&) { root.GetTransform().SetLocalScale({2, 2, 2}); }},
        {"middle placed in the world", [](SceneObject&, SceneObject& middle,
                                          SceneObject&) { middle.GetTransform().SetPosition({0, 7, 0}); }},
        {"middle turned in the world",
         [](SceneObject&, SceneObject& middle, SceneObject&) {
             middle.GetTransform().SetEulerAngles({30, 0, 0});
         }},
        {"middle re-parented, local kept",
         [](SceneObject&, SceneObject& middle, SceneObject& other) { middle.SetParent(&other, false); }},
        {"middle made a root, local kept",
         [](SceneObject&, SceneObject& middle, SceneObject&) { middle.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        // A new runtime for each case keeps one change from adding to the next.
        Runtime runtime;
        Scene& scene = runtime.CreateScene("Chain", [](Scene& s) {
            SceneObject& root = s.CreateObject("Root");
            root.GetTransform().SetLocalPosition({1, 2, 3});
            SceneObject& middle = s.CreateObject("Middle", &root);
            middle.GetTransform().SetLocalPosition({0, 1, 0});
            middle.GetTransform().SetLocalEulerAngles({0, 45, 0});
            SceneObject& leaf = s.CreateObject("Leaf", &middle);
            // The offset from the middle makes a turn above the leaf move it as well. With these
            // values it starts at (1, 3, 3) plus 2 along a Z axis turned by 45 degrees, about
            // (2.41, 3, 4.41).
            leaf.GetTransform().SetLocalPosition({0, 0, 2});
            s.CreateObject("Other").GetTransform().SetLocalPosition({-4, 0, 0});
        });
        SceneObject& root = *scene.FindObject("Root");
        SceneObject& middle = *root.FindChild("Middle");
        SceneObject& leaf = *middle.FindChild("Leaf");
        SceneObject& other = *scene.FindObject("Other");
        const Transform& t = leaf.GetTransform();
        // This read and the next make the transform keep its world values, so the change has
        // something outdated to replace. Without them the test would pass even if changes never
        // reached the leaf.
        const glm::vec3 before = t.Position();
        (void)t.Rotation();
        const uint32_t changesBefore = t.WorldChanges();

        c.change(root, middle, other);
        // Only a difference is required, as one change may raise the count by more than one.
        EXPECT_NE(t.WorldChanges(), changesBefore) << c.name << ": a reader keeping the count would miss it";

        const glm::mat4 expected = Walk(leaf);
        // Column 3 of the matrix is the world position and column 2 the Z axis. The axis is
        // normalized because the scaled root doubles its length. The 1 in the point's fourth place
        // makes the translation apply to it.
        ExpectNear(t.Position(), glm::vec3(expected[3]), c.name);
        ExpectNear(t.Forward(), glm::normalize(glm::vec3(expected[2])), c.name);
        ExpectNear(t.TransformPoint({1, 0, 0}), glm::vec3(expected * glm::vec4(1, 0, 0, 1)), c.name);
        // Guards the test itself: a change that left the leaf in place would prove little.
        EXPECT_NE(t.Position(), before) << c.name;
    }
}

// Rotations from Euler angles and local matrices are written out multiplied; each must keep the
// value of the product of its factors (turns about Y, X and Z; translation, rotation and scale),
// part for part, so that nothing that reads them moves by a rounding.
TEST(Transform, EulerRotationsAndLocalMatricesEqualTheProductsOfTheirFactors) {
    // Covers no turn, a quarter turn about each axis, mixed angles, and sizes from a thousandth of
    // a degree to well past a full turn.
    const std::vector<glm::vec3> angles = {
        {0, 0, 0},      {90, 0, 0},   {0, 90, 0},         {0, 0, 90},
        {180, -90, 45}, {30, 45, 60}, {-17.5f, 200, 359}, {1e-3f, -1e3f, 7},
    };
    for (const glm::vec3& degrees : angles) {
        const glm::vec3 r = glm::radians(degrees);
        // The rightmost factor applies first: the turn about Z, then X, then Y.
        const glm::quat expected = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                   glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                   glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        const glm::quat actual = EulerToQuat(degrees);
        // Compared without tolerance, though 0 and -0 still count as equal.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(actual[i], expected[i]) << degrees.x << " " << degrees.y << " " << degrees.z;

        Runtime runtime;
        Scene& scene = runtime.CreateScene("S", [](Scene&) {});
        Transform& t = scene.CreateObject("Object").GetTransform();
        t.SetLocalPosition({3, -0.25f, 12});
        t.SetLocalEulerAngles(degrees);
        // Three different factors, one of them negative, so a swapped axis or a lost sign shows.
        t.SetLocalScale({2, 0.5f, -1});
        // Built from the rotation read back from the transform, so this part tests the matrix
        // alone and not the conversion from Euler angles.
        const glm::mat4 product = glm::translate(glm::mat4(1.0f), t.LocalPosition()) *
                                  glm::mat4_cast(t.LocalRotation()) *
                                  glm::scale(glm::mat4(1.0f), t.LocalScale());
        const glm::mat4 local = t.LocalMatrix();
        // glm indexes the column first: local[3][0] is the X translation, 3 here.
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(local[column][row], product[column][row]) << column << "," << row;
        }
    }
}
