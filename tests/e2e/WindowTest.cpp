// The executable in a window: on a virtual X display (xvfb-run, Mesa's software renderer) it draws
// the Game scene with the zone's sky and the panels, a tap starts the game, --screenshot writes the
// last frame; with no display at all it runs headless exactly as --headless does.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

const json& Component(const json& object, const std::string& type) {
    for (const json& component : object["components"]) {
        if (component["type"] == type) return component;
    }
    throw std::runtime_error("no " + type + " on " + object["name"].get<std::string>());
}

// The object at a '/'-separated path of names in a scene file.
const json& FindObject(const json& scene, const std::string& path) {
    const json* level = &scene.at("objects");
    const json* found = nullptr;
    std::istringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        if (!level) throw std::runtime_error("no object " + path);
        found = nullptr;
        for (const json& object : *level) {
            if (object.at("name") == name) found = &object;
        }
        if (!found) throw std::runtime_error("no object " + path);
        level = found->contains("children") ? &found->at("children") : nullptr;
    }
    return *found;
}

glm::vec3 Vec3(const json& value) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}
glm::vec4 Vec4(const json& value) { return {Vec3(value), value[3].get<float>()}; }

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    static std::optional<Picture> Load(const fs::path& file) {
        Picture picture;
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
        if (!data) return std::nullopt;
        picture.rgb.assign(
            data, data + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
        stbi_image_free(data);
        return picture;
    }
    // (0,0) is the top left, as in the file.
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A rectangle of pixels, top left inclusive, bottom right exclusive.
struct PixelRect {
    glm::ivec2 min;
    glm::ivec2 max;
    bool Contains(glm::ivec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    int Area() const { return (max.x - min.x) * (max.y - min.y); }
};

template <typename Predicate>
int Count(const Picture& picture, const PixelRect& rect, Predicate&& matches) {
    int count = 0;
    for (int y = rect.min.y; y < rect.max.y; ++y) {
        for (int x = rect.min.x; x < rect.max.x; ++x) count += matches(picture.At(x, y)) ? 1 : 0;
    }
    return count;
}

PixelRect Whole(const Picture& picture) { return {{0, 0}, {picture.width, picture.height}}; }

auto Near(const glm::vec3& colour, int tolerance = 3) {
    const glm::ivec3 expected = glm::ivec3(glm::round(glm::clamp(colour, 0.0f, 1.0f) * 255.0f));
    return [expected, tolerance](const glm::ivec3& pixel) {
        const glm::ivec3 d = glm::abs(pixel - expected);
        return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    };
}

// A colour seen through a translucent overlay of `tint`, whatever the overlay's opacity.
auto Through(const glm::vec3& colour, const glm::vec3& tint) {
    const glm::vec3 from = colour * 255.0f, to = tint * 255.0f;
    return [from, to](const glm::ivec3& pixel) {
        const glm::vec3 p(pixel);
        const float opacity = glm::dot(from - p, from - to) / glm::dot(from - to, from - to);
        if (opacity < 0.05f || opacity > 0.95f) return false;
        const glm::vec3 d = glm::abs(glm::mix(from, to, opacity) - p);
        return d.x <= 3.0f && d.y <= 3.0f && d.z <= 3.0f;
    };
}

// Where a screen-space widget of the Game scene lies in a picture, from its rectangle's anchor,
// pivot, position and size in screen units (its parent being a panel that fills the screen, or the safe
// rectangle for a widget that keeps to it), on a screen scaled by one factor from 1080x1920.
PixelRect WidgetRect(const json& game, const json& widget, const Picture& picture) {
    const json& rect = Component(widget, "Engine.UiRect")["fields"];
    const Engine::ScreenMapping mapping{glm::vec2(picture.width, picture.height)};
    const json& canvas = Component(FindObject(game, "Canvas"), "Engine.Canvas");
    const float margin = rect.value("SafeArea", false) ? canvas["fields"].value("SafeMargin", 0.0f) : 0.0f;
    const glm::vec2 screen = mapping.Size() - 2.0f * margin;
    const glm::vec2 anchor{rect["Anchor"][0].get<float>(), rect["Anchor"][1].get<float>()};
    const glm::vec2 position{rect["Position"][0].get<float>(), rect["Position"][1].get<float>()};
    const glm::vec2 size{rect["Size"][0].get<float>(), rect["Size"][1].get<float>()};
    const glm::vec2 pivot = rect.contains("Pivot")
                                ? glm::vec2(rect["Pivot"][0].get<float>(), rect["Pivot"][1].get<float>())
                                : glm::vec2(0.5f);
    const glm::vec2 centre = glm::vec2(margin) + anchor * screen + position + size * (0.5f - pivot);
    const glm::vec2 topLeft = mapping.ToPixels(centre + glm::vec2(-size.x, size.y) * 0.5f);
    const glm::vec2 bottomRight = mapping.ToPixels(centre + glm::vec2(size.x, -size.y) * 0.5f);
    return {glm::ivec2(glm::floor(topLeft)), glm::ivec2(glm::ceil(bottomRight))};
}

// The Game scene's camera as a level starts, before anything moves it: the projection headless
// runs use for touches, in a runtime of the caller's.
const Engine::Camera& StartCamera(Engine::Runtime& runtime, const json& game) {
    const json& cameraObject = FindObject(game, "Main Camera");
    Engine::SceneObject& eye = runtime.CreateScene("Projection").CreateObject("Eye");
    eye.GetTransform().SetPosition(Vec3(cameraObject["position"]));
    eye.GetTransform().SetEulerAngles(Vec3(cameraObject["rotation"]));
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.FieldOfView = Component(cameraObject, "Engine.Camera")["fields"]["FieldOfView"].get<float>();
    return camera;
}

class WindowTest : public ::testing::Test {
protected:
    E2E::Sandbox sandbox;
    fs::path shot = sandbox.Dir() / "shot.png";
    json game = E2E::ReadJson(GameTest::ContentRoot() / "scenes/Game.json");

    void SetUp() override {
        if (E2E::XvfbWrapper().empty())
            GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    }

    glm::vec3 ZoneSky(int zone) const {
        const json zoning = E2E::ReadJson(GameTest::ContentRoot() / "assets/zones/Zoning.json");
        return Vec3(zoning["fields"]["skyboxColors"][static_cast<size_t>(zone)]);
    }

    E2E::Run Windowed(std::vector<std::string> arguments) const {
        return sandbox.Overhead(std::move(arguments), true, E2E::XvfbWrapper());
    }
};

// Pixels that show a crate of the Prop colour (orange), lit or shaded, under a panel or not, as
// opposed to the green ground, the sand path and the sky.
bool CrateColoured(const glm::ivec3& pixel) { return pixel.r - pixel.g > 40 && pixel.g > pixel.b + 10; }

TEST_F(WindowTest, DrawsTheGameSceneWithTheZoneSkyUnderTheMainPanelAndLevelOnesCrates) {
    const E2E::Run run = Windowed({"--frames", "30", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("headless"), std::string::npos) << run.output;
    const auto picture = Picture::Load(shot);
    ASSERT_TRUE(picture) << "no readable PNG at " << shot;
    EXPECT_EQ(picture->width, 540) << "portrait 540x960 by default";
    EXPECT_EQ(picture->height, 960);

    // The main panel's translucent image covers the screen, so the sky shows through its tint; the
    // pure sky colour is nowhere.
    const json& mainPanel = FindObject(game, "Canvas/MainPanel");
    const glm::vec4 tint = Vec4(Component(mainPanel, "Engine.Image")["fields"]["Color"]);
    const glm::vec3 sky = ZoneSky(0);
    const int pixels = picture->width * picture->height;
    EXPECT_GT(Count(*picture, Whole(*picture), Through(sky, glm::vec3(tint))), pixels / 200)
        << "the zone's sky, under the panel";
    EXPECT_EQ(Count(*picture, Whole(*picture), Near(sky, 1)), 0) << "nothing is drawn over by the panel";

    const PixelRect title = WidgetRect(game, FindObject(game, "Canvas/MainPanel/Title"), *picture);
    const auto white = [](const glm::ivec3& p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    EXPECT_GT(Count(*picture, title, white), title.Area() / 20) << "the title's white letters";

    // Every crate of the level is drawn where the camera's own projection (the one headless runs
    // use for touches) puts it, unless the title or the upgrades cover that spot.
    const PixelRect upgrades = WidgetRect(game, FindObject(game, "Canvas/MainPanel/Upgrades"), *picture);
    Engine::Runtime runtime;
    const Engine::Camera& camera = StartCamera(runtime, game);
    const json level = E2E::ReadJson(GameTest::ContentRoot() / "scenes/Level1.json");
    // The character's own badge, drawn over the world, may hide a crate straight ahead.
    const json player{{"objects", E2E::ReadJson(GameTest::ContentRoot() /
                                                "templates/characters/Player.json")["object"]["children"]}};
    const json& badgeObject = FindObject(player, "LevelBadge");
    const glm::vec3 badgeAt =
        camera.WorldToScreenPoint(Vec3(badgeObject["position"]), {picture->width, picture->height});
    const json& badgeSize = Component(badgeObject, "Engine.UiRect")["fields"]["Size"];
    const glm::vec2 badgeHalf = glm::vec2(badgeSize[0].get<float>(), badgeSize[1].get<float>()) * 0.5f *
                                Engine::ScreenMapping{glm::vec2(picture->width, picture->height)}.Scale();
    const glm::vec2 badgeCentre{badgeAt.x, static_cast<float>(picture->height) - badgeAt.y};
    const PixelRect badge{glm::ivec2(glm::floor(badgeCentre - badgeHalf)),
                          glm::ivec2(glm::ceil(badgeCentre + badgeHalf))};
    int checked = 0;
    for (const json& object : FindObject(level, "Throwables")["children"]) {
        // Crates of level 1 are open from the start, so they show their own colour; far ones are
        // tinted by the fog.
        if (object.value("template", "") != "templates/throwables/Crate" || object.contains("overrides"))
            continue;
        if (object["position"][2].get<float>() > 20.0f) continue;
        const glm::vec3 screen =
            camera.WorldToScreenPoint(Vec3(object["position"]), {picture->width, picture->height});
        const glm::ivec2 pixel{static_cast<int>(screen.x), picture->height - 1 - static_cast<int>(screen.y)};
        if (title.Contains(pixel) || upgrades.Contains(pixel) || badge.Contains(pixel)) continue;
        ASSERT_TRUE(Whole(*picture).Contains(pixel)) << object["name"];
        EXPECT_TRUE(CrateColoured(picture->At(pixel.x, pixel.y)))
            << object["name"] << " at " << pixel.x << "," << pixel.y;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(WindowTest, ATapStartsTheGameAndTheInGamePanelIsDrawnInAWindowOfTheGivenSize) {
    const json tap{{"frame", 10}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 900}};
    const json release{{"frame", 11}, {"action", "finger_up"}, {"id", 0}};
    const fs::path input = sandbox.WriteInput("tap.jsonl", {tap, release});
    const E2E::Run run = Windowed(
        {"--window", "360x640", "--frames", "40", "--input", input.string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int start = run.IndexOf("raise", {{"event", "GameStart"}});
    ASSERT_GE(start, 0) << run.traceText;
    EXPECT_GE(run.IndexOf("panel", {{"panel", "InGame"}}, start), 0);
    ASSERT_EQ(run.trace.back()["kind"], "end");
    EXPECT_EQ(run.trace.back()["frame"], 40);

    const auto picture = Picture::Load(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 360);
    EXPECT_EQ(picture->height, 640);
    EXPECT_GT(Count(*picture, Whole(*picture), Near(ZoneSky(0))), picture->width * picture->height / 200)
        << "the main panel's tint is gone";
    const json& restart = FindObject(game, "Canvas/InGamePanel/RestartButton");
    const glm::vec3 buttonColour = Vec3(Component(restart, "Engine.Image")["fields"]["Color"]);
    const PixelRect button = WidgetRect(game, restart, *picture);
    EXPECT_GT(Count(*picture, button, Near(buttonColour, 6)), button.Area() / 3)
        << "the in-game restart button";
}

// The character's own badge is drawn over every other world label: a locked crate set where its
// badge falls on the character's, and drawn after it in scene order, stays under it.
TEST_F(WindowTest, TheCharactersBadgeIsDrawnOverTheOtherLabels) {
    Engine::Runtime runtime;
    const Engine::Camera& camera = StartCamera(runtime, game);
    const glm::vec2 window{540, 960};
    const json player{{"objects", E2E::ReadJson(GameTest::ContentRoot() /
                                                "templates/characters/Player.json")["object"]["children"]}};
    const json& badgeObject = FindObject(player, "LevelBadge");
    const glm::vec3 badgeAt = camera.WorldToScreenPoint(Vec3(badgeObject["position"]), window);
    // A crate's badge floats 1.2 above its centre, which stands 0.5 above the ground.
    float crateZ = 0.0f, nearest = 1e9f;
    for (float z = 1.0f; z < 8.0f; z += 0.02f) {
        const float gap = std::abs(camera.WorldToScreenPoint({0.0f, 1.7f, z}, window).y - badgeAt.y);
        if (gap < nearest) nearest = gap, crateZ = z;
    }
    ASSERT_LT(nearest, 1.0f);
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    json level = E2E::ReadJson(content / "scenes/Level1.json");
    for (json& object : level["objects"]) {
        if (object["name"] != "Throwables") continue;
        for (json& child : object["children"]) {
            if (child["name"] == "Crate3") child["position"] = {0.0f, 0.5f, crateZ};  // of level 2: locked
        }
    }
    std::ofstream(content / "scenes/Level1.json") << level.dump(2);

    const fs::path input = sandbox.WriteInput(
        "tap.jsonl", {{{"frame", 10}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 960}},
                      {{"frame", 11}, {"action", "finger_up"}, {"id", 0}}});
    const E2E::Run run = Windowed({"--content", content.string(), "--frames", "20", "--input", input.string(),
                                   "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto picture = Picture::Load(shot);
    ASSERT_TRUE(picture);
    const json& badgeSize = Component(badgeObject, "Engine.UiRect")["fields"]["Size"];
    const glm::vec2 half = glm::vec2(badgeSize[0].get<float>(), badgeSize[1].get<float>()) * 0.5f *
                           Engine::ScreenMapping{window}.Scale();
    const glm::vec2 centre{badgeAt.x, window.y - badgeAt.y};
    const PixelRect badge{glm::ivec2(glm::ceil(centre - half)), glm::ivec2(glm::floor(centre + half))};
    const auto blue = [](const glm::ivec3& p) { return p.b > 180 && p.r < 90 && p.b - p.g > 60; };
    EXPECT_GT(Count(*picture, badge, blue), badge.Area() / 3)
        << "the character's blue badge, not the crate's grey one";
}

TEST_F(WindowTest, AScreenshotThatCannotBeWrittenIsAnErrorNamingTheFile) {
    // A folder that is not there, and a device that takes the file but not its bytes.
    for (const fs::path& nowhere : {sandbox.Dir() / "missing-folder" / "shot.png", fs::path("/dev/full")}) {
        const E2E::Run run = Windowed({"--frames", "2", "--screenshot", nowhere.string()});
        EXPECT_EQ(run.exitCode, 5) << run.output;
        EXPECT_NE(run.output.find(nowhere.string()), std::string::npos) << run.output;
    }
}

// No xvfb needed: the display is taken away.
TEST(WindowFallback, WithoutADisplayItSaysSoOnceAndRunsAsHeadlessDoes) {
    const std::vector<json> taps{
        {{"frame", 20}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 900}},
        {{"frame", 21}, {"action", "finger_up"}, {"id", 0}}};
    E2E::Sandbox windowless;
    E2E::Sandbox headless;
    const E2E::Run fallback =
        windowless.Overhead({"--frames", "60", "--input", windowless.WriteInput("tap.jsonl", taps).string()},
                            true, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(fallback.exitCode, 0) << fallback.output;
    EXPECT_EQ(
        fallback.output,
        "overhead: no window (no display is set); running headless\n[overhead] [info] Setting up logs\n");

    const E2E::Run reference = headless.Overhead(
        {"--headless", "--frames", "60", "--input", headless.WriteInput("tap.jsonl", taps).string()});
    ASSERT_EQ(reference.exitCode, 0) << reference.output;
    EXPECT_EQ(fallback.traceText, reference.traceText);
    EXPECT_GE(reference.IndexOf("panel", {{"panel", "InGame"}}), 0) << "the tap started the game";
}

// The window's, GL's and sound's libraries come with a window: a headless run that plays (sounds
// and rumble asked for, silently) loads none of them. The dynamic loader lists every library it
// loads, linked or opened later.
TEST(WindowFallback, AHeadlessRunLoadsNoWindowGlOrSoundLibrary) {
    E2E::Sandbox sandbox;
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--autoplay", "--frames", "300"}, true, "env LD_DEBUG=files");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("file=libsqlite3"), std::string::npos) << "the loader listed what it loaded";
    for (const char* library : {"libSDL2", "libGL", "libOpenGL", "libEGL", "libglib", "libasound", "libX11"})
        EXPECT_EQ(run.output.find(std::string("file=") + library), std::string::npos) << library;
}

}  // namespace

namespace {

int Luminance(const glm::ivec3& p) { return (p.r * 30 + p.g * 59 + p.b * 11) / 100; }

// How far from `from` (a pixel inside the joystick's ring, on ground of one colour) the ring's
// light outline lies in the direction `step`: the first pixel clearly brighter than the ring's
// shaded inside. -1 when none within `limit` pixels.
int RingEdge(const Picture& picture, glm::ivec2 from, glm::ivec2 step, int limit) {
    const int inside = Luminance(picture.At(from.x + step.x * 4, from.y + step.y * 4));
    for (int d = 4; d < limit; ++d) {
        const glm::ivec2 p = from + step * d;
        if (!Whole(picture).Contains(p)) return -1;
        if (Luminance(picture.At(p.x, p.y)) > inside + 25) return d;
    }
    return -1;
}

}  // namespace

// The look at two window shapes, from the pixels of the window: the restart button keeps the
// square of its layout and the joystick's knob stays inside its ring, which stays round.
TEST_F(WindowTest, ButtonsKeepTheirShapeAndTheKnobStaysInItsRingInPortraitAndLandscape) {
    for (const glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        // A drag from the main panel: the first touch starts the level and holds the joystick.
        const Engine::ScreenMapping mapping{glm::vec2(window)};
        // On the path (the knob is found by its white over the sand) just above the main panel's
        // upgrade cards, out of reach of the white of the first crate's landing puff.
        const glm::vec2 start = mapping.Size() * glm::vec2(0.5f, 0.26f);
        std::vector<json> actions{
            {{"frame", 10}, {"action", "finger_down"}, {"id", 0}, {"x", start.x}, {"y", start.y}}};
        for (int i = 1; i <= 5; ++i) {
            const float units =
                10.0f * static_cast<float>(i) / mapping.Scale();  // 10 pixels each way per frame
            actions.push_back({{"frame", 10 + i},
                               {"action", "finger_move"},
                               {"id", 0},
                               {"x", start.x + units},
                               {"y", start.y + units}});
        }
        const fs::path input = sandbox.WriteInput("drag.jsonl", actions);
        const std::string size = std::to_string(window.x) + "x" + std::to_string(window.y);
        const E2E::Run run = Windowed(
            {"--window", size, "--frames", "40", "--input", input.string(), "--screenshot", shot.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto picture = Picture::Load(shot);
        ASSERT_TRUE(picture);

        // The button's face, found by its colour around where its layout puts it (the level's own
        // colours, a yellow person say, may match it elsewhere).
        const json& restart = FindObject(game, "Canvas/InGamePanel/RestartButton");
        const auto face = Near(Vec3(Component(restart, "Engine.Image")["fields"]["Color"]), 16);
        const PixelRect laidOut = WidgetRect(game, restart, *picture);
        const glm::ivec2 margin = glm::ivec2(laidOut.max - laidOut.min) / 2;
        const glm::ivec2 from = glm::max(laidOut.min - margin, glm::ivec2(0));
        const glm::ivec2 to = glm::min(laidOut.max + margin, glm::ivec2(picture->width, picture->height));
        glm::ivec2 low{picture->width, picture->height}, high{-1, -1};
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                if (!face(picture->At(x, y))) continue;
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
        }
        ASSERT_GE(high.x, 0) << "no restart button";
        const glm::vec2 layout{Component(restart, "Engine.UiRect")["fields"]["Size"][0].get<float>(),
                               Component(restart, "Engine.UiRect")["fields"]["Size"][1].get<float>()};
        const float aspect = static_cast<float>(high.x - low.x + 1) / static_cast<float>(high.y - low.y + 1);
        EXPECT_NEAR(aspect, layout.x / layout.y, 0.08f) << "the button's width over its height";

        // The ring around where the finger went down, the knob towards the drag (up and right).
        const glm::ivec2 origin = glm::ivec2(glm::round(mapping.ToPixels(start)));
        const int limit = std::min(picture->width, picture->height) / 2;
        const int left = RingEdge(*picture, origin, {-1, 0}, limit);
        const int down = RingEdge(*picture, origin, {0, 1}, limit);
        ASSERT_GT(left, 0) << "no ring left of " << origin.x << "," << origin.y;
        ASSERT_GT(down, 0) << "no ring below " << origin.x << "," << origin.y;
        EXPECT_NEAR(left, down, 2 + left / 25.0) << "the ring is round";
        glm::ivec2 knobLow{picture->width, picture->height}, knobHigh{-1, -1};
        // Within one and a half ring radii: far enough to see a knob that left its ring, near
        // enough to miss the white of the world around it.
        const int reach = left * 3 / 2;
        for (int y = std::max(0, origin.y - reach); y < std::min(picture->height, origin.y + reach); ++y) {
            for (int x = std::max(0, origin.x - reach); x < std::min(picture->width, origin.x + reach); ++x) {
                if (glm::length(glm::vec2(x - origin.x, y - origin.y)) > static_cast<float>(reach)) continue;
                const glm::ivec3 p = picture->At(x, y);
                if (p.r < 232 || p.g < 232 || p.b < 228) continue;  // the knob, not the ring's outline
                knobLow = glm::min(knobLow, glm::ivec2(x, y));
                knobHigh = glm::max(knobHigh, glm::ivec2(x, y));
            }
        }
        ASSERT_GE(knobHigh.x, 0) << "no knob";
        const glm::vec2 knobCentre = glm::vec2(knobLow + knobHigh) * 0.5f;
        const float knobRadius = static_cast<float>(knobHigh.x - knobLow.x + 1) * 0.5f;
        const glm::vec2 offset = knobCentre - glm::vec2(origin);
        EXPECT_LE(glm::length(offset) + knobRadius, static_cast<float>(left) + 2.0f)
            << "the knob inside its ring";
        EXPECT_NEAR(offset.x, -offset.y, 2.0f + 0.05f * glm::length(offset))
            << "a 45-degree drag puts the knob at 45 degrees";
    }
}

// The hint panel of the first level, drawn as play starts on a fresh install and not after a
// restart of the game.
TEST_F(WindowTest, AFreshInstallDrawsTheTutorialHintOnceThePlayerTaps) {
    const auto input = sandbox.WriteInput(
        "tap.jsonl", {{{"frame", 30}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 960}},
                      {{"frame", 31}, {"action", "finger_up"}, {"id", 0}}});
    const Picture window{540, 960, {}};  // the default window, which the screenshots have
    // The first hint: "DRAG TO MOVE" over a hand, low on the screen.
    const PixelRect hint = WidgetRect(game, FindObject(game, "Canvas/TutorialMove/Content/Drag"), window);
    const json& title =
        Component(FindObject(game, "Canvas/TutorialMove/Content/Drag/Text"), "Engine.RichLabel");
    const auto titleYellow = Near(glm::vec3(Vec4(title["fields"]["Color"])), 6);
    // The level's own yellows (a passer-by, the cones) may fall in the hint's place, so the second
    // picture is held against the first rather than against nothing.
    int freshYellow = 0;
    for (const bool fresh : {true, false}) {
        const E2E::Run run =
            Windowed({"--frames", "60", "--input", input.string(), "--screenshot", shot.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto picture = Picture::Load(shot);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, 540);
        const int yellow = Count(*picture, hint, titleYellow);
        if (fresh) {
            EXPECT_GT(yellow, hint.Area() / 100) << "the hint's title";
            freshYellow = yellow;
        } else {
            EXPECT_LT(yellow, freshYellow / 10) << "no hint after a restart";
        }
    }
}

// The runner after a while of swaying: a long back row, so a wave is always on its way along it.
TEST_F(WindowTest, TheRunnerIsDrawnWithItsBackRowMidWave) {
    std::vector<json> sway{{{"frame", 20}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 900}}};
    int x = 540;
    for (int frame = 21; frame < 700; ++frame) {
        x += (frame / 150) % 2 == 0 ? 3 : -3;
        sway.push_back({{"frame", frame}, {"action", "finger_move"}, {"id", 0}, {"x", x}, {"y", 900}});
    }
    const auto input = sandbox.WriteInput("sway.jsonl", sway);
    const E2E::Run run = Windowed(
        {"--scene", "Runner", "--frames", "700", "--input", input.string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto collects = run.Find("runner_collect", {{"row", "back"}});
    ASSERT_FALSE(collects.empty());
    const json runner = E2E::ReadJson(GameTest::ContentRoot() / "scenes/Runner.json");
    const double waveFrequency = Component(FindObject(runner, "Runner"),
                                           "GameAssets.Scripts.StackController")["fields"]["waveFrequency"];
    const int count = collects.back()["count"];
    EXPECT_GT((count - 1) * waveFrequency, 0.5)
        << "each wave lasts longer than the half second between collects";

    const auto picture = Picture::Load(shot);
    ASSERT_TRUE(picture);
    const auto domino = [](const glm::ivec3& p) { return p.r > 150 && p.r - p.g > 60 && p.g - p.b > 25; };
    EXPECT_GT(Count(*picture, Whole(*picture), domino), 1500) << "the row of dominoes";
}
