/*
 * Presses fingers on a screen that shows two boxes in line, and checks that the nearer box's
 * component alone hears a pointer down.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PointerRaycaster.h"
#include "platform/render/Camera.h"

using namespace Engine;

namespace {
struct Tapped : Component {
    int taps = 0;
    void OnPointerDown() override { ++taps; }
};
}  // namespace

TEST(PointerRaycaster, AFingerOnACollidersObjectTellsItsComponents) {
    Runtime runtime;
    PhysicsWorld physics(runtime);
    // Called for its effect on the runtime; the result is not used.
    runtime.Service<PointerRaycaster>();
    Tapped* near = nullptr;
    Tapped* behind = nullptr;
    runtime.CreateScene("Test", [&](Scene& s) {
        SceneObject& camera = s.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        SceneObject& box = s.CreateObject("Box");
        box.GetTransform().SetPosition({0, 0, 5});
        box.AddComponent<BoxCollider>();
        near = &box.AddComponent<Tapped>();
        SceneObject& far = s.CreateObject("Far");
        far.GetTransform().SetPosition({0, 0, 10});
        far.AddComponent<BoxCollider>();
        behind = &far.AddComponent<Tapped>();
    });
    Input& input = Input::Current();
    // Both boxes lie on the Z axis, so the ray through the middle meets the one at 5 before the
    // one at 10. The press is injected ahead of the frame that delivers it.
    input.InjectFingerDown(0, {540, 960});  // the middle of the screen
    runtime.RunFrame();
    input.InjectFingerUp(0);
    input.InjectFingerDown(1, {20, 20});  // a corner: nothing there
    runtime.RunFrame();
    // Still 1 after the second frame, so neither lifting the finger nor the corner press counted.
    EXPECT_EQ(near->taps, 1);
    EXPECT_EQ(behind->taps, 0) << "only the first collider on the ray";
}
