#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using namespace Engine;

namespace {

Camera& AddCamera(Scene& scene, const char* name, bool tagged) {
    SceneObject& object = scene.CreateObject(name);
    if (tagged) object.SetTag(std::string(Camera::MainCameraTag));
    return object.AddComponent<Camera>();
}

}  // namespace

// The main camera is the first enabled camera on an active object tagged "MainCamera", in the
// loaded scenes' order and then the hierarchy's, whichever cameras come and go: asked after each
// change, as the game asks every frame.
TEST(Camera, MainIsTheFirstQualifyingCameraInSceneAndHierarchyOrder) {
    Runtime runtime;
    Camera* first = nullptr;
    Camera* second = nullptr;
    Camera* seenWhileBuilding = nullptr;
    runtime.CreateScene("Near", [&](Scene& s) {
        AddCamera(s, "Untagged", false);
        // Made before the first, but placed after it.
        second = &AddCamera(s, "Second", true);
        first = &AddCamera(s, "First", true);
        second->Owner().SetParent(&s.CreateObject("Rig"));
    });
    EXPECT_EQ(Camera::Main(), first) << "of two candidates, the first in the hierarchy";

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second) << "a disabled camera does not count";
    first->SetEnabled(true);
    first->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), second) << "nor one on an inactive object";

    second->Owner().Parent()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "nor one below an inactive parent; untagged ones never";
    first->Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), first) << "the only candidate";

    Camera* far = nullptr;
    runtime.CreateScene("Far", [&](Scene& s) {
        far = &AddCamera(s, "Far", true);
        seenWhileBuilding = Camera::Main();
    });
    EXPECT_EQ(seenWhileBuilding, first) << "a scene still being built comes after the loaded ones";
    EXPECT_EQ(Camera::Main(), first) << "the earlier scene's camera comes first";

    runtime.Destroy(first->Owner());
    EXPECT_EQ(Camera::Main(), far) << "a camera marked for destruction is gone at once";
    runtime.RunFrame();
    EXPECT_EQ(Camera::Main(), far);
}
