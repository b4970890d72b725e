// Draws widgets into a real GL 3.3 window and reads the pixels back; without a display or Xvfb
// the tests are skipped. Set OVERHEAD_UI_SCREENSHOTS to a folder to also get PNGs of the game's
// panels there.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/LoadContext.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestWindow.h"

// Mesa, X and SDL's video layer keep allocations for the life of the process; only their
// libraries are excused here, never ours.
// The name is LeakSanitizer's hook, reserved for it.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    // LeakSanitizer drops a leak when a pattern matches a function, source file or library name in
    // its allocation stack, so a broad pattern added here would also hide leaks of the engine's
    // own.
    return "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2-2.0.so\n";
}

using namespace Engine;
using TestSupport::TestWindow;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Compares channel by channel, each with the full tolerance: at 12, (255, 0, 0) and (243, 12, 0)
// still match. The bounds are inclusive.
bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
// Rounds to the nearest byte, so 0.5 becomes 127.5 and then 128. Alpha is dropped: for a
// see-through colour the expected blend has to be worked out by the test itself.
Rgb ToRgb(const glm::vec4& c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}
std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr glm::vec4 Background{0.1f, 0.1f, 0.1f, 1.0f};

// The window and its GL context are shared by the whole suite, while each test gets its own
// renderer, runtime, scene and canvas. A test builds widgets, calls Draw to render and copy the
// frame into pixels, then asks At or CountNear about that copy; they see nothing changed since the
// last Draw.
class UiRendererTest : public ::testing::Test {
protected:
    // A window that cannot be opened is not a failure here: testWindow stays null and the reason
    // is kept for SetUp, which skips each test with it.
    static void SetUpTestSuite() {
        std::string why;
        testWindow = TestWindow::Open("UI test", {540, 960}, why);
        if (!testWindow) {
            skipReason = why;
            return;
        }
        window = testWindow->Handle();
        context = testWindow->Context();
        size = testWindow->DrawableSize();
    }
    static void TearDownTestSuite() {
        // The raw window and context handles came from testWindow, so they are cleared with it
        // rather than left dangling.
        testWindow.reset();
        window = nullptr;
        context = nullptr;
    }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so no renderer is made and the test body does not run.
        // TearDown still does, and resetting the empty pointer there has no effect.
        if (!testWindow) GTEST_SKIP() << skipReason;
        renderer = std::make_unique<UiRenderer>(window, context);
        canvas.AddComponent<Canvas>();
    }

    // Members are destroyed in reverse order of declaration, so without this reset the renderer
    // would outlive the runtime and the scene, which are declared after it.
    void TearDown() override { renderer.reset(); }

    // Clears to the background, draws the scene and reads the whole frame back. It advances no
    // time and handles no input: a test that needs either calls runtime.RunFrame first.
    void Draw(const glm::vec4& background = Background) {
        glViewport(0, 0, size.x, size.y);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Draw(size);
        glFinish();
        pixels.assign(static_cast<size_t>(size.x * size.y * 3), 0);
        // By default GL pads each row it writes to a multiple of 4 bytes. A width of 541 would
        // take 1624 bytes a row instead of 1623, which would skew the index in At and run past the
        // end of pixels.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }

    // The pixel at a point in screen units (glReadPixels rows run bottom-up, like screen units).
    Rgb At(glm::vec2 units) const {
        // Scales screen units to drawable pixels, truncating. With a 1080 by 1920 reference and a
        // 540 by 960 drawable, (540, 960) becomes pixel (270, 480), whose bytes start at (480 *
        // 540 + 270) * 3 = 778410. The point must lie below ReferenceResolution on both axes, as
        // the index is not checked.
        const glm::ivec2 p = glm::ivec2(units / ReferenceResolution * glm::vec2(size));
        const size_t i = static_cast<size_t>((p.y * size.x + p.x) * 3);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // How many pixels inside `rect` (screen units) are near `color`.
    int CountNear(const Engine::Rect& rect, Rgb color, int tolerance = 40) const {
        // Counts samples taken every 2 units, not pixels as such. Where the drawable is half the
        // reference size, each sample is one pixel; on another size the spacing differs, so the
        // tests compare against loose minimums or zero.
        int count = 0;
        for (float y = rect.Min.y; y < rect.Max.y; y += 2.0f) {
            for (float x = rect.Min.x; x < rect.Max.x; x += 2.0f) count += Near(At({x, y}), color, tolerance);
        }
        return count;
    }

    void SavePng(const std::string& name) const {
        const char* folder = std::getenv("OVERHEAD_UI_SCREENSHOTS");
        if (!folder) return;
        std::filesystem::create_directories(folder);
        // The rows in pixels run from the bottom up, while a PNG starts at the top. This is a
        // global switch in stb_image_write and stays on for later writes.
        stbi_flip_vertically_on_write(1);
        stbi_write_png((std::filesystem::path(folder) / (name + ".png")).c_str(), size.x, size.y, 3,
                       pixels.data(), size.x * 3);
    }

    // With the anchor at zero, Position counts from the parent's lower left corner, so nested
    // widgets are given in their parent's coordinates. The object belongs to the scene; callers
    // get a reference to add components to.
    SceneObject& Widget(const std::string& name, SceneObject& parent, glm::vec2 centre, glm::vec2 extent) {
        SceneObject& object = scene.CreateObject(name, &parent);
        UiRect& rect = object.AddComponent<UiRect>();
        rect.Anchor = {0.0f, 0.0f};
        rect.Position = centre;
        rect.Size = extent;
        return object;
    }
    // A null parent stands for the canvas, which cannot itself be the default argument because it
    // is a non-static member.
    Image& ImageAt(const std::string& name, glm::vec2 centre, glm::vec2 extent, glm::vec4 color,
                   SceneObject* parent = nullptr) {
        Image& image = Widget(name, parent ? *parent : canvas, centre, extent).AddComponent<Image>();
        image.Color = color;
        return image;
    }

    static inline std::unique_ptr<TestWindow> testWindow;
    static inline std::string skipReason;
    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
    static inline glm::ivec2 size{0};
    std::unique_ptr<UiRenderer> renderer;
    std::vector<unsigned char> pixels;

    // The order of these three matters: members are initialised as declared, so the runtime must
    // exist before it makes the scene, and the scene before it makes the canvas.
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Game");
    SceneObject& canvas = scene.CreateObject("Canvas");
};

}  // namespace

TEST_F(UiRendererTest, ImagesAreDrawnWhereTheirRectanglesAreInHierarchyOrderAndFadeWithTheirGroups) {
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 blue{0.1f, 0.2f, 0.9f, 1.0f};
    // Red spans x from 150 to 450 and Blue from 300 to 600, so x = 200 below samples Red alone and
    // x = 400 samples their overlap.
    ImageAt("Red", {300.0f, 1400.0f}, {300.0f, 300.0f}, red);
    ImageAt("Blue", {450.0f, 1400.0f}, {300.0f, 300.0f}, blue);  // overlaps Red's right half
    SceneObject& faded = Widget("Faded", canvas, {540.0f, 600.0f}, {400.0f, 400.0f});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    ImageAt("Half", {200.0f, 200.0f}, {200.0f, 200.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, &faded);
    SceneObject& hidden = Widget("Hidden", canvas, {900.0f, 300.0f}, {200.0f, 200.0f});
    hidden.AddComponent<CanvasGroup>().SetAlpha(0.0f);
    // Hidden starts at (800, 200), which puts this image's centre at (900, 300), the point sampled
    // below. It would show there in red if the group's alpha were ignored.
    ImageAt("Gone", {100.0f, 100.0f}, {200.0f, 200.0f}, red, &hidden);
    ImageAt("Inactive", {900.0f, 1800.0f}, {100.0f, 100.0f}, red).Owner().SetActive(false);

    Draw();
    EXPECT_TRUE(Near(At({200.0f, 1400.0f}), ToRgb(red))) << At({200.0f, 1400.0f});
    EXPECT_TRUE(Near(At({400.0f, 1400.0f}), ToRgb(blue)))
        << "the later sibling is on top: " << At({400.0f, 1400.0f});
    EXPECT_TRUE(Near(At({540.0f, 1100.0f}), ToRgb(Background))) << "nothing between the widgets";
    // Half: its rectangle sits at (200, 200) inside Faded's, which starts at (340, 400).
    EXPECT_TRUE(Near(At({540.0f, 600.0f}), {140, 140, 140}, 8))
        << "white over dark at half alpha: " << At({540.0f, 600.0f});
    EXPECT_TRUE(Near(At({900.0f, 300.0f}), ToRgb(Background))) << "a group at alpha 0 hides its widgets";
    EXPECT_TRUE(Near(At({900.0f, 1800.0f}), ToRgb(Background))) << "inactive objects are not drawn";

    // A scaled object shrinks about its pivot (here its centre), as a punch-scale animates it.
    canvas.FindChild("Red")->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // At half scale about x = 300, Red shrinks from 150..450 to 225..375. So x = 200 is now
    // outside it, and x = 240 is still inside and clear of Blue, which starts at 300.
    Draw();
    EXPECT_TRUE(Near(At({200.0f, 1400.0f}), ToRgb(Background))) << At({200.0f, 1400.0f});
    EXPECT_TRUE(Near(At({240.0f, 1400.0f}), ToRgb(red))) << At({240.0f, 1400.0f});

    // A disabled canvas draws nothing.
    canvas.GetComponent<Canvas>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At({200.0f, 1400.0f}), ToRgb(Background)));
}

TEST_F(UiRendererTest, LabelsDrawTheirTextInTheirColourAndRichTextInTheTagsColours) {
    SceneObject& plain = Widget("Plain", canvas, {540.0f, 1500.0f}, {900.0f, 200.0f});
    Label& label = plain.AddComponent<Label>();
    label.Color = {1.0f, 0.85f, 0.1f, 1.0f};
    label.FontSize = 120.0f;
    label.SetText("<color=#00FF00>GO</color>");  // a plain label shows markup as written

    SceneObject& rich = Widget("Rich", canvas, {540.0f, 900.0f}, {900.0f, 200.0f});
    RichLabel& richLabel = rich.AddComponent<RichLabel>();
    richLabel.FontSize = 120.0f;
    richLabel.Color = {1.0f, 0.85f, 0.1f, 1.0f};
    richLabel.SetText("<color=#00FF00>GO</color>");

    Draw();
    SavePng("labels");
    // These are the two widgets' own rectangles: 540 ± 450 across, and 1500 ± 100 or 900 ± 100 up.
    const Engine::Rect plainRect{{90.0f, 1400.0f}, {990.0f, 1600.0f}};
    const Engine::Rect richRect{{90.0f, 800.0f}, {990.0f, 1000.0f}};
    EXPECT_GT(CountNear(plainRect, ToRgb(label.Color)), 200);
    // The label's yellow has full red, far from this green even at the default tolerance of 40, so
    // one green sample would mean the markup had been parsed.
    EXPECT_EQ(CountNear(plainRect, {0, 255, 0}), 0);
    EXPECT_GT(CountNear(richRect, {0, 255, 0}), 100) << "the tag's colour";
    EXPECT_EQ(CountNear(richRect, ToRgb(richLabel.Color), 20), 0)
        << "no text outside the tag, so no label colour";

    // Bigger type covers more pixels; text too wide for its rectangle is shrunk into it.
    const int small = CountNear(richRect, {0, 255, 0});
    richLabel.FontSize = 180.0f;
    Draw();
    // Type 1.5 times as large covers about 1.5 * 1.5 = 2.25 times the area. Asking for more than
    // 1.5 leaves room for edges and rims, which do not grow in the same way.
    EXPECT_GT(CountNear(richRect, {0, 255, 0}), small * 3 / 2);
    richLabel.SetText("<color=#00FF00>A VERY LONG LINE OF TEXT</color>");
    rich.GetComponent<UiRect>()->Size = {400.0f, 200.0f};
    Draw();
    EXPECT_GT(CountNear({{340.0f, 800.0f}, {740.0f, 1000.0f}}, {0, 255, 0}), 50);
    // The narrowed rectangle runs from 540 - 200 = 340 to 740. The strip ends at 320, so the 20
    // units next to the rectangle are not judged.
    EXPECT_EQ(CountNear({{0.0f, 800.0f}, {320.0f, 1000.0f}}, {0, 255, 0}), 0)
        << "nothing spills out to the left";
}

// Light text is drawn over a dark rim; fading it fades the text and the rim together as two
// layers one over the other would fade, so the rim shows through the faded text.
TEST_F(UiRendererTest, LightTextKeepsItsDarkRimAndFadesAsItsLayersWould) {
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    // The group covers the whole reference area from (0, 0), so the text inside it has the same
    // coordinates as on the canvas, and its alpha can be changed without touching the label.
    SceneObject& group = Widget("Group", canvas, {540.0f, 960.0f}, {1080.0f, 1920.0f});
    SceneObject& text = Widget("Text", group, {540.0f, 960.0f}, {1000.0f, 500.0f});
    Label& label = text.AddComponent<Label>();
    label.Color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.FontSize = 400.0f;
    label.SetText("HIM");
    const Engine::Rect area{{40.0f, 710.0f}, {1040.0f, 1210.0f}};

    Draw(grey);
    EXPECT_GT(CountNear(area, {255, 255, 255}, 6), 300) << "the text";
    EXPECT_GT(CountNear(area, {31, 31, 31}, 12), 30) << "its rim, the text's colour darkened";

    // At half opacity the inside of a stroke is half the text over half the rim over the ground:
    // 0.5 * 255 + 0.5 * (0.5 * 31 + 0.5 * 128) = 167, where one layer of both would give 191.
    group.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // The group's alpha is added only after the opaque picture has been checked, so both draws
    // show the same text over the same grey.
    Draw(grey);
    EXPECT_GT(CountNear(area, {167, 167, 167}, 5), 300);
    // The tolerance of 5 keeps the two outcomes apart: 162 to 172 for separate layers, 186 to 196
    // for a single one.
    EXPECT_EQ(CountNear(area, {191, 191, 191}, 5), 0);
}

TEST_F(UiRendererTest, ASliderFillsItsTrackUpToItsValueAndButtonsShowPressedAndDisabledLooks) {
    SceneObject& bar = Widget("Bar", canvas, {540.0f, 1500.0f}, {800.0f, 80.0f});
    Slider& slider = bar.AddComponent<Slider>();
    slider.MaxValue = 100.0f;
    slider.SetValue(50.0f);
    const glm::vec4 fill{0.2f, 0.8f, 0.3f, 1.0f};
    // The Image on the slider's own object gives the filled part its colour, which is what the
    // sample at x = 300 looks for.
    bar.AddComponent<Image>().Color = fill;

    const glm::vec4 yellow{1.0f, 0.78f, 0.2f, 1.0f};
    Image& face = ImageAt("Play", {540.0f, 800.0f}, {600.0f, 200.0f}, yellow);
    face.Owner().AddComponent<Button>();

    Draw();
    SavePng("slider-button");
    // The bar spans x from 140 to 940 and half its range ends at 540, so x = 300 is filled and x =
    // 800 is not. Sampling at y = 1480, under the middle line at 1500, keeps to the lower part of
    // the track.
    EXPECT_TRUE(Near(At({300.0f, 1480.0f}), ToRgb(fill), 20)) << "filled part: " << At({300.0f, 1480.0f});
    const Rgb empty = At({800.0f, 1480.0f});
    // The fill's green is 0.8 * 255 = 204, so staying below 120 rules it out without fixing the
    // track's exact shade.
    EXPECT_LT(empty.g, 120) << "the track past the value is dark: " << empty;
    // Below the knob, the fill ends at the middle.
    EXPECT_TRUE(Near(At({490.0f, 1480.0f}), ToRgb(fill), 20) ||
                Near(At({490.0f, 1480.0f}), {255, 255, 255}, 20));

    const glm::vec2 lowerFace{540.0f, 750.0f};  // below the highlight of the upper half
    const Rgb idle = At(lowerFace);
    EXPECT_TRUE(Near(idle, ToRgb(yellow), 16)) << idle;

    // A finger held on the button sinks and darkens it; lifting it restores the look.
    Input::Current().InjectFingerDown(0, {540.0f, 800.0f});
    // A frame has to run between the injected touch and the draw, so that the button can take note
    // of the finger; Draw alone would show the idle look.
    runtime.RunFrame();
    Draw();
    const Rgb pressed = At(lowerFace);
    // The idle yellow adds up to about 255 + 199 + 51 = 505, and the pressed face must lose more
    // than 20 of that.
    EXPECT_LT(pressed.r + pressed.g + pressed.b, idle.r + idle.g + idle.b - 20) << pressed;
    Input::Current().InjectFingerUp(0);
    runtime.RunFrame();
    runtime.RunFrame();
    Draw();
    EXPECT_TRUE(Near(At(lowerFace), idle, 2));

    // A button that cannot be clicked is greyed.
    face.Owner().GetComponent<Button>()->Interactable = false;
    Draw();
    const Rgb grey = At(lowerFace);
    // Idle yellow has red 255 and blue 51, a gap of 204. Greying must bring the gap below half,
    // about 102, whatever the brightness.
    EXPECT_LT(std::abs(grey.r - grey.b), std::abs(idle.r - idle.b) / 2) << "colour drained: " << grey;
}

TEST_F(UiRendererTest, AWorldSpaceCanvasIsDrawnWhereItsObjectProjectsThroughTheMainCamera) {
    SceneObject& cameraObject = scene.CreateObject("Camera");
    // The camera is reached as the main one, both by the canvas and by Camera::Main below, and
    // this tag is what marks it.
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.AddComponent<Camera>();
    SceneObject& world = scene.CreateObject("Badge");
    world.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    Canvas& worldCanvas = world.AddComponent<Canvas>();
    worldCanvas.RenderMode = CanvasRenderMode::WorldSpace;
    world.AddComponent<UiRect>().Size = {200.0f, 100.0f};
    const glm::vec4 green{0.1f, 0.9f, 0.2f, 1.0f};
    // Centred at (100, 50) with the canvas's own size of 200 by 100, the tag fills the canvas
    // exactly, so the canvas's middle shows green.
    Image& tag = ImageAt("Tag", {100.0f, 50.0f}, {200.0f, 100.0f}, green, &world);

    Draw();
    EXPECT_TRUE(Near(At({540.0f, 960.0f}), ToRgb(green))) << "straight ahead: the screen's centre";

    world.GetTransform().SetPosition({3.0f, 0.0f, 10.0f});
    Draw();
    EXPECT_TRUE(Near(At({540.0f, 960.0f}), ToRgb(Background)));
    const glm::vec3 projected = Camera::Main()->WorldToScreenPoint({3.0f, 0.0f, 10.0f}, glm::vec2(size));
    // The projection is in pixels of the size passed in, while At takes screen units, hence the
    // rescaling: pixel 405 of 540 becomes unit 810 of 1080.
    const glm::vec2 units = glm::vec2(projected) / glm::vec2(size) * ReferenceResolution;
    EXPECT_TRUE(Near(At(units), ToRgb(green))) << "to the right, where the object is";

    world.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    Draw();
    // Dividing by a negative depth still gives a point on the screen, here the very centre, so the
    // canvas is gone only if the renderer checks for depth. The whole screen is searched, not just
    // the centre.
    EXPECT_EQ(CountNear({{0.0f, 0.0f}, ReferenceResolution}, ToRgb(green), 20), 0) << "behind the camera";
    (void)tag;
}

// The four panels of the game scene, built from its content file with the engine's widget types
// and tween types (the game's own components are left out: they only switch the panels).
TEST_F(UiRendererTest, TheGamePanelsShowTheirTitlesAndButtons) {
    const std::filesystem::path game = GameTest::ContentRoot() / "scenes/Game.json";
    std::ifstream file(game);
    ASSERT_TRUE(file) << game;
    const nlohmann::json sceneJson = nlohmann::json::parse(file);
    const nlohmann::json* canvasJson = nullptr;
    for (const nlohmann::json& object : sceneJson["objects"]) {
        // Keeps a pointer into sceneJson, as the list of built objects does below, so sceneJson
        // must outlive both and must not change.
        if (object["name"] == "Canvas") canvasJson = &object;
    }
    ASSERT_NE(canvasJson, nullptr);

    TypeRegistry registry;
    RegisterUiWidgetTypes(registry);
    RegisterTweenTypes(registry);
    LoadContext load(registry, runtime.Assets(), "scenes/Game.json");
    // Objects first, so that references between them resolve.
    std::vector<std::pair<const nlohmann::json*, SceneObject*>> built{{canvasJson, &canvas}};
    // Goes by index because the loop appends to built, which may move its storage and would
    // invalidate iterators. Each object's children are queued behind it, so a parent is made
    // before its children.
    for (size_t i = 0; i < built.size(); ++i) {
        const nlohmann::json& parent = *built[i].first;
        if (!parent.contains("children")) continue;
        for (const nlohmann::json& child : parent["children"]) {
            SceneObject& made = scene.CreateObject(child["name"], built[i].second);
            made.SetActive(child.value("active", true));
            built.emplace_back(&child, &made);
        }
    }
    load.SetObjectResolver([&](std::string_view path) -> SceneObject* {
        // Paths in the content start at the canvas while FindChild starts below it, so
        // "Canvas/MainPanel/Title" is looked up as "MainPanel/Title". The prefix is cut by length,
        // not compared.
        return path == "Canvas" ? &canvas : canvas.FindChild(path.substr(std::string_view("Canvas/").size()));
    });
    for (const auto& [json, object] : built) {
        for (const nlohmann::json& component : json->value("components", nlohmann::json::array())) {
            const TypeInfo* type = registry.Find(component["type"].get<std::string>());
            // Types missing from the registry are passed over, which is how the game's own
            // components drop out. The canvas component is skipped because SetUp has already added
            // one.
            if (!type || type->kind != TypeKind::Component || component["type"] == "Engine.Canvas") continue;
            Component& added = type->addComponent(*object);
            // Works on a copy, since sceneJson is const; erasing a key that is not there does
            // nothing.
            nlohmann::json fields = component.value("fields", nlohmann::json::object());
            fields.erase("OnClick");  // wired to the game's operations
            fields.erase("OnComplete");
            ReadFields(type->cast(added), *type, fields, load);
        }
    }
    ASSERT_FALSE(load.HasProblems()) << load.Problems().front().message;
    // Panels are switched off whatever the content says, so that each pass below draws one alone
    // and another panel's white or yellow cannot count for it.
    for (SceneObject* panel : canvas.Children()) panel->SetActive(false);

    struct PanelCase {
        std::string panel;
        std::string titlePath;  // a white title
        std::string buttonPath;
    };
    const std::vector<PanelCase> panels = {
        {"MainPanel", "MainPanel/Title", ""},
        {"InGamePanel", "InGamePanel/LevelText", "InGamePanel/RestartButton"},
        {"SuccessPanel", "SuccessPanel/Title", "SuccessPanel/ContinueButton"},
        {"FailPanel", "FailPanel/Title", "FailPanel/RestartButton"},
    };
    // Filled in by hand, as the game components that would set it are not loaded, and the title
    // check needs white text here.
    canvas.FindChild("InGamePanel/LevelText")->GetComponent<RichLabel>()->SetText("Level 1");
    canvas.FindChild("MainPanel/Hint")->GetComponent<CanvasGroup>()->SetAlpha(1.0f);  // mid-fade in play
    for (const PanelCase& c : panels) {
        SCOPED_TRACE(c.panel);
        SceneObject* panel = canvas.FindChild(c.panel);
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        // As it stands once its entrance has played and the tweens of its widgets (a button that
        // comes in later) have run.
        for (TweenAnimation* entrance : panel->GetComponents<TweenAnimation>()) {
            if (entrance->PlayOnEnable) entrance->Complete();
        }
        // The lambda recurses by taking itself as an argument. The return type must be spelled
        // out, because it could not be deduced while the body calls itself.
        const auto completeWidgets = [](const auto& self, const SceneObject& parent) -> void {
            for (SceneObject* widget : parent.Children()) {
                // Completes the tweens of widgets at every depth, whether or not they play on
                // enable. The panel's own are not visited here, so the PlayOnEnable test above
                // still decides for them.
                for (TweenAnimation* reveal : widget->GetComponents<TweenAnimation>()) reveal->Complete();
                self(self, *widget);
            }
        };
        completeWidgets(completeWidgets, *panel);
        Draw({0.53f, 0.81f, 0.98f, 1.0f});  // the game camera's sky
        SavePng(c.panel);
        const UiRect* title = canvas.FindChild(c.titlePath)->GetComponent<UiRect>();
        // The sky's red is about 135, so the background cannot pass for white at a tolerance of
        // 30.
        EXPECT_GT(CountNear(title->ScreenRect(), {255, 255, 255}, 30), 100)
            << "the title is written in white";
        if (!c.buttonPath.empty()) {
            const UiRect* button = canvas.FindChild(c.buttonPath)->GetComponent<UiRect>();
            const Engine::Rect rect = button->ScreenRect();
            // This is the yellow (1.0, 0.78, 0.2) in bytes. The low minimum allows for the label
            // and the shading that cover part of the face.
            EXPECT_GT(CountNear(rect, {255, 199, 51}, 24), 20) << "the yellow button face";
        }
        panel->SetActive(false);
    }
}

TEST_F(UiRendererTest, AHeldJoystickShowsItsKnobWhereTheFingerDragsIt) {
    scene.CreateObject("Stick").AddComponent<Joystick>();  // no UiRect: the whole screen is its area
    Input& input = Input::Current();
    input.InjectFingerDown(0, {540.0f, 500.0f});
    runtime.RunFrame();
    input.InjectFingerMove(0, {640.0f, 500.0f});
    // The press and the move each get a frame of their own, so the joystick sees the finger land
    // at x = 540 before it is dragged 100 units to the right.
    runtime.RunFrame();
    Draw();
    const Rgb knob = At({640.0f, 500.0f});
    EXPECT_GT(knob.r, 180) << "the knob under the finger: " << knob;
    // x = 440 lies as far left of the first touch as the knob is now right of it, so it shows the
    // base without the knob.
    EXPECT_LT(At({440.0f, 500.0f}).r, knob.r - 100) << "the base is faint";

    input.InjectFingerUp(0);
    runtime.RunFrame();
    Draw();
    EXPECT_TRUE(Near(At({640.0f, 500.0f}), ToRgb(Background))) << "let go: nothing drawn";
}
