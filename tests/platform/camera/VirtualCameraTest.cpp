/*
 * Checks how virtual cameras steer the camera that renders. Gameplay moves a player during the
 * update phase; afterwards the brain picks the live virtual camera by priority and writes its
 * pose, blended and shaken where needed, to the render camera. The tests run frames and compare
 * positions, directions and field of view with values worked out from the player's place. The
 * frame counts assume 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using namespace Engine;

namespace {

// Moves its object along +X in the update phase, as gameplay does.
class Walker final : public Component {
public:
    // In units per second, so 0.1 units a frame and 3 units in 30 frames.
    float speed = 6.0f;
    void OnUpdate() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + glm::vec3(speed * Runtime::Current().Time().deltaTime, 0, 0));
    }
};

// Checks each axis by itself, so a failure shows which one is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class VirtualCameraTest : public ::testing::Test {
protected:
    Runtime runtime;
    Camera* render = nullptr;
    SceneObject* player = nullptr;
    VirtualCamera* main = nullptr;
    VirtualCamera* side = nullptr;
    // The callback fills the pointers above, which must stay declared before the scene or their
    // own initialisers would reset them to null.
    Scene& scene = runtime.CreateScene("Test", [this](Scene& s) {
        SceneObject& cameraObject = s.CreateObject("Main Camera");
        // The tag marks this camera as the main one.
        cameraObject.SetTag(std::string(Camera::MainCameraTag));
        render = &cameraObject.AddComponent<Camera>();
        player = &s.CreateObject("Player");
        player->AddComponent<Walker>();

        SceneObject& mainObject = s.CreateObject("MainCam");
        main = &mainObject.AddComponent<VirtualCamera>();
        main->Follow = *player;
        main->LookAt = *player;
        main->FollowOffset = {0, 8, -6};

        SceneObject& sideObject = s.CreateObject("SideCam");
        sideObject.GetTransform().SetPosition({20, 2, 0});
        side = &sideObject.AddComponent<VirtualCamera>();
        // Outranks the main camera but starts switched off below, so the main one is live until a
        // test activates this object.
        side->Priority = 20;
        side->FieldOfView = 30.0f;
        sideObject.SetActive(false);
    });
    CameraBrain& brain = runtime.Service<CameraBrain>();
};

}  // namespace

TEST_F(VirtualCameraTest, RenderCameraTakesTheFollowPoseOfThisFrameAfterLateUpdate) {
    runtime.RunFrames(30);
    const glm::vec3 target = player->GetTransform().Position();
    // Makes sure the player really moved, about 3 units; on a standing target a late camera would
    // pass unnoticed.
    ASSERT_GT(target.x, 2.9f);
    // The player's position was read after the frame. A camera using the previous frame's position
    // would be 0.1 units behind, far more than the tolerance of 0.0001.
    const glm::vec3 expected = target + glm::vec3(0, 8, -6);
    ExpectNear(render->GetTransform().Position(), expected);
    ExpectNear(render->GetTransform().Forward(), glm::normalize(target - expected));
    EXPECT_EQ(brain.Live(), main);
    EXPECT_FLOAT_EQ(render->FieldOfView, 60.0f);
    // The virtual camera's own transform holds the same pose, for scene code that reads it.
    ExpectNear(main->GetTransform().Position(), expected);
}

TEST_F(VirtualCameraTest, DampingLagsBehindAndCatchesUpWhileTheFirstPoseSnaps) {
    // Damping is set for each axis; only x lags here, so y can serve as the undamped comparison.
    main->Damping = {0.5f, 0.0f, 0.0f};
    // The first pose has nothing to lag behind, so it must sit on the goal at once despite the
    // damping.
    runtime.RunFrame();
    ExpectNear(render->GetTransform().Position(), player->GetTransform().Position() + glm::vec3(0, 8, -6));

    runtime.RunFrames(30);
    const glm::vec3 goal = player->GetTransform().Position() + glm::vec3(0, 8, -6);
    const glm::vec3 lagging = render->GetTransform().Position();
    EXPECT_LT(lagging.x, goal.x - 0.5f) << "a damped axis trails a moving target";
    EXPECT_FLOAT_EQ(lagging.y, goal.y) << "undamped axes follow at once";

    // With the player stopped the goal computed above stays valid, and 240 frames give the camera
    // 4 s to close the gap.
    player->GetComponent<Walker>()->speed = 0.0f;
    runtime.RunFrames(240);
    EXPECT_NEAR(render->GetTransform().Position().x, goal.x, 1e-3f);
}

TEST_F(VirtualCameraTest, SwitchingObjectsChangesTheLiveCameraWithABlend) {
    runtime.Trace().KeepInMemory(true);
    // One second is 60 frames, so 30 frames are half of the blend.
    brain.BlendTime = 1.0f;
    player->GetComponent<Walker>()->speed = 0.0f;
    runtime.RunFrame();
    const glm::vec3 mainPose = render->GetTransform().Position();

    side->Owner().SetActive(true);  // higher priority
    runtime.RunFrames(30);
    EXPECT_EQ(brain.Live(), side);
    EXPECT_TRUE(brain.IsBlending());
    const glm::vec3 halfway = render->GetTransform().Position();
    // Halfway the position is the mean of both poses, and the field of view is (60 + 30) / 2 = 45.
    ExpectNear(halfway, glm::mix(mainPose, glm::vec3(20, 2, 0), 0.5f), 1e-3f);
    EXPECT_NEAR(render->FieldOfView, 45.0f, 1e-3f);

    runtime.RunFrames(30);
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(render->GetTransform().Position(), {20, 2, 0});
    EXPECT_FLOAT_EQ(render->FieldOfView, 30.0f);

    // Switching it off hands the view back to the one still on.
    side->Owner().SetActive(false);
    runtime.RunFrames(60);
    EXPECT_EQ(brain.Live(), main);
    ExpectNear(render->GetTransform().Position(), mainPose);

    // Counts changes of the live camera, not frames: a blend of 60 frames adds a single line.
    int changes = 0;
    for (const std::string& line : runtime.Trace().Lines()) {
        if (line.find("\"kind\":\"camera\"") != std::string::npos) ++changes;
    }
    EXPECT_EQ(changes, 3) << "first live camera, the side camera, back to the main one";
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheCameraEnabledLast) {
    // Without the tie, priority alone would decide and the order of enabling would not matter.
    side->Priority = main->Priority;
    side->Owner().SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(brain.Live(), side);
    // Turning the main camera off and on makes it the one enabled last, which moves the tie back
    // in its favour.
    main->SetEnabled(false);
    main->SetEnabled(true);
    runtime.RunFrame();
    EXPECT_EQ(brain.Live(), main);
}

TEST_F(VirtualCameraTest, NoiseShakesOnlyTheRenderedPoseAndScalesWithItsGain) {
    player->GetComponent<Walker>()->speed = 0.0f;
    CameraNoise& noise = main->Owner().AddComponent<CameraNoise>();
    // With a gain of zero the noise is attached but has no effect, which gives the resting pose to
    // measure from.
    noise.AmplitudeGain = 0.0f;
    runtime.RunFrames(10);
    const glm::vec3 rest = main->GetTransform().Position();
    ExpectNear(render->GetTransform().Position(), rest);
    EXPECT_EQ(main->Noise(), &noise);

    noise.AmplitudeGain = 3.0f;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        runtime.RunFrame();
        largest = std::max(largest, glm::length(render->GetTransform().Position() - rest));
        // The shake must stay out of the virtual camera's own transform. Otherwise each frame
        // would start from a shaken pose and the offsets could add up.
        ExpectNear(main->GetTransform().Position(), rest);
    }
    EXPECT_GT(largest, 0.05f);
    // The offset cannot be longer than the gain of 3 times the length of the amplitude vector; the
    // small extra covers rounding.
    EXPECT_LT(largest, 3.0f * glm::length(noise.PositionAmplitude) + 1e-4f);

    noise.AmplitudeGain = 0.0f;
    runtime.RunFrame();
    ExpectNear(render->GetTransform().Position(), rest);
}

TEST_F(VirtualCameraTest, WithoutALiveCameraTheRenderCameraKeepsItsOwnPlace) {
    // The side camera is already inactive from the setup, so this leaves no virtual camera to
    // choose.
    main->Owner().SetActive(false);
    render->GetTransform().SetPosition({1, 2, 3});
    runtime.RunFrames(3);
    EXPECT_EQ(brain.Live(), nullptr);
    ExpectNear(render->GetTransform().Position(), {1, 2, 3});
}
