/*
 * Checks how widgets are laid out in screen units, animated, traced and faded. A screen mapping
 * turns pixels into units with one scale, the canvas offers that area to its widgets, and a UiRect
 * finds its place in its parent's rectangle from anchor, pivot, position and size. The fixture
 * holds a runtime with one scene and one canvas object; a test hangs widgets below that canvas,
 * changes their fields and reads the result back at once or, for animations, after running frames.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/screen/Screen.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Oscillator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiRect.h"

using namespace Engine;

namespace {

// gtest builds a new fixture for each test, so a changed canvas, screen size or trace setting does
// not leak into the next one.
class UiWidgetTest : public ::testing::Test {
protected:
    // Must stay the first member: the scene and the canvas object below are references taken from
    // it, and members are initialised in declaration order.
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Game");
    SceneObject& canvas = scene.CreateObject("Canvas");

    void SetUp() override { canvas.AddComponent<Canvas>(); }

    // The parent decides which rectangle the widget is measured against. The scene keeps the new
    // object, so the reference is good for the rest of the test; Owner() leads back to the object.
    UiRect& Rect(const std::string& name, SceneObject& parent) {
        return scene.CreateObject(name, &parent).AddComponent<UiRect>();
    }
};

// Compares exactly, which works because the callers' numbers are whole units. The stretch test
// needs a tolerance instead, since its screen width is a repeating fraction.
void ExpectRect(const Engine::Rect& rect, glm::vec2 min, glm::vec2 max) {
    EXPECT_EQ(rect.Min, min);
    EXPECT_EQ(rect.Max, max);
}

}  // namespace

TEST(ScreenMappingTest, OneScaleForBothAxesChosenByTheMatchMode) {
    struct Case {
        glm::vec2 pixels;
        ScreenMatch match;
        float scale;      // pixels per unit
        glm::vec2 units;  // the screen's size in units
    };
    // For 1280 x 720 pixels the two candidate scales are 1280 / 1080 = 1.185 and 720 / 1920 =
    // 0.375. Smaller takes 0.375, so the screen is 1280 / 0.375 = 3413.33 units wide and 1920
    // high. Width takes 1.185, which leaves 720 / 1.185 = 607.5 units of height.
    const Case cases[] = {
        {{540, 960}, ScreenMatch::Smaller, 0.5f, {1080, 1920}},          // the reference shape
        {{1280, 720}, ScreenMatch::Smaller, 0.375f, {3413.333f, 1920}},  // landscape: the height fits
        {{1080, 2400}, ScreenMatch::Smaller, 1.0f, {1080, 2400}},        // a taller phone: the width fits
        {{1280, 720}, ScreenMatch::Width, 1280.0f / 1080.0f, {1080, 607.5f}},
        {{540, 960}, ScreenMatch::Height, 0.5f, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.x) + "x" + std::to_string(c.pixels.y) + " " +
                     std::string(ToString(c.match)));
        const ScreenMapping mapping{c.pixels, c.match};
        EXPECT_FLOAT_EQ(mapping.Scale(), c.scale);
        EXPECT_NEAR(mapping.Size().x, c.units.x, 0.01f);
        EXPECT_NEAR(mapping.Size().y, c.units.y, 0.01f);
        // Pixels count down from the top, units up from the bottom; the two are inverse.
        EXPECT_EQ(mapping.ToUnits({0.0f, c.pixels.y}), glm::vec2(0.0f));
        // The two coordinates differ, so swapped axes or a flip done in one direction only would
        // show up here.
        const glm::vec2 back = mapping.ToPixels(mapping.ToUnits({12.0f, 34.0f}));
        EXPECT_NEAR(back.x, 12.0f, 1e-3f);
        EXPECT_NEAR(back.y, 34.0f, 1e-3f);
    }
    // A finger (default mapping) lands on the same pixel of a canvas that matches another side.
    Runtime runtime;
    Screen& screen = runtime.Service<Screen>();
    screen.SetPixelSize({1280.0f, 720.0f});
    const glm::vec2 finger{1000.0f, 500.0f};
    // At the default scale of 0.375 the finger is 375 pixels from the left and 187.5 from the
    // bottom. Matched by width, at 1.185, the same spot is about (316.4, 158.2) units; both must
    // lead back to one pixel.
    const glm::vec2 onCanvas = screen.ToMatch(finger, ScreenMatch::Width);
    const glm::vec2 pixel = screen.Mapping().ToPixels(finger);
    EXPECT_NEAR(glm::distance(screen.Mapping(ScreenMatch::Width).ToPixels(onCanvas), pixel), 0.0f, 1e-3f);
    screen.SetPixelSize({0.0f, 0.0f});  // a minimised window keeps the last size
    EXPECT_EQ(screen.PixelSize(), glm::vec2(1280.0f, 720.0f));
}

TEST_F(UiWidgetTest, StretchedAxesFollowTheParentAndSafeAreaWidgetsKeepOffTheEdges) {
    runtime.Service<Screen>().SetPixelSize({1280.0f, 720.0f});  // a 3413 x 1920 unit screen
    canvas.GetComponent<Canvas>()->SafeMargin = 40.0f;
    const float width = 1280.0f / 0.375f;
    struct Case {
        UiStretch stretch;
        bool safe;
        glm::vec2 anchor, pivot, position, size;
        glm::vec2 min, max;
    };
    // On a stretched axis Size is added to the parent's extent instead of being the extent: a
    // height of -100 in 1920 units gives 1820, centred from 50 to 1870. A safe widget is placed in
    // the area inset by the margin of 40, so the 160-unit corner widget ends at 1920 - 40 = 1880
    // and begins at 1720.
    const std::vector<Case> cases = {
        {UiStretch::Both,
         false,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {width, 1920}},  // a backdrop
        {UiStretch::Horizontal, false, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {0, 1500}, {0, 0}, {width, 1500}},
        {UiStretch::Vertical, false, {0.0f, 0.5f}, {0.0f, 0.5f}, {10, 0}, {200, -100}, {10, 50}, {210, 1870}},
        {UiStretch::None,
         true,
         {1.0f, 1.0f},
         {1.0f, 1.0f},
         {0, 0},
         {160, 160},
         {width - 200, 1720},
         {width - 40, 1880}},
        {UiStretch::Both, true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 40}, {width - 40, 1880}},
    };
    // One widget serves all cases, so the loop has to assign each of the six fields; one left out
    // would carry over from the case before.
    UiRect& rect = Rect("Widget", canvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.stretch)) + (c.safe ? " safe" : ""));
        rect.Stretch = c.stretch;
        rect.SafeArea = c.safe;
        rect.Anchor = c.anchor;
        rect.Pivot = c.pivot;
        rect.Position = c.position;
        rect.Size = c.size;
        // The type is qualified because inside the test body the fixture's Rect method hides the
        // plain name.
        const Engine::Rect placed = *ScreenRectOf(rect.Owner());
        EXPECT_NEAR(placed.Min.x, c.min.x, 0.01f);
        EXPECT_NEAR(placed.Min.y, c.min.y, 0.01f);
        EXPECT_NEAR(placed.Max.x, c.max.x, 0.01f);
        EXPECT_NEAR(placed.Max.y, c.max.y, 0.01f);
    }
}

TEST_F(UiWidgetTest, AnOscillatorSwingsAroundItsRestAndPutsItBackWhenDisabled) {
    UiRect& rect = Rect("Hand", canvas);
    rect.Position = {100.0f, 0.0f};
    auto& swing = rect.Owner().AddComponent<Oscillator>();
    swing.Period = 1.0f;
    swing.ScaleAmplitude = 0.1f;
    swing.Travel = {200.0f, 0.0f};
    // The starting values lie outside the expected swing of 0.9 to 1.1, so the first frame
    // replaces them.
    float smallest = 2.0f, largest = 0.0f, farthest = 0.0f;
    // The run has to cover a whole period, or one of the extremes checked below would be missed.
    for (int frame = 0; frame < 70; ++frame) {
        runtime.RunFrame();
        const float scale = rect.Owner().GetTransform().LocalScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        farthest = std::max(farthest, rect.Position.x);
        // Scale swings to both sides of its rest, but travel goes one way: from 100 out to 100 +
        // 200 = 300 and back, not below the rest position.
        EXPECT_GE(rect.Position.x, 100.0f);
    }
    EXPECT_NEAR(smallest, 0.9f, 0.01f);
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_NEAR(farthest, 300.0f, 1.0f);
    // Disabling in mid-swing must restore the exact rest values, hence the comparisons without
    // tolerance.
    swing.SetEnabled(false);
    EXPECT_EQ(rect.Owner().GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(rect.Position, glm::vec2(100.0f, 0.0f));
}

TEST_F(UiWidgetTest, ARectIsPlacedByAnchorPivotAndPositionInItsParent) {
    struct Case {
        glm::vec2 anchor, pivot, position;
        glm::vec2 min;
    };
    // The widget's pivot point is put on the parent's anchor point plus Position. On the 1080 x
    // 1920 screen the top-right case gives 1080 - 10 - 100 = 970 and 1920 - 100 = 1820 as the
    // lower corner.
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
    rect.Position = {100.0f, 200.0f};
    SceneObject& plain = scene.CreateObject("Plain", &rect.Owner());
    UiRect& child = Rect("Child", plain);
    child.Anchor = {1.0f, 0.5f};
    child.Pivot = {1.0f, 0.5f};
    child.Size = {40.0f, 20.0f};
    // The parent covers (100, 200) to (200, 300). The child's anchor is the middle of its right
    // edge, (200, 250); with the pivot at the same relative point, the 40 x 20 child reaches 40 to
    // the left and 10 up and down.
    ExpectRect(*ScreenRectOf(child.Owner()), {160.0f, 240.0f}, {200.0f, 260.0f});

    EXPECT_FALSE(ScreenRectOf(plain)) << "no UiRect, no rectangle";
    canvas.GetComponent<Canvas>()->RenderMode = CanvasRenderMode::WorldSpace;
    EXPECT_FALSE(ScreenRectOf(child.Owner())) << "world-space widgets are not on the screen";
}

TEST_F(UiWidgetTest, ASliderKeepsItsValueInRange) {
    auto& slider = scene.CreateObject("Power").AddComponent<Slider>();
    slider.MaxValue = 100.0f;
    // Seven taps of 16 add up to 112, so the last one has to be cut back to the maximum of 100.
    for (int tap = 0; tap < 7; ++tap) slider.SetValue(slider.Value() + 16.0f);
    EXPECT_EQ(slider.Value(), 100.0f);
    slider.SetValue(-5.0f);
    EXPECT_EQ(slider.Value(), 0.0f);
    slider.SetValue(80.0f);
    // Only the limit changes here; no SetValue follows, yet the next read must already respect it.
    slider.MaxValue = 50.0f;
    EXPECT_EQ(slider.Value(), 50.0f) << "a narrowed range narrows the value";
    EXPECT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST_F(UiWidgetTest, SettingALabelsTextIsTraced) {
    // Switched on before the texts are set, so that their lines can be read back below.
    runtime.Trace().KeepInMemory(true);
    auto& label = scene.CreateObject("Level", &canvas).AddComponent<RichLabel>();
    label.SetText("Level 3");
    label.SetText("Level 3");
    EXPECT_EQ(label.Text(), "Level 3");
    std::vector<nlohmann::json> lines;
    for (const auto& text : runtime.Trace().Lines()) {
        // The line is a mutable copy on purpose of the lookup: indexing a non-const object with a
        // missing key yields null, so lines without a kind are passed over.
        if (auto line = nlohmann::json::parse(text); line["kind"] == "label") lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u) << "every set counts, changed or not";
    EXPECT_EQ(lines[0]["object"], "Canvas/Level");
    EXPECT_EQ(lines[0]["text"], "Level 3");
}

TEST_F(UiWidgetTest, AFadeDrivesAGroupThatScalesTheWidgetsBelowIt) {
    SceneObject& panel = scene.CreateObject("Panel", &canvas);
    auto& group = panel.AddComponent<CanvasGroup>();
    // This group sits on the canvas, above the panel, so the image has two groups over it.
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
    // Enough frames to finish the 0.1 fade; the check then finds exactly the end value.
    runtime.RunFrames(10);
    EXPECT_EQ(group.Alpha(), 0.0f) << "the group is the first alpha on the panel";
    // The fade must leave the image's own alpha alone; groups are multiplied in separately.
    EXPECT_EQ(image.Alpha(), 0.8f);

    // Lifted from the faded 0, which would hide the outer group's share. The product is now 0.5 *
    // 0.5 * 0.8 = 0.2.
    group.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.Owner()) * image.Alpha(), 0.2f);
    outer.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(image.Owner()), 0.5f)
        << "a disabled group counts for nothing";
}
