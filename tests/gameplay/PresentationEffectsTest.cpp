/*
 * Checks the effects laid over play: the camera shake, the countdown painted on the road, labels
 * that turn to the camera and a forced aspect ratio. Most tests build a bare scene holding just
 * the objects one effect reads, while the last loads the shipped game and raises the kill event,
 * so that the whole chain from event to camera noise is exercised. Time advances only as frames
 * run. RunUntil takes an absolute game time, not a duration, which is why tests add their offsets
 * to a time read earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/config/GameConfig.h"
#include "gameplay/effects/PresentationEffects.h"
#include "gameplay/effects/ScreenShake.h"
#include "platform/camera/CameraBrain.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"
#include "tests/support/Frames.h"
#include "tests/support/ShippedWorld.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;
using Engine::SceneObject;
using TestSupport::RunUntil;

namespace {

// The shake's scene: a virtual camera with its noise stage, and the shake on an object of its own.
struct ShakeScene {
    // Declared first because the config below is created from its assets, and members are
    // initialized in the order of declaration.
    Runtime runtime;
    GameConfig& config = runtime.Assets().Create<GameConfig>("resources/GameConfig");
    ScreenShake* shake = nullptr;
    Engine::CameraNoise* noise = nullptr;

    ShakeScene() {
        // The tests below rely on these two values: a running shake shows as gain 2, and its wait
        // lasts half a second.
        config.ShakeAmounth = 2.0f;
        config.ShakeDuration = 0.5f;
        runtime.Service<Engine::CameraBrain>();
        runtime.CreateScene("Game", [&](Engine::Scene& s) {
            SceneObject& camera = s.CreateObject("MainVirtualCam");
            auto& virtualCamera = camera.AddComponent<Engine::VirtualCamera>();
            noise = &camera.AddComponent<Engine::CameraNoise>();
            // Starts at rest, so any other gain seen later was written by the shake or by the test
            // itself.
            noise->AmplitudeGain = 0.0f;
            shake = &s.CreateObject("Effects").AddComponent<ScreenShake>();
            shake->virtualCamera = &virtualCamera;
        });
        // One frame runs here so that tests act on a scene that is already going.
        runtime.RunFrame();
    }
};

// The render camera the labels turn to face, placed by its Euler angles.
SceneObject& AddMainCamera(Engine::Scene& scene, const glm::vec3& euler) {
    // Returned so that a test can turn the camera later and compare labels with its forward
    // direction.
    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Engine::Camera>();
    camera.GetTransform().SetEulerAngles(euler);
    return camera;
}

}  // namespace

// The first shake's wait ends at 0.5 s after the start and the second's, begun at 0.1 s, at 0.6 s.
// Each wait zeroes the gain when it ends, without regard to the other, so the gain is still 2 at
// 0.45 s and already 0 at 0.52 s.
TEST(ScreenShake, OverlappingShakesEndWhenTheFirstOneEnds) {
    ShakeScene scene;
    ASSERT_EQ(ScreenShake::Instance(), scene.shake);
    scene.shake->Shake();
    const double first = scene.runtime.Time().time;
    // No frame has run since the call: the gain is raised by Shake itself.
    EXPECT_EQ(scene.noise->AmplitudeGain, 2.0f);
    RunUntil(scene.runtime, first + 0.1);
    scene.shake->Shake();
    RunUntil(scene.runtime, first + 0.45);
    EXPECT_EQ(scene.noise->AmplitudeGain, 2.0f);
    RunUntil(scene.runtime, first + 0.52);
    EXPECT_EQ(scene.noise->AmplitudeGain, 0.0f) << "the first wait ends the second shake too";
    // The gain is already zero here, so a non-zero marker is needed to make the second wait's own
    // reset visible.
    scene.noise->AmplitudeGain = 0.5f;
    RunUntil(scene.runtime, first + 0.7);
    EXPECT_EQ(scene.noise->AmplitudeGain, 0.0f) << "the second wait ends later and stills it again";
}

TEST(ScreenShake, DoesNothingWhileItsCameraIsOff) {
    ShakeScene scene;
    SceneObject& camera = scene.shake->virtualCamera->Owner();
    // Only the camera's object goes off; the shake stays enabled, so it is the state of its camera
    // that must hold the call back.
    camera.SetActive(false);
    scene.shake->Shake();
    EXPECT_EQ(scene.noise->AmplitudeGain, 0.0f);
    camera.SetActive(true);
}

// The wait belongs to the shake's object: only that object's switching off or destruction ends
// it early (and the camera keeps its gain); switching off the component alone does not.
TEST(ScreenShake, OnlyItsObjectGoingAwayEndsTheWait) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer.
        void (*interrupt)(ShakeScene&);
        // Zero means the wait ran to its end and stilled the camera; 2 means it was cut off and
        // the gain stayed where the shake had put it.
        float gainAfter;
    };
    const Case cases[] = {
        {"component switched off", [](ShakeScene& s) { s.shake->SetEnabled(false); }, 0.0f},
        {"component off and on again",
         [](ShakeScene& s) {
             s.shake->SetEnabled(false);
             s.shake->SetEnabled(true);
         },
         0.0f},
        {"object switched off", [](ShakeScene& s) { s.shake->Owner().SetActive(false); }, 2.0f},
        {"object destroyed", [](ShakeScene& s) { s.runtime.Destroy(s.shake->Owner()); }, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShakeScene scene;
        scene.shake->Shake();
        // A single frame passes first, so the interruption falls inside the half-second wait.
        scene.runtime.RunFrame();
        c.interrupt(scene);
        // Two seconds of game time is well past the end of the wait, so a gain that is still up
        // will not be reset any more.
        RunUntil(scene.runtime, 2.0);
        // Read from the camera's noise, which outlives the shake; in the last case the shake
        // pointer must not be used any more.
        EXPECT_EQ(scene.noise->AmplitudeGain, c.gainAfter);
    }
}

// Tile i, counted from 0, reads tiles - i followed by X: with five tiles the first shows 5X and
// the last 1X. The single tile and the empty road are the edge cases.
TEST(RoadText, NumbersTheTilesDownToOneEachTimeTheRoadIsEnabled) {
    struct Case {
        int tiles;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{5, {"5X", "4X", "3X", "2X", "1X"}}, Case{1, {"1X"}}, Case{0, {}}}) {
        Runtime runtime;
        std::vector<Engine::RichLabel*> labels;
        SceneObject* road = nullptr;
        runtime.CreateScene("Level", [&](Engine::Scene& s) {
            road = &s.CreateObject("Road");
            // Added before any tile exists, and no frame is run before the texts are read, so the
            // numbering has to happen on enabling, once the scene's callback has built the tiles.
            road->AddComponent<RoadText>();
            for (int i = 0; i < c.tiles; ++i) {
                SceneObject& tile = s.CreateObject("Tile" + std::to_string(i), road);
                SceneObject& sign = s.CreateObject("Sign", &tile);
                // A second child beside the sign, so a tile does not consist of its sign alone.
                s.CreateObject("Spare", &tile);
                labels.push_back(&s.CreateObject("Text", &sign).AddComponent<Engine::RichLabel>());
            }
        });
        std::vector<std::string> texts;
        for (auto* label : labels) texts.push_back(label->Text());
        EXPECT_EQ(texts, c.texts);
        // With no tiles there is no first label to blank, and calling front on an empty vector is
        // undefined.
        if (labels.empty()) continue;
        // Blanked first; otherwise the text from the first numbering would still be there and
        // prove nothing.
        labels.front()->SetText("");
        road->SetActive(false);
        road->SetActive(true);
        EXPECT_EQ(labels.front()->Text(), c.texts.front()) << "written again when re-enabled";
    }
}

TEST(CanvasRotation, LabelsFaceTheCameraDirectionEveryFrameButOnlyThoseThereWhenItWasEnabled) {
    Runtime runtime;
    SceneObject* camera = nullptr;
    SceneObject* early = nullptr;
    runtime.CreateScene("Game", [&](Engine::Scene& s) {
        camera = &AddMainCamera(s, {45, 0, 0});
        // Labels copy the camera's direction and do not aim at its position. From here a look at
        // the origin would run along (0, -0.76, 0.65), while a 45 degree pitch gives (0, -0.71,
        // 0.71), so the two are told apart.
        camera->GetTransform().SetPosition({0, 14, -12});
        early = &s.CreateObject("Badge");
        early->AddComponent<CanvasRotate>();
        s.CreateObject("Labels").AddComponent<CanvasRotation>();
    });
    // Made after the scene, when CanvasRotation has already been enabled and collected its labels.
    SceneObject& late = runtime.GetSceneByName("Game")->CreateObject("LateBadge");
    late.AddComponent<CanvasRotate>();
    runtime.RunFrame();
    const auto forward = [](const SceneObject& o) { return o.GetTransform().Forward(); };
    EXPECT_NEAR(glm::distance(forward(*early), camera->GetTransform().Forward()), 0.0f, 1e-5f);
    // The label keeps its initial +Z facing even though a frame has run.
    EXPECT_NEAR(glm::distance(forward(late), glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << "created later: not turned";

    camera->GetTransform().SetEulerAngles({30, 90, 0});
    runtime.RunFrame();
    EXPECT_NEAR(glm::distance(forward(*early), camera->GetTransform().Forward()), 0.0f, 1e-5f);
    // A right vector without a vertical part means the label is turned and tilted but not rolled.
    EXPECT_NEAR(early->GetTransform().Right().y, 0.0f, 1e-5f) << "world up stays up: the label does not roll";
}

// A label is left alone only while neither the camera nor the label has moved since it was
// turned; its carrier turning, or its own rotation written, turns it back on the next frame.
TEST(CanvasRotation, LabelsOnATurningCarrierOrTurnedByOthersFaceTheStillCameraAgain) {
    Runtime runtime;
    SceneObject* camera = nullptr;
    SceneObject* carrier = nullptr;
    SceneObject* carried = nullptr;
    SceneObject* loose = nullptr;
    runtime.CreateScene("Game", [&](Engine::Scene& s) {
        camera = &AddMainCamera(s, {45, 20, 0});
        carrier = &s.CreateObject("Crate");
        carried = &s.CreateObject("Badge", carrier);
        carried->AddComponent<CanvasRotate>();
        loose = &s.CreateObject("LooseBadge");
        loose->AddComponent<CanvasRotate>();
        s.CreateObject("Labels").AddComponent<CanvasRotation>();
    });
    runtime.RunFrame();
    // Forward vectors have unit length, so a distance near zero means the same direction.
    const auto facesCamera = [&](const SceneObject& o) {
        return glm::distance(o.GetTransform().Forward(), camera->GetTransform().Forward()) < 1e-5f;
    };
    ASSERT_TRUE(facesCamera(*carried));
    for (int frame = 0; frame < 3; ++frame) {
        // The carrier turns to 30, 60 and then 90 degrees, with some roll, while the camera stays
        // still. Skipping work merely because the camera has not moved would leave the carried
        // label askew.
        carrier->GetTransform().SetEulerAngles({0, 30.0f * static_cast<float>(frame + 1), 10});
        // The loose label has no carrier, so this covers the other way of being disturbed: its own
        // rotation being overwritten.
        loose->GetTransform().SetEulerAngles({0, 0, 0});
        runtime.RunFrame();
        EXPECT_TRUE(facesCamera(*carried)) << "frame " << frame;
        EXPECT_TRUE(facesCamera(*loose)) << "frame " << frame;
    }
}

TEST(CameraAspectSetter, ForcesTheAspectOnceWhenCreated) {
    Runtime runtime;
    auto& aspect = runtime.Assets().Create<Tessel::FloatVariable>("assets/variables/Aspect");
    aspect._value = 0.5f;
    Engine::Camera* camera = nullptr;
    runtime.CreateScene("Level", [&](Engine::Scene& s) {
        SceneObject& object = s.CreateObject("Camera");
        camera = &object.AddComponent<Engine::Camera>();
        auto& setter = object.AddComponent<CameraAspectSetter>();
        // The fields are filled in after the component is added, so the setter must not read them
        // until the callback is done.
        setter.aspect = &aspect;
        setter.camera = camera;
    });
    // The argument is the screen's own ratio, about 1.78 here; the answer 0.5 shows that the
    // forced value wins over it.
    EXPECT_EQ(camera->Aspect(16.0f / 9.0f), 0.5f);
    aspect.Value(2.0f);
    runtime.RunFrames(2);
    EXPECT_EQ(camera->Aspect(16.0f / 9.0f), 0.5f) << "later changes are not followed";
    // The projection of any screen is the one of the forced ratio.
    camera->ResetAspect();
    // The horizontal scale of the projection depends on the ratio. It is taken first on a screen
    // that really is 0.5, then compared with the forced 0.5 on a screen of 2.0.
    const float expected = camera->ProjectionMatrix(0.5f)[0][0];
    camera->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(camera->ProjectionMatrix(2.0f)[0][0], expected);
}

// The shipped game scene and first level, with the game's own registrations and engine modules.
TEST(ShippedEffects, KillsShakeTheCameraAndLevelLabelsFaceIt) {
    GameTest::ShippedWorld world;
    Runtime& runtime = world.runtime;
    // The loader has to be in place before the scene is loaded.
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&world.loader);
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    // Half a second of frames gives the game scene time to bring in its first level, which the
    // next check requires.
    RunUntil(runtime, 0.5);
    ASSERT_NE(runtime.GetSceneByName("Level1"), nullptr);

    Engine::CameraNoise& noise =
        *runtime.GetSceneByName("Game")->FindObject("MainVirtualCam")->GetComponent<Engine::CameraNoise>();
    const GameConfig& config = GameConfig::Require();
    EXPECT_EQ(noise.AmplitudeGain, 0.0f);
    runtime.Assets().Load<Tessel::GameEvent>("assets/channels/EnemyKill").Raise();
    runtime.RunFrame();
    // The hit-stop: frames go on, game time stands for its 60 ms, and the shake follows it.
    EXPECT_TRUE(runtime.IsGameTimeHeld());
    const double blow = runtime.Time().time;
    // The count is capped so that a hold that never ends fails the test instead of hanging it.
    int held = 0;
    while (runtime.IsGameTimeHeld() && held < 10) {
        EXPECT_EQ(noise.AmplitudeGain, 0.0f) << "no shake while the world stands";
        runtime.RunFrame();
        ++held;
    }
    EXPECT_EQ(held, 4) << "60 ms of 1/60 s frames";
    // Four frames last 66.7 ms and the hold takes 60 of them, so game time moves on by the
    // remaining 6.7 ms.
    EXPECT_NEAR(runtime.Time().time - blow, 4.0 / 60.0 - 0.06, 1e-6)
        << "game time moved only by what the hold left";
    EXPECT_EQ(noise.AmplitudeGain, config.ShakeAmounth) << "the frame that ends the hold starts the shake";
    // Counted from the frame that ended the hold, since the shake began there; the extra 0.05 s
    // covers the frame in which its wait runs out.
    RunUntil(runtime, runtime.Time().time + config.ShakeDuration + 0.05);
    EXPECT_EQ(noise.AmplitudeGain, 0.0f);

    const glm::vec3 view = Engine::Camera::Main()->GetTransform().Forward();
    // Counted because the loop would pass without checking anything if no label were found.
    int labels = 0;
    for (CanvasRotate* label : runtime.FindAll<CanvasRotate>(false)) {
        EXPECT_NEAR(glm::distance(label->GetTransform().Forward(), view), 0.0f, 1e-4f)
            << label->Owner().Path();
        ++labels;
    }
    EXPECT_GT(labels, 3) << "the locked crates' and barrels' badges, the characters' labels";
    const auto* roadSign = runtime.GetSceneByName("Level1")->FindObject("Road/Tile1/Sign/Text");
    ASSERT_NE(roadSign, nullptr);
    EXPECT_EQ(roadSign->GetComponent<Engine::RichLabel>()->Text(), "5X");
    // The road's multipliers are painted on it: flat on the tile, reading up the road.
    const Engine::Transform& sign = roadSign->Parent()->GetTransform();
    EXPECT_NEAR(glm::distance(sign.Up(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(sign.Right(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}
