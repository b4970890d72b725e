/*
 * Checks UI widgets through a real Runtime: where rectangles land on the screen, how a slider
 * limits its value, what a label writes to the trace and how group alphas combine. The fixture
 * supplies a scene with one canvas, and each test hangs its widgets below it where the hierarchy
 * matters. Layout and alpha are asked for directly after fields change; only the fade needs frames
 * to run.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiRect.h"

using namespace Engine;

namespace {

class UiWidgetTest : public ::testing::Test {
protected:
    // The order of these members matters: the scene comes from the runtime and the canvas object
    // from the scene.
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Game");
    SceneObject& canvas = scene.CreateObject("Canvas");

    void SetUp() override { canvas.AddComponent<Canvas>(); }

    UiRect& Rect(const std::string& name, SceneObject& parent) {
        return scene.CreateObject(name, &parent).AddComponent<UiRect>();
    }
};

void ExpectRect(const Engine::Rect& rect, glm::vec2 min, glm::vec2 max) {
    EXPECT_EQ(rect.Min, min);
    EXPECT_EQ(rect.Max, max);
}

}  // namespace

TEST_F(UiWidgetTest, ARectIsPlacedByAnchorPivotAndPositionInItsParent) {
    struct Case {
        glm::vec2 anchor, pivot, position;
        glm::vec2 min;
    };
    // The expected corner is anchor * parent size + position - pivot * size, on a 1080 x 1920
    // screen. Centred: 540 - 50 = 490 and 960 - 50 = 910. Top right: 1080 - 10 - 100 = 970 and
    // 1920 - 100 = 1820.
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {490.0f, 910.0f}},     // centred
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 30.0f}, {20.0f, 30.0f}},     // bottom-left corner
        {{1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, 0.0f}, {970.0f, 1820.0f}},  // top-right corner
        {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {490.0f, -100.0f}},    // hanging below the screen
    };
    UiRect& rect = Rect("Widget", canvas);
    rect.Size = {100.0f, 100.0f};
    for (const Case& c : cases) {
        rect.Anchor = c.anchor;
        rect.Pivot = c.pivot;
        rect.Position = c.position;
        ExpectRect(*ScreenRectOf(rect.Owner()), c.min, c.min + glm::vec2{100.0f});
    }

    // A child is placed in its parent's rectangle; an object without a UiRect in between is skipped.
    rect.Anchor = rect.Pivot = {0.0f, 0.0f};
    // The parent now spans (100, 200) to (200, 300). The child's anchor falls on (200, 250), and
    // its pivot takes off (40, 10), which gives the corner (160, 240).
    rect.Position = {100.0f, 200.0f};
    SceneObject& plain = scene.CreateObject("Plain", &rect.Owner());
    UiRect& child = Rect("Child", plain);
    child.Anchor = {1.0f, 0.5f};
    child.Pivot = {1.0f, 0.5f};
    child.Size = {40.0f, 20.0f};
    ExpectRect(*ScreenRectOf(child.Owner()), {160.0f, 240.0f}, {200.0f, 260.0f});

    EXPECT_FALSE(ScreenRectOf(plain)) << "no UiRect, no rectangle";
    // The mode is set on the canvas but decides for every widget below it.
    canvas.GetComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
    EXPECT_FALSE(ScreenRectOf(child.Owner())) << "world-space widgets are not on the screen";
}

TEST_F(UiWidgetTest, ASliderKeepsItsValueInRange) {
    auto& slider = scene.CreateObject("Power").AddComponent<Slider>();
    slider.MaxValue = 100.0f;
    // Six taps reach 96; the seventh would make 112 and is held at 100.
    for (int tap = 0; tap < 7; ++tap) slider.SetValue(slider.Value() + 16.0f);
    EXPECT_EQ(slider.Value(), 100.0f);
    slider.SetValue(-5.0f);
    EXPECT_EQ(slider.Value(), 0.0f);
    slider.SetValue(80.0f);
    // Only the limit changes here, with no SetValue after it, yet the value read back must already
    // fit.
    slider.MaxValue = 50.0f;
    EXPECT_EQ(slider.Value(), 50.0f) << "a narrowed range narrows the value";
    EXPECT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST_F(UiWidgetTest, SettingALabelsTextIsTraced) {
    // Has to come before the first SetText, or there would be no lines to read back.
    runtime.GetTrace().KeepInMemory(true);
    auto& label = scene.CreateObject("Level", &canvas).AddComponent<RichLabel>();
    label.SetText("Level 3");
    label.SetText("Level 3");
    EXPECT_EQ(label.Text(), "Level 3");
    std::vector<nlohmann::json> lines;
    for (const auto& text : runtime.GetTrace().Lines()) {
        // The trace may carry other kinds of events, so only label lines are counted.
        if (auto line = nlohmann::json::parse(text); line["kind"] == "label") lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u) << "every set counts, changed or not";
    EXPECT_EQ(lines[0]["object"], "Canvas/Level");
    EXPECT_EQ(lines[0]["text"], "Level 3");
}

TEST_F(UiWidgetTest, AFadeDrivesAGroupThatScalesTheWidgetsBelowIt) {
    SceneObject& panel = scene.CreateObject("Panel", &canvas);
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& outer = canvas.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    auto& image = scene.CreateObject("Background", &panel).AddComponent<Image>();
    image.Color.a = 0.8f;

    auto& fade = panel.AddComponent<TweenAnimation>();
    fade.Kind = TweenAnimationKind::Fade;
    fade.FromAlpha = 1.0f;
    fade.ToAlpha = 0.0f;
    fade.Duration = 0.1f;
    fade.Play();
    // Ten frames are more than the 0.1 s fade needs, so it has ended before the alpha is set by
    // hand below.
    runtime.RunFrames(10);
    EXPECT_EQ(group.Alpha(), 0.0f) << "the group is the first alpha on the panel";
    // The fade must leave the image's own alpha alone; the group scales it only when the effective
    // alpha is computed.
    EXPECT_EQ(image.Alpha(), 0.8f);

    group.SetAlpha(0.5f);
    // Panel 0.5 * canvas 0.5 * image 0.8 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.Owner()) * image.Alpha(), 0.2f);
    outer.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.Owner()), 0.5f)
        << "a disabled group counts for nothing";
}
