/*
 * Injects fingers, keys, scripted clicks and joystick values, runs a frame, and checks what Input,
 * buttons and a joystick make of them. Injected events wait until the next RunFrame, which
 * delivers them in order, so several injected together belong to one frame. The fixture builds a
 * runtime, a scene and a canvas for each test, and handlers and buttons write to a shared log that
 * is compared afterwards. Errors raised during delivery are read back from the runtime's trace.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WidgetInput.h"

using namespace Engine;

namespace {

// Logs the fingers it hears under its name.
class Recorder : public Component {
public:
    OVERHEAD_TYPE("Tests.Recorder")
    std::vector<std::string>* log = nullptr;
    // Writes entries such as "A1" for finger 1 heard by object A. The log pointer must be set
    // before the first delivery, as it is used unchecked.
    void OnFinger(const Finger& finger) { log->push_back(Owner().Name() + std::to_string(finger.Id)); }
    // Builds a new handler on each call; one bound to the same object and method also serves to
    // remove an earlier one.
    FingerHandler Handler() { return FingerHandler::Bind<&Recorder::OnFinger>(this); }
};

// A scene with one screen-space canvas; widgets are placed by their rectangle's bottom-left
// corner.
class InputTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // declared first: it outlives the runtime
    Runtime runtime;
    // Members are initialized in the order they are declared, and this order matters: Current()
    // needs the runtime, and MakeCanvas uses the scene.
    Input& input = Input::Current();
    Scene& scene = runtime.CreateScene("Game");
    SceneObject& canvas = MakeCanvas();

    void SetUp() override { runtime.Trace().KeepInMemory(true); }

    SceneObject& MakeCanvas() {
        SceneObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>();
        return object;
    }
    SceneObject& Widget(const std::string& name, glm::vec2 min, glm::vec2 size,
                        SceneObject* parent = nullptr) {
        SceneObject& object = scene.CreateObject(name, parent ? parent : &canvas);
        auto& rect = object.AddComponent<UiRect>();
        // A zero anchor and pivot make Position the offset between the bottom-left corners of
        // parent and widget.
        rect.Anchor = rect.Pivot = glm::vec2{0.0f};
        rect.Position = min;
        rect.Size = size;
        return object;
    }
    Button& AddButton(const std::string& name, glm::vec2 min, glm::vec2 size, SceneObject* parent = nullptr) {
        auto& button = Widget(name, min, size, parent).AddComponent<Button>();
        // The name is captured by copy because the listener outlives this call's parameter.
        button.OnClick.AddListener(Action::FromFunction([this, name] { log.push_back("click " + name); }));
        return button;
    }
    // Both events are queued at once, so the next frame sees the finger go down and up.
    void Tap(int id, glm::vec2 at) {
        input.InjectFingerDown(id, at);
        input.InjectFingerUp(id);
    }
    std::vector<nlohmann::json> TraceOf(const std::string& kind) {
        std::vector<nlohmann::json> lines;
        for (const std::string& text : runtime.Trace().Lines()) {
            auto line = nlohmann::json::parse(text);
            if (line["kind"] == kind) lines.push_back(line);
        }
        return lines;
    }
};

}  // namespace

TEST_F(InputTest, AFingerIsListedFromItsDownToTheFrameAfterItsUp) {
    input.InjectFingerDown(3, {100.0f, 200.0f});
    input.InjectFingerMove(9, {1.0f, 1.0f});  // never went down: ignored
    input.InjectFingerUp(9);
    runtime.RunFrame();
    ASSERT_EQ(input.Fingers().size(), 1u);
    const Finger* finger = input.FindFinger(3);
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->Down);
    EXPECT_FALSE(finger->StartedOverGui);
    const auto traced = TraceOf("finger_down");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["finger"], 3);
    EXPECT_EQ(traced[0]["x"], 100.0);
    EXPECT_EQ(traced[0]["y"], 200.0);

    input.InjectFingerMove(3, {110.0f, 200.0f});
    input.InjectFingerMove(3, {130.0f, 190.0f});
    runtime.RunFrame();
    // Looked up again, since the finger list may have changed during the frame.
    finger = input.FindFinger(3);
    EXPECT_FALSE(finger->Down);
    // The two moves give (10, 0) and (20, -10), together (30, -10).
    EXPECT_EQ(finger->ScreenDelta, glm::vec2(30.0f, -10.0f)) << "moves of one frame add up";
    EXPECT_EQ(finger->ScreenPosition, glm::vec2(130.0f, 190.0f));
    EXPECT_EQ(finger->StartScreenPosition, glm::vec2(100.0f, 200.0f));

    input.InjectFingerUp(3);
    runtime.RunFrame();
    ASSERT_NE(input.FindFinger(3), nullptr) << "listed in the frame it came up";
    EXPECT_TRUE(input.FindFinger(3)->Up);
    // The delta belongs to one frame: with no new move it is back at zero, not left at the last
    // value.
    EXPECT_EQ(input.FindFinger(3)->ScreenDelta, glm::vec2(0.0f));
    runtime.RunFrame();
    EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(InputTest, KeysArePressedHeldAndReleasedByFrame) {
    // Given in lower case here and asked for as "W" below: the two must name the same key.
    input.InjectKeyDown("w");
    input.InjectKeyDown("Space");
    input.InjectKeyUp("Space");  // pressed and released within one frame
    runtime.RunFrame();
    EXPECT_TRUE(input.GetKeyDown("W"));
    EXPECT_TRUE(input.GetKey("W"));
    // A key pressed and released between frames reports both edges but is not held, so a quick
    // press is not lost.
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FALSE(input.GetKey("Space"));

    input.InjectKeyDown("W");  // a repeat while held is no new press
    runtime.RunFrame();
    EXPECT_FALSE(input.GetKeyDown("W"));
    EXPECT_TRUE(input.GetKey("W"));
    // The press and release marks last one frame.
    EXPECT_FALSE(input.GetKeyDown("Space"));

    input.InjectKeyUp("W");
    runtime.RunFrame();
    EXPECT_TRUE(input.GetKeyUp("W"));
    EXPECT_FALSE(input.GetKey("W"));
}

TEST_F(InputTest, AHandlerRemovedDuringDeliveryIsNotCalledForTheNextFinger) {
    auto& first = scene.CreateObject("A").AddComponent<Recorder>();
    auto& second = scene.CreateObject("B").AddComponent<Recorder>();
    auto& added = scene.CreateObject("C").AddComponent<Recorder>();
    for (Recorder* r : {&first, &second, &added}) r->log = &log;
    // The first handler's first call does what a panel hidden in its response does to another.
    bool done = false;
    input.AddFingerDownHandler(FingerHandler::FromFunction([&](const Finger&) {
        if (done) return;
        done = true;
        // Removes B while finger 1 is still being delivered and before B's turn.
        input.RemoveFingerDownHandler(second.Handler());
        input.AddFingerDownHandler(added.Handler());
    }));
    input.AddFingerDownHandler(first.Handler());
    input.AddFingerDownHandler(second.Handler());
    input.AddPointerDownListener(
        FingerHandler::FromFunction([&](const Finger& f) { log.push_back("P" + std::to_string(f.Id)); }));
    input.InjectFingerDown(1, {10.0f, 10.0f});
    input.InjectFingerDown(2, {20.0f, 20.0f});
    runtime.RunFrame();
    // For finger 1, A is called, B is already removed, and C, added during this delivery, has to
    // wait. Finger 2 then reaches A and C. Each finger's pointer listener comes after its finger
    // handlers, so P1 stands before A2.
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "P1", "A2", "C2", "P2"}));
}

TEST_F(InputTest, AFailingOrDestroyedHandlerDoesNotStopTheOthers) {
    auto& gone = scene.CreateObject("Gone").AddComponent<Recorder>();
    auto& kept = scene.CreateObject("Kept").AddComponent<Recorder>();
    gone.log = kept.log = &log;
    input.AddFingerDownHandler(
        FingerHandler::FromFunction([](const Finger&) { throw std::runtime_error("broken"); }));
    input.AddFingerDownHandler(gone.Handler());
    input.AddFingerDownHandler(kept.Handler());
    runtime.Destroy(gone.Owner());
    runtime.RunFrame();  // destroyed at the end of this frame
    input.InjectFingerDown(4, {0.0f, 0.0f});
    runtime.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"Kept4"}));
    const auto errors = TraceOf("error");
    // The one error comes from the handler that throws. The handler of the destroyed object is
    // skipped without raising another.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["where"], "finger down");
}

TEST_F(InputTest, AButtonIsClickedByAFingerThatGoesDownAndUpOnIt) {
    AddButton("Back", {0.0f, 0.0f}, {500.0f, 500.0f});
    Button& front = AddButton("Front", {100.0f, 100.0f}, {200.0f, 200.0f});
    AddButton("Other", {600.0f, 0.0f}, {200.0f, 200.0f});

    // The point lies inside both Back, which reaches to 500, and Front, which spans 100 to 300.
    Tap(1, {150.0f, 150.0f});
    runtime.RunFrame();
    EXPECT_EQ(log, std::vector<std::string>{"click Front"}) << "the last in hierarchy order is on top";
    EXPECT_TRUE(input.FindFinger(1)->StartedOverGui);

    log.clear();
    front.Interactable = false;
    Tap(2, {150.0f, 150.0f});
    runtime.RunFrame();
    EXPECT_EQ(log, std::vector<std::string>{"click Back"})
        << "a button that cannot be clicked is passed over";

    log.clear();
    input.InjectFingerDown(3, {650.0f, 50.0f});
    // Other ends at x = 800, so the finger comes up outside the button it went down on.
    input.InjectFingerMove(3, {900.0f, 50.0f});  // slides off before coming up
    input.InjectFingerUp(3);
    Tap(4, {1000.0f, 1000.0f});  // nothing there
    runtime.RunFrame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(input.FindFinger(4)->StartedOverGui);

    auto& group = canvas.AddComponent<CanvasGroup>();
    group.Interactable = false;
    Tap(5, {50.0f, 50.0f});
    // The group must stop a scripted click as well as a finger, so both are tried in the same
    // frame.
    WidgetInput::Current().InjectClick("Canvas/Back");
    runtime.RunFrame();
    EXPECT_TRUE(log.empty()) << "a non-interactable group shuts its buttons";
}

TEST_F(InputTest, AScriptedClickNamesTheButtonByPath) {
    SceneObject& panel = Widget("Panel", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    Button& continueButton = AddButton("Continue", {0.0f, 0.0f}, {10.0f, 10.0f}, &panel);
    WidgetInput::Current().InjectClick("Canvas/Panel/Missing");
    WidgetInput::Current().InjectClick("Canvas/Panel");  // an object without a button
    WidgetInput::Current().InjectClick("Canvas/Panel/Continue");
    runtime.RunFrame();
    EXPECT_EQ(log, std::vector<std::string>{"click Continue"}) << "failed clicks do not stop later events";
    // One error each for the missing object and for the panel without a button.
    EXPECT_EQ(TraceOf("error").size(), 2u);

    log.clear();
    // A disabled button ignores a scripted click that its path still names.
    continueButton.SetEnabled(false);
    WidgetInput::Current().InjectClick("Canvas/Panel/Continue");
    runtime.RunFrame();
    EXPECT_TRUE(log.empty());
}

namespace {

// A joystick over the lower half of the screen; a finger starts it at (540, 400).
class InputJoystickTest : public InputTest {
protected:
    Joystick& joystick = Widget("Joystick", {0.0f, 0.0f}, {1080.0f, 960.0f}).AddComponent<Joystick>();
    // Inside the area, which ends at y = 960, and far enough from its edges to tell a drag's start
    // from the widget's corner.
    const glm::vec2 start{540.0f, 400.0f};

    void ExpectValues(glm::vec2 expected) {
        EXPECT_NEAR(joystick.Horizontal(), expected.x, 1e-4f);
        EXPECT_NEAR(joystick.Vertical(), expected.y, 1e-4f);
    }
};

}  // namespace

TEST_F(InputJoystickTest, ADragDeflectsItWithinTheHandleRange) {
    struct Case {
        glm::vec2 drag;
        glm::vec2 expected;
    };
    // One over the square root of 2: each axis of a diagonal of length 1.
    const float d = 0.70710678f;
    // The expected values imply a handle range of 150: 75 / 150 = 0.5, and 600 / 150 = 4 is cut to
    // 1. The diagonal drag gives (2, 2), which is shortened to length 1 as (0.707, 0.707).
    const std::vector<Case> cases = {
        {{75.0f, 0.0f}, {0.5f, 0.0f}},
        {{0.0f, -150.0f}, {0.0f, -1.0f}},
        {{600.0f, 0.0f}, {1.0f, 0.0f}},
        {{300.0f, 300.0f}, {d, d}},  // clamped to length 1, not per axis
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + ", " + std::to_string(c.drag.y));
        // Each case uses a new finger id, so nothing carries over from the finger before.
        input.InjectFingerDown(++id, start);
        runtime.RunFrame();
        EXPECT_TRUE(joystick.IsHeld());
        EXPECT_EQ(joystick.Origin(), start) << "it starts where the finger went down";
        ExpectValues({0.0f, 0.0f});
        input.InjectFingerMove(id, start + c.drag);
        runtime.RunFrame();
        ExpectValues(c.expected);
        input.InjectFingerUp(id);
        runtime.RunFrame();
        EXPECT_FALSE(joystick.IsHeld());
        ExpectValues({0.0f, 0.0f});
    }
}

TEST_F(InputJoystickTest, OnlyAFingerInItsAreaAndOffButtonsStartsIt) {
    AddButton("Pause", {0.0f, 0.0f}, {100.0f, 100.0f});
    joystick.DeadZone = 0.2f;
    input.InjectFingerDown(1, {540.0f, 1500.0f});  // above the area
    input.InjectFingerDown(2, {50.0f, 50.0f});     // on the button
    runtime.RunFrame();
    EXPECT_FALSE(joystick.IsHeld());

    input.InjectFingerDown(3, start);
    input.InjectFingerMove(3, start + glm::vec2{15.0f, 0.0f});  // 0.1 of the range: inside the dead zone
    input.InjectFingerDown(4, start);                           // a second finger does not take it over
    input.InjectFingerMove(4, start + glm::vec2{150.0f, 0.0f});
    runtime.RunFrame();
    // Finger 3 alone gives 0.1, below the dead zone of 0.2. Had finger 4 taken over, its full drag
    // would read 1.
    ExpectValues({0.0f, 0.0f});

    // Both fingers are still down here, so the release can come only from the disabling.
    joystick.SetEnabled(false);
    joystick.SetEnabled(true);
    EXPECT_FALSE(joystick.IsHeld()) << "disabling lets go of the finger";
}

TEST_F(InputJoystickTest, KeysAndScriptedValuesDriveItWhenNoFingerHoldsIt) {
    struct Case {
        std::vector<std::string> keys;
        glm::vec2 expected;
    };
    const float d = 0.70710678f;
    // D with ArrowDown gives (1, -1), shortened to length 1, and A with ArrowRight cancel out.
    // Letters and arrows can thus be mixed.
    const std::vector<Case> cases = {
        {{"ArrowLeft"}, {-1.0f, 0.0f}},
        {{"W"}, {0.0f, 1.0f}},
        {{"D", "ArrowDown"}, {d, -d}},
        {{"A", "ArrowRight"}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys[0]);
        for (const auto& key : c.keys) input.InjectKeyDown(key);
        runtime.RunFrame();
        ExpectValues(c.expected);
        for (const auto& key : c.keys) input.InjectKeyUp(key);
        runtime.RunFrame();
        ExpectValues({0.0f, 0.0f});
    }

    input.InjectJoystick(2.0f, -0.5f);
    runtime.RunFrame();
    // Scripted values are limited on each axis, unlike a drag: shortening (2, -0.5) to length 1
    // would give about (0.97, -0.24).
    ExpectValues({1.0f, -0.5f});
    input.InjectKeyDown("ArrowUp");
    runtime.RunFrame();
    // The key replaces both axes; the scripted horizontal 1 is not mixed in.
    ExpectValues({0.0f, 1.0f});  // keys over scripted values
    input.InjectFingerDown(1, start);
    input.InjectFingerMove(1, start + glm::vec2{-150.0f, 0.0f});
    runtime.RunFrame();
    // ArrowUp is still held, so a vertical 0 shows that the finger replaces the keys entirely.
    ExpectValues({-1.0f, 0.0f});  // the finger over keys

    joystick.SetEnabled(false);
    // Reads zero at once, with no frame in between, though the finger and the key are still down.
    ExpectValues({0.0f, 0.0f});
}
