// Draws small scenes with the 3D renderer into a real GL 3.3 window and reads the pixels back;
// without a display or Xvfb the tests are skipped.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetStore.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "tests/support/TestWindow.h"

using namespace Engine;
using TestSupport::TestWindow;

namespace {

class RendererTest : public ::testing::Test {
protected:
    // Multisampled, as the game's window is.
    static void SetUpTestSuite() {
        testWindow = TestWindow::Open("renderer test", {320, 320}, skipReason, 4);
    }
    static void TearDownTestSuite() { testWindow.reset(); }

    void SetUp() override {
        if (!testWindow) GTEST_SKIP() << skipReason;
        renderer = std::make_unique<Renderer>();
        SceneObject& eye = scene.CreateObject("Camera");
        eye.SetTag(std::string(Camera::MainCameraTag));
        eye.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        eye.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking straight down
        camera = &eye.AddComponent<Camera>();
    }
    void TearDown() override { renderer.reset(); }

    MeshRenderer& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        SceneObject& object = scene.CreateObject(name);
        object.GetTransform().SetPosition(position);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.Size = size;
        return mesh;
    }

    glm::ivec3 ColorAt(glm::vec3 world) const {
        const glm::vec2 size(testWindow->DrawableSize());
        const glm::ivec2 pixel(glm::vec2(camera->WorldToScreenPoint(world, size)));
        unsigned char rgb[3] = {};
        glReadPixels(pixel.x, pixel.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    // The drawn brightness (red channel) where `world` lands on the screen.
    int BrightnessAt(glm::vec3 world) const { return ColorAt(world).r; }

    static inline std::unique_ptr<TestWindow> testWindow;
    static inline std::string skipReason;
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Game");
    Camera* camera = nullptr;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, ShadowsFallFromCastersOnReceiversOnly) {
    struct Case {
        const char* name;
        bool casts;
        bool receives;
        bool shadowed;
    };
    const std::vector<Case> cases = {
        {"a caster over a receiver", true, true, true},
        {"an object that casts no shadow", false, true, false},
        {"a floor that receives none", true, false, false},
    };
    // The sun travels down and along +x, so a box 2 m over the floor throws its shadow 2 m along.
    renderer->Light.Direction = {1.0f, -1.0f, 0.0f};
    MeshRenderer& floor = Box("Floor", {0.0f, -0.1f, 0.0f}, {12.0f, 0.2f, 12.0f});
    MeshRenderer& caster = Box("Caster", {-1.0f, 2.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    const glm::vec3 underShadow{1.0f, 0.0f, 0.0f};
    const glm::vec3 inTheSun{4.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caster.CastShadows = c.casts;
        floor.ReceiveShadows = c.receives;
        renderer->Render(testWindow->DrawableSize());
        glFinish();
        const int shade = BrightnessAt(inTheSun) - BrightnessAt(underShadow);
        if (c.shadowed) {
            EXPECT_GT(shade, 40) << "the floor is darker where the box hides the sun";
        } else {
            EXPECT_LE(std::abs(shade), 2) << "the floor is lit alike in and out of the box's shadow";
        }
    }
}

// Only what the view reaches is drawn, but a caster out of view still throws its shadow into it.
TEST_F(RendererTest, ACasterOutOfViewIsLeftOutButStillShadowsWhatIsInView) {
    // The sun travels down and along +x: the box, beside the view and 3 m up, shadows x −4.5..−2.5.
    renderer->Light.Direction = {1.0f, -1.0f, 0.0f};
    Box("Floor", {0.0f, -0.1f, 0.0f}, {12.0f, 0.2f, 12.0f});
    Box("Caster", {-7.0f, 3.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Box("Behind the camera", {0.0f, 12.0f, 0.0f}, {1.0f, 1.0f, 1.0f}).CastShadows = false;
    renderer->Render(testWindow->DrawableSize());
    glFinish();
    EXPECT_EQ(renderer->LastFrame().Instances, 1) << "only the floor is in view";
    EXPECT_GT(BrightnessAt({3.0f, 0.0f, 0.0f}) - BrightnessAt({-3.5f, 0.0f, 0.0f}), 40)
        << "the floor is darker where the box out of view hides the sun";
}

// Receivers are drawn in two parts split where the shadows end; the floor must show whole.
TEST_F(RendererTest, AFloorRunningPastTheShadowsEndIsDrawnWithoutAGap) {
    camera->BackgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    camera->GetTransform().SetPosition({0.0f, 15.0f, 10.0f});
    camera->GetTransform().SetEulerAngles({45.0f, 0.0f, 0.0f});  // looking along +z and down
    Box("Floor", {0.0f, -0.1f, 60.0f}, {40.0f, 0.2f, 120.0f});
    // A caster in view, so the shadow map is drawn and the split is made.
    Box("Caster", {2.0f, 0.5f, 25.0f}, {1.0f, 1.0f, 1.0f});
    renderer->Render(testWindow->DrawableSize());
    glFinish();
    // Where the floor lies at the shadows' end from the camera, and 3 m either side.
    const float end = RendererSettings{}.ShadowDistance / std::sqrt(0.5f) - 5.0f;
    for (float z = end - 3.0f; z <= end + 3.0f; z += 0.05f) {
        const glm::ivec3 color = ColorAt({-1.0f, 0.0f, z});
        EXPECT_FALSE(color.b > 200 && color.r < 40 && color.g < 40)
            << "the sky shows through the floor at z = " << z;
    }
}

// Receivers wholly before or beyond the shadows' end are drawn in that part only, so a shape that
// reaches across it must be known to: each of these would lose its near end if it were taken for
// lying beyond.
TEST_F(RendererTest, ShapesReachingAcrossTheShadowsEndAreDrawnWhole) {
    struct Case {
        const char* name;
        PrimitiveMesh mesh;
        glm::vec3 size;
        glm::vec3 scale;
        glm::vec3 euler;
        float length;  // along z once placed
        float beyond;  // how far the centre lies past the shadows' end
    };
    const std::vector<Case> cases = {
        {"a long box",
         PrimitiveMesh::Box,
         {1.0f, 1.0f, 12.0f},
         {1.0f, 1.0f, 1.0f},
         {0.0f, 0.0f, 0.0f},
         12.0f,
         3.5f},
        {"a capsule shorter than wide, stretched along z by its scale",
         PrimitiveMesh::Capsule,
         {1.0f, 0.1f, 1.0f},
         {1.0f, 10.0f, 1.0f},
         {90.0f, 0.0f, 0.0f},
         10.0f,
         2.5f},
    };
    camera->BackgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    camera->GetTransform().SetPosition({0.0f, 8.0f, 0.0f});
    camera->GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});  // looking along +z and a little down
    const glm::vec3 eye = camera->GetTransform().Position();
    const glm::vec3 forward = camera->GetTransform().Forward();
    const float end = RendererSettings{}.ShadowDistance;
    const auto depth = [&](glm::vec3 point) { return glm::dot(point - eye, forward); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = scene.CreateObject(c.name);
        // Its centre line, 0.5 m up, at the depth asked for.
        const float z = (end + c.beyond - depth({0.0f, 0.5f, 0.0f})) / forward.z;
        object.GetTransform().SetPosition({0.0f, 0.5f, z});
        object.GetTransform().SetEulerAngles(c.euler);
        object.GetTransform().SetLocalScale(c.scale);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.Mesh = c.mesh;
        mesh.Size = c.size;
        renderer->Render(testWindow->DrawableSize());
        glFinish();
        const glm::vec3 nearEnd{0.0f, 0.5f, z - 0.5f * c.length + 0.3f};
        ASSERT_LT(depth(nearEnd), end) << "the shape's near end lies before the shadows' end";
        for (float along = 0.0f; along <= c.length - 0.6f; along += 0.1f) {
            const glm::vec3 point = nearEnd + glm::vec3(0.0f, 0.0f, along);
            const glm::ivec3 color = ColorAt(point);
            EXPECT_FALSE(color.b > 200 && color.r < 40 && color.g < 40)
                << "the sky shows through at z = " << point.z;
        }
        runtime.Destroy(object);
    }
}

// A mesh drawn without smoothing has a hard outline; what stands on it keeps its smooth edges,
// whether its batch comes before the ground's (boxes) or after it (cones). The picture is read
// as a screenshot is, which must show the smoothing too.
TEST_F(RendererTest, AGroundDrawnWithoutSmoothingKeepsTheEdgesOfWhatStandsOnItSmooth) {
    if (testWindow->Samples() == 0) GTEST_SKIP() << "the display gives no multisampled window";
    // Pure red, green and blue, so a pixel's channels tell which two of them it mixes.
    const auto material = [&](const char* path, glm::vec4 color) {
        Material& made = runtime.Assets().Create<Material>(path);
        made.Color = color;
        return Ref<Material>(made);
    };
    camera->BackgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    SceneObject& groundObject = scene.CreateObject("Ground");
    groundObject.GetTransform().SetEulerAngles({0.0f, 25.0f, 0.0f});  // outline across the pixels
    MeshRenderer& ground = groundObject.AddComponent<MeshRenderer>();
    ground.Mesh = PrimitiveMesh::Plane;
    ground.Size = {6.0f, 1.0f, 6.0f};
    ground.SharedMaterial = material("materials/Green", {0.0f, 1.0f, 0.0f, 1.0f});
    const Ref<Material> red = material("materials/Red", {1.0f, 0.0f, 0.0f, 1.0f});
    for (const auto& [mesh, x] :
         {std::pair{PrimitiveMesh::Box, -1.2f}, std::pair{PrimitiveMesh::Cone, 1.2f}}) {
        MeshRenderer& standing = Box("Standing", {x, 0.5f, 0.0f}, {1.5f, 1.0f, 1.5f});
        standing.Mesh = mesh;
        standing.SharedMaterial = red;
        standing.CastShadows = false;  // the ground stays one colour
        standing.GetTransform().SetEulerAngles({0.0f, 10.0f, 0.0f});
    }
    // Edge pixels between the sky and the ground (no red), and between a standing shape and the
    // ground (no blue), on the left (the box) and on the right (the cone) of the picture.
    struct Mixed {
        int skyAndGround = 0;
        int boxAndGround = 0;
        int coneAndGround = 0;
    };
    const auto count = [&] {
        renderer->Render(testWindow->DrawableSize());
        const RgbImage picture = CaptureBackBuffer(testWindow->DrawableSize());
        Mixed mixed;
        for (int y = 0; y < picture.size.y; ++y) {
            for (int x = 0; x < picture.size.x; ++x) {
                const glm::u8vec3 p = picture.At(x, y);
                if (p.r == 0 && p.g > 0 && p.b > 0) ++mixed.skyAndGround;
                if (p.b == 0 && p.r > 0 && p.g > 0)
                    ++(x < picture.size.x / 2 ? mixed.boxAndGround : mixed.coneAndGround);
            }
        }
        return mixed;
    };
    const Mixed smooth = count();
    ground.SmoothEdges = false;
    const Mixed hard = count();
    EXPECT_GT(smooth.skyAndGround, 40) << "a smoothed ground's outline blends into the sky";
    EXPECT_EQ(hard.skyAndGround, 0) << "an unsmoothed ground's outline does not";
    EXPECT_GT(hard.boxAndGround, 20) << "the box, drawn before the ground, keeps its smooth edges";
    EXPECT_GT(hard.coneAndGround, 20) << "the cone, drawn after the ground, keeps its smooth edges";
}

}  // namespace

// An emitter's particles are drawn after the meshes in one draw: over what lies behind them,
// under what stands in front of them, blended by their alpha.
TEST_F(RendererTest, ParticlesBlendOverTheSceneBehindThemAndHideBehindWhatIsInFront) {
    Box("Floor", {0.0f, -0.1f, 0.0f}, {12.0f, 0.2f, 12.0f});
    SceneObject& puff = scene.CreateObject("Puff");
    puff.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    ParticleEmitter& emitter = puff.AddComponent<ParticleEmitter>();
    emitter.Burst = 1;
    emitter.Speed = {0.0f, 0.0f};
    emitter.Size = {3.0f, 3.0f};
    emitter.ColorOverLife = {{1.0f, 0.0f, 0.0f, 0.5f}};
    emitter.Play();
    renderer->Render(testWindow->DrawableSize());
    glFinish();
    const glm::ivec3 blended = ColorAt({0.0f, 0.0f, 0.0f});
    EXPECT_GT(blended.r, blended.g + 60) << "red over the floor";
    EXPECT_GT(blended.g, 40) << "half of the floor shows through";

    emitter.Look = ParticleLook::Spark;  // a still spark is as long as it is wide: still drawn
    Box("Lid", {0.0f, 3.0f, 0.0f}, {1.0f, 0.2f, 1.0f});
    renderer->Render(testWindow->DrawableSize());
    glFinish();
    const glm::ivec3 covered = ColorAt({0.0f, 3.1f, 0.0f});
    EXPECT_EQ(covered.r, covered.g) << "the lid in front hides the particle";
    EXPECT_GT(ColorAt({1.0f, 0.0f, 0.0f}).r, ColorAt({1.0f, 0.0f, 0.0f}).g + 40) << "beside the lid it shows";
    const int withParticles = renderer->LastFrame().DrawCalls;
    emitter.Clear();
    renderer->Render(testWindow->DrawableSize());
    EXPECT_EQ(renderer->LastFrame().DrawCalls, withParticles - 1) << "one draw for the emitter's particles";
}

// Looking level, the sky is the background colour overhead and the fog's at the horizon.
TEST_F(RendererTest, TheSkyTurnsIntoTheFogColourAtTheHorizon) {
    camera->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    camera->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    camera->BackgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    RenderSettings& look = runtime.Service<RenderSettings>();
    look.Fog = true;
    look.FogColor = {1.0f, 1.0f, 1.0f, 1.0f};
    renderer->Render(testWindow->DrawableSize());
    glFinish();
    const glm::ivec2 size = testWindow->DrawableSize();
    unsigned char top[3] = {};
    unsigned char horizon[3] = {};
    glReadPixels(size.x / 2, size.y - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, top);
    glReadPixels(size.x / 2, size.y / 2 + 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, horizon);
    EXPECT_LT(top[0], 10);
    EXPECT_GT(top[2], 245);
    EXPECT_GT(horizon[0], 235) << "no seam where the fogged ground meets the sky";
}
