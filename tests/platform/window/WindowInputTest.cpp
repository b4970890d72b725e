// SDL events turned into the input service's fingers, keys and joystick values. The events are
// built by hand; no display is needed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRect.h"
#include "platform/window/SdlInput.h"
#include "platform/window/SdlWindow.h"

using namespace Engine;

namespace {

// Half the 1080 x 1920 reference in both directions, so one window pixel is two units: pixel (135,
// 240) is 270 units from the left and 1920 - 480 = 1440 from the bottom.
constexpr glm::ivec2 Window{540, 960};

// Coordinates are window pixels with y counting down. The which value tells a real mouse, 0 here,
// from the mouse SDL makes up from touches, SDL_TOUCH_MOUSEID. SDL_Event is a union, so these
// builders fill the member that belongs to the event type.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Motion has its own member in the union; writing the button fields here would put the coordinates
// in the wrong place.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL reports touches as fractions of the window, 0 to 1 with y down, not as pixels. The default
// is the window's centre, for tests in which the place does not matter.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x = 0.5f, float y = 0.5f) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A repeat other than 0 marks the key-down events that the system sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// The value covers the full signed 16-bit range, -32768 to 32767, and a stick's y axis is positive
// downwards.
SDL_Event Axis(SDL_JoystickID controller, Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = controller;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

// For a removal SDL puts the controller's instance id in which, the same id that its axis events
// carry, so the two can be matched.
SDL_Event Unplugged(SDL_JoystickID controller) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERDEVICEREMOVED;
    event.cdevice.which = controller;
    return event;
}

// Joins the SDL bridge to a real input service. Members are built in order: the input service
// comes from the runtime, and the bridge keeps working on that service.
class WindowInputTest : public ::testing::Test {
protected:
    Runtime runtime;
    Input& input = runtime.Service<Input>();
    SdlInput bridge{input};

    // Hands the events over and runs the input step of a frame.
    void Frame(const std::vector<SDL_Event>& events) {
        // All events go in before the frame runs, so a test sees their joint effect and events in
        // one call share a frame.
        for (const SDL_Event& event : events) bridge.Handle(event, Window);
        runtime.RunFrame();
    }
    // Keeps the order in which the service lists its fingers instead of sorting; the touch test
    // depends on seeing that order.
    std::vector<int> FingerIds() const {
        std::vector<int> ids;
        for (const Finger& finger : input.Fingers()) ids.push_back(finger.Id);
        return ids;
    }
};

TEST(WindowInputMapping, WindowPointsMapWithOneScaleForBothAxesAndYUp) {
    struct Case {
        glm::vec2 point;
        glm::ivec2 window;
        glm::vec2 units;
    } cases[] = {
        {{0, 0}, {540, 960}, {0, 1920}},      // top left of the window
        {{540, 960}, {540, 960}, {1080, 0}},  // bottom right
        {{135, 240}, {540, 960}, {270, 1440}},
        {{500, 500}, {1000, 1000}, {960, 960}},  // a square window is 1920 units wide: the height fits
        {{250, 250}, {1000, 500}, {960, 960}},   // 0.26 pixels per unit on both axes
        {{400, 0}, {800, 1920}, {540, 2592}},    // a tall window is matched by its width
    };
    for (const Case& c : cases) {
        // The window size alone sets the scale. For 800 x 1920 it is the smaller of 800 / 1080 =
        // 0.741 and 1920 / 1920 = 1, so the screen is 1920 / 0.741 = 2592 units high, and x = 400
        // lands on 540.
        const glm::vec2 units = SdlInput::ToScreenUnits(c.point, c.window);
        EXPECT_FLOAT_EQ(units.x, c.units.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(units.y, c.units.y) << c.point.x << "," << c.point.y;
    }
}

TEST(WindowInputMapping, KeysTakeTheInputServicesNamesAndOthersAreDropped) {
    // Several keys may share one name, as both Enter keys do, and the Android back key counts as
    // Escape. An empty name stands for a key the game does not hear of.
    const std::pair<SDL_Keycode, std::string> cases[] = {
        {SDLK_SPACE, "Space"},
        {SDLK_RETURN, "Enter"},
        {SDLK_KP_ENTER, "Enter"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_AC_BACK, "Escape"},
        {SDLK_LEFT, "ArrowLeft"},
        {SDLK_RIGHT, "ArrowRight"},
        {SDLK_UP, "ArrowUp"},
        {SDLK_DOWN, "ArrowDown"},
        {SDLK_a, "A"},
        {SDLK_w, "W"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},
        {SDLK_LSHIFT, ""},
        {SDLK_TAB, ""},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(SdlInput::KeyName(key), name) << SDL_GetKeyName(key);
}

TEST(WindowInputMapping, SticksHaveARoundDeadZoneAndUpIsPositive) {
    struct Case {
        Sint16 x, y;
        glm::vec2 value;
    } cases[] = {
        {0, 0, {0, 0}},           {4000, -4000, {0, 0}},  // a diagonal inside the round dead zone
        {32767, 0, {1, 0}},       {-32768, 0, {-1, 0}},   // the extra negative step is clamped
        {0, -32767, {0, 1}},                              // pushed away from the player is up
        {0, 16384, {0, -0.375f}},                         // halfway: rescaled from the dead zone's edge
    };
    // The halfway case fits a dead zone of 0.2: 16384 of 32767 is 0.5, and (0.5 - 0.2) / (1 - 0.2)
    // = 0.375, negative because down is negative. The diagonal of 4000 has a length of about 0.17
    // and so reads as zero.
    for (const Case& c : cases) {
        const glm::vec2 value = SdlInput::StickValue(c.x, c.y);
        EXPECT_NEAR(value.x, c.value.x, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(value.y, c.value.y, 1e-3f) << c.x << "," << c.y;
    }
    // Unlimited, both axes at full would give a length of 1.41, and diagonal movement would be
    // faster than straight movement.
    EXPECT_NEAR(glm::length(SdlInput::StickValue(32767, 32767)), 1.0f, 1e-4f)
        << "a diagonal is no longer than 1";
}

TEST_F(WindowInputTest, TheLeftMouseButtonIsFingerZeroAndOnlyMovesItWhileHeld) {
    // Both events have to be dropped: there is no held button for the move to drag, and the right
    // button does not start a finger.
    Frame({MouseMotion(10, 10), MouseButton(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(input.Fingers().empty()) << "a bare move or another button is no finger";

    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 135, 240)});
    ASSERT_EQ(FingerIds(), std::vector<int>{0});
    EXPECT_TRUE(input.Fingers()[0].Down);
    EXPECT_EQ(input.Fingers()[0].ScreenPosition, glm::vec2(270, 1440));

    // Pixel (270, 480) is (540, 960) in units. The delta is measured from the last position, (270,
    // 1440), hence -480 for a move down the window.
    Frame({MouseMotion(270, 480)});
    ASSERT_EQ(FingerIds(), std::vector<int>{0});
    EXPECT_EQ(input.Fingers()[0].ScreenPosition, glm::vec2(540, 960));
    EXPECT_EQ(input.Fingers()[0].ScreenDelta, glm::vec2(270, -480));

    // A lifted finger stays listed for the frame of its release, with Up set, so that widgets can
    // react to it; the following frame drops it.
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 270, 480)});
    ASSERT_EQ(FingerIds(), std::vector<int>{0});
    EXPECT_TRUE(input.Fingers()[0].Up);
    Frame({MouseMotion(300, 300)});
    EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(WindowInputTest, TouchesTakeTheLowestFreeIdsAndTheMiceSdlMakesUpFromThemAreIgnored) {
    // Both events describe the same spot: 0.25 * 540 = 135 and 0.75 * 960 = 720. Counting the
    // second as well would turn one touch into two fingers.
    Frame({Touch(SDL_FINGERDOWN, 77, 0.25f, 0.75f),
           MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(FingerIds(), std::vector<int>{0}) << "one touch, seen once";
    EXPECT_EQ(input.Fingers()[0].ScreenPosition, glm::vec2(270, 480));

    Frame({Touch(SDL_FINGERDOWN, 12)});
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1}));

    // SDL's finger ids, 77 and 12, are mapped to small ids of the service. Lifting 77 must not
    // renumber the remaining touch, which is still finger 1 after its move to the top left corner.
    Frame({Touch(SDL_FINGERUP, 77), Touch(SDL_FINGERMOTION, 12, 0.0f, 0.0f)});
    EXPECT_EQ(input.FindFinger(1)->ScreenPosition, glm::vec2(0, 1920));
    // Comes a frame later, once the lifted finger has left the list. The new touch gets id 0 but
    // is listed last, so the list follows arrival and not id.
    Frame({Touch(SDL_FINGERDOWN, 5)});
    EXPECT_EQ(FingerIds(), (std::vector<int>{1, 0})) << "the lifted touch's id is free again";

    // A held mouse button keeps finger 0 for itself.
    Frame({Touch(SDL_FINGERUP, 5), Touch(SDL_FINGERUP, 12)});
    // The mouse now owns id 0, so the touch that follows has to take 1 even though no other touch
    // is down.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    Frame({Touch(SDL_FINGERDOWN, 9), Touch(SDL_FINGERMOTION, 404), Touch(SDL_FINGERUP, 405)});
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1})) << "moves and ups of unknown touches do nothing";
}

TEST_F(WindowInputTest, KeysArePressedOnceDespiteRepeats) {
    Frame({Key(SDL_KEYDOWN, SDLK_w), Key(SDL_KEYDOWN, SDLK_LSHIFT)});
    EXPECT_TRUE(input.GetKeyDown("W"));
    // The repeat comes in a later frame, when the first press is no longer new: the key must read
    // as held without reading as pressed again.
    Frame({Key(SDL_KEYDOWN, SDLK_w, 1)});
    EXPECT_TRUE(input.GetKey("W"));
    EXPECT_FALSE(input.GetKeyDown("W")) << "an auto-repeat is not a new press";
    Frame({Key(SDL_KEYUP, SDLK_w)});
    EXPECT_TRUE(input.GetKeyUp("W"));
    EXPECT_FALSE(input.GetKey("W"));
}

TEST_F(WindowInputTest, TheLastMovedStickDrivesTheJoystickUntilItsControllerIsUnplugged) {
    // Both axes come from one pad in one frame; had the right stick counted, the opposite value
    // would have replaced the 1.
    Frame({Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767), Axis(3, SDL_CONTROLLER_AXIS_RIGHTX, -32767)});
    EXPECT_EQ(input.ScriptedJoystick(), glm::vec2(1, 0)) << "only the left stick counts";

    Frame({Axis(8, SDL_CONTROLLER_AXIS_LEFTY, 900)});
    EXPECT_EQ(input.ScriptedJoystick(), glm::vec2(1, 0)) << "another pad resting in its dead zone";
    // Leaving its dead zone, pad 8 takes over completely. The x of 1 still held on pad 3 is not
    // mixed in, so the result is (0, 1) and not a diagonal.
    Frame({Axis(8, SDL_CONTROLLER_AXIS_LEFTY, -32767)});
    EXPECT_EQ(input.ScriptedJoystick(), glm::vec2(0, 1));

    Frame({Unplugged(3)});
    EXPECT_EQ(input.ScriptedJoystick(), glm::vec2(0, 1)) << "the other pad did not hold the stick";
    // Unplugging the pad in charge must release the stick, as no further axis event will arrive to
    // bring it back to the centre.
    Frame({Unplugged(8)});
    EXPECT_EQ(input.ScriptedJoystick(), glm::vec2(0, 0));
}

TEST(WindowSize, ParsesWidthByHeight) {
    EXPECT_EQ(ParseWindowSize("540x960"), glm::ivec2(540, 960));
    EXPECT_EQ(ParseWindowSize("1x2"), glm::ivec2(1, 2));
    // The whole text has to match: two positive numbers joined by one x, without spaces, signs or
    // anything after them. A refused text gives an empty result, not a default size.
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "540x-1", "540 x960", "540x960x2", "axb"}) {
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
    }
}

}  // namespace

// A mouse drag in a landscape window, through the window's mapping, the widgets' finger router and
// a joystick that covers the lower screen as the game's does: equal pixels right and up read as
// equal values, whatever the window's shape.
TEST(WindowJoystick, ADiagonalDragInALandscapeWindowSteersAtFortyFiveDegrees) {
    constexpr glm::ivec2 landscape{1280, 720};
    Runtime runtime;
    Input& input = runtime.Service<Input>();
    // Must equal the window size given to the bridge: the bridge maps the mouse with one and the
    // canvas is laid out with the other.
    runtime.Service<Screen>().SetPixelSize(glm::vec2(landscape));
    SdlInput bridge{input};
    Scene& scene = runtime.CreateScene("Game");
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& area = scene.CreateObject("Joystick", &canvas);
    auto& rect = area.AddComponent<UiRect>();
    rect.Anchor = rect.Pivot = {0.5f, 0.0f};
    rect.Stretch = UiStretch::Horizontal;
    rect.Size = {0.0f, 1500.0f};
    const Joystick& joystick = area.AddComponent<Joystick>();

    struct Case {
        glm::ivec2 drag;  // pixels, +Y down
    } cases[] = {{{40, -40}}, {{-25, 25}}, {{90, -90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + "," + std::to_string(c.drag.y));
        // At 0.375 pixels per unit this is (720 - 500) / 0.375 = 587 units above the bottom, well
        // inside the 1500 units that the joystick covers.
        const glm::ivec2 start{640, 500};
        bridge.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, start.x, start.y), landscape);
        runtime.RunFrame();
        ASSERT_TRUE(joystick.IsHeld());
        bridge.Handle(MouseMotion(start.x + c.drag.x, start.y + c.drag.y), landscape);
        runtime.RunFrame();
        const float h = joystick.Horizontal();
        const float v = joystick.Vertical();
        // Rules out a stick that barely moved; near zero, the relative tolerance and the sign
        // checks below would say little.
        EXPECT_GT(std::abs(h), 0.05f);
        EXPECT_NEAR(std::abs(h), std::abs(v), 0.02f * std::abs(h)) << "h " << h << ", v " << v;
        EXPECT_EQ(h > 0.0f, c.drag.x > 0) << "right is +h";
        EXPECT_EQ(v > 0.0f, c.drag.y < 0) << "up is +v";
        // Ends the hold, so the next case begins with a fresh press at the start point.
        bridge.Handle(MouseButton(SDL_MOUSEBUTTONUP, start.x + c.drag.x, start.y + c.drag.y), landscape);
        runtime.RunFrame();
    }
}
