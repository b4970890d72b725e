#pragma once
// How fingers reach the widgets: the input service's finger router, owned by the UI. A runtime
// service (WidgetInput::Current()), created by the first canvas or joystick that is enabled.
//
// For each finger, in the input step, before the finger-down handlers hear of it:
// - down: StartedOverGui is set when it lands over UI (IsPointOverUi); the topmost clickable
//   button under it is pressed; otherwise the first idle enabled joystick whose area holds it
//   takes it (a button on top keeps the finger for itself);
// - move: a joystick held by the finger follows it;
// - up: a joystick held by the finger lets go; the button it pressed is clicked when the finger
//   comes up over that button and the button can still be clicked.
// A joystick enabled during the input step in which a finger went down that nothing took (no
// button, no joystick) takes that finger at once, where it is: a touch whose finger-down handler
// shows the joystick's panel also steers.
//
// Scripted clicks are applied in this service's input step, which runs after the input
// service's, in the order they were injected.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Engine {

class Button;
class Joystick;

class WidgetInput final : public RuntimeModule, public FingerRouter {
public:
    FramePlace Place() const override { return FramePlace::WidgetInput; }
    static WidgetInput& Current() { return Runtime::Current().Service<WidgetInput>(); }

    WidgetInput();
    ~WidgetInput() override;
    WidgetInput(const WidgetInput&) = delete;
    WidgetInput& operator=(const WidgetInput&) = delete;

    // Clicks the button on the object at `objectPath` (a path from a scene root, searched in the
    // loaded scenes in load order) if it can be clicked. No such object, or one without a button,
    // is an error of that event.
    void InjectClick(std::string objectPath) { clicks.push_back(std::move(objectPath)); }

    // Joysticks register while they are enabled.
    void AddJoystick(Joystick& joystick);
    void RemoveJoystick(Joystick& joystick);

    void OnInput() override;
    void OnFingerDown(Finger& finger) override;
    void OnFingerMove(const Finger& finger) override;
    void OnFingerUp(const Finger& finger) override;

private:
    Joystick* Holding(int fingerId) const;
    void Click(const std::string& path);

    std::vector<std::string> clicks;
    std::map<int, Ref<Button>> pressedButtons;  // by finger id
    std::set<int> unclaimed;                    // fingers that went down in this input step, untaken
    std::vector<Ref<Joystick>> joysticks;
};

}  // namespace Engine
