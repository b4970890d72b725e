/*
 * Checks the floating texts over a target by running a small real scene frame by frame and reading
 * the spawner's labels back. Each test builds a fresh Hud whose constructor runs one frame to fill
 * the pool, then requests texts and advances the runtime. A request takes effect only when a frame
 * runs, so every count of showing labels depends on the frames run before it. Timing is counted in
 * frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "ui/texts/UIHudSpawner.h"

using Engine::Runtime;
using GameAssets::Scripts::UIHudSpawner;

namespace {

// A camera looking along +Z, a spawner filling a screen-space canvas and a target in front.
struct Hud {
    Runtime runtime;
    UIHudSpawner* spawner = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::SceneObject* target = nullptr;

    explicit Hud(int poolAmount) {
        runtime.Service<Engine::TweenRunner>();
        // Must carry the same path as labelTemplate below, and be registered before the first
        // frame, when the pool is filled from it.
        runtime.Service<Engine::TemplateLibrary>().Add(
            "templates/ui/FloatingText",
            [](Engine::Scene& scene, Engine::SceneObject* parent) -> Engine::SceneObject& {
                Engine::SceneObject& text = scene.CreateObject("Text", parent);
                text.AddComponent<Engine::UiRect>();
                text.AddComponent<Engine::RichLabel>();
                return text;
            });
        runtime.CreateScene("Game", [&](Engine::Scene& scene) {
            Engine::SceneObject& view = scene.CreateObject("Main Camera");
            view.SetTag(std::string(Engine::Camera::MainCameraTag));
            camera = &view.AddComponent<Engine::Camera>();
            Engine::SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            Engine::SceneObject& texts = scene.CreateObject("Texts", &canvas);
            auto& rect = texts.AddComponent<Engine::UiRect>();
            // Zero anchor and pivot with the full reference size give the labels the same origin
            // and scale as Projected(), so the positions can be compared directly.
            rect.Anchor = rect.Pivot = glm::vec2(0.0f);
            rect.Size = Engine::ReferenceResolution;
            spawner = &texts.AddComponent<UIHudSpawner>();
            spawner->labelTemplate = {"templates/ui/FloatingText"};
            spawner->poolAmount = poolAmount;
            target = &scene.CreateObject("Enemy");
            target->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        });
        runtime.RunFrame();  // the spawner's first frame fills the pool
    }
    void Spawn(const std::string& message) {
        spawner->SpawnText(*target, {0.0f, 1.0f, 0.0f}, message, {1.0f, 0.0f, 0.0f, 1.0f});
    }
    int Showing() const {
        int count = 0;
        for (const auto& label : spawner->ScoreTexts()) count += label->Owner().ActiveSelf();
        return count;
    }
    // Uses the offset that Spawn passes and the target's present position, so the result follows
    // the target when a test moves it.
    glm::vec2 Projected() const {
        return glm::vec2(camera->WorldToScreenPoint(target->GetTransform().Position() + glm::vec3(0, 1, 0),
                                                    Engine::ReferenceResolution));
    }
};

TEST(FloatingTextTest, RisesOverItsMovingTargetAndFreesItsLabelAfterThreeQuartersOfASecond) {
    Hud hud(2);
    hud.Spawn("+10");
    EXPECT_EQ(hud.Showing(), 0);  // busy only from the animation's first update
    hud.runtime.RunFrame();
    ASSERT_EQ(hud.Showing(), 1);
    const Engine::RichLabel& label = *hud.spawner->ScoreTexts()[0];
    EXPECT_EQ(label.Text(), "+10");
    EXPECT_EQ(label.Color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // Moved while the label is already showing, so the x check below fails if the label keeps the
    // place where it was requested.
    hud.target->GetTransform().SetPosition({2.0f, 0.0f, 10.0f});
    hud.runtime.RunFrames(21);  // 0.375 s in, to within a frame: half way up
    const glm::vec2 at = label.GetComponent<Engine::UiRect>()->Position;
    EXPECT_NEAR(at.x, hud.Projected().x, 0.01f);
    // The tolerance is the rise of a single frame, since 22 frames are 0.367 s and not exactly
    // 0.375 s.
    EXPECT_NEAR(at.y - hud.Projected().y, 100.0f,
                UIHudSpawner::RiseHeight / (UIHudSpawner::RiseDuration * 60.0f));
    // 46 frames since the request are about 0.767 s, just past the 0.75 s the text lasts.
    hud.runtime.RunFrames(24);
    EXPECT_EQ(hud.Showing(), 0);
}

TEST(FloatingTextTest, SimultaneousRequestsGetALabelEachAndRequestsBeyondThePoolAreDropped) {
    Hud hud(2);
    hud.Spawn("first");
    hud.Spawn("second");  // the same moment, as a kill's "+10" and its level-up
    hud.Spawn("dropped");
    hud.runtime.RunFrame();
    EXPECT_EQ(hud.Showing(), 2);
    EXPECT_EQ(hud.spawner->ScoreTexts()[0]->Text(), "first");
    EXPECT_EQ(hud.spawner->ScoreTexts()[1]->Text(), "second");
    // Requested while both labels are busy; had it been queued instead of dropped, it would be
    // showing after the frames below.
    hud.Spawn("dropped too");
    hud.runtime.RunFrames(46);
    EXPECT_EQ(hud.Showing(), 0);
    hud.Spawn("again");
    hud.runtime.RunFrame();
    EXPECT_EQ(hud.Showing(), 1);
    EXPECT_EQ(hud.spawner->ScoreTexts()[0]->Text(), "again");
}

TEST(FloatingTextTest, AnEmptyPoolShowsNothing) {
    Hud none(0);
    none.Spawn("nothing");
    none.runtime.RunFrame();
    EXPECT_TRUE(none.spawner->ScoreTexts().empty());
}

}  // namespace
