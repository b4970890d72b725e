/*
 * Routes fingers to buttons and joysticks, and replays scripted clicks. A finger that goes down
 * ends up in one of three places: pressedButtons, a joystick that holds its id, or unclaimed.
 * Moves and lifts are then looked up by that id. OnInput closes the step by running the queued
 * clicks and emptying unclaimed, so AddJoystick can hand over a finger only until then.
 */
#include "platform/ui/WidgetInput.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiHitTest.h"

namespace Engine {

WidgetInput::WidgetInput() { Input::Current().SetRouter(this); }

WidgetInput::~WidgetInput() {
    if (Runtime::Exists() && !Runtime::Current().IsShuttingDown()) Input::Current().SetRouter(nullptr);
}

void WidgetInput::AddJoystick(Joystick& joystick) {
    // Dead references are dropped here, so the list does not grow with joysticks that went away
    // without being removed.
    std::erase_if(joysticks, [](const Ref<Joystick>& j) { return !j.IsAlive(); });
    if (std::find(joysticks.begin(), joysticks.end(), Ref<Joystick>(joystick)) == joysticks.end()) {
        joysticks.emplace_back(joystick);
    }
    if (joystick.IsHeld()) return;
    for (const Finger& finger : Input::Current().Fingers()) {
        if (finger.Up || !unclaimed.contains(finger.Id) || !joystick.AreaContains(finger.ScreenPosition))
            continue;
        // Erased before the press so that one finger goes to one joystick: if finger 3 is taken
        // here, a second joystick enabled in the same step no longer finds 3 in unclaimed.
        unclaimed.erase(finger.Id);
        joystick.Press(finger);
        return;
    }
}

void WidgetInput::RemoveJoystick(Joystick& joystick) { std::erase(joysticks, Ref<Joystick>(joystick)); }

Joystick* WidgetInput::Holding(int fingerId) const {
    for (const Ref<Joystick>& ref : joysticks) {
        Joystick* joystick = ref.Get();
        if (joystick && joystick->fingerId == fingerId) return joystick;
    }
    return nullptr;
}

void WidgetInput::OnInput() {
    // The list is moved out before it is run, so a click injected by a button's handler lands in
    // the emptied `clicks` and waits for the next input step instead of changing the list being
    // walked.
    const std::vector<std::string> due = std::move(clicks);
    clicks.clear();
    for (const std::string& path : due) Contain("input", [&] { Click(path); });
    unclaimed.clear();
}

void WidgetInput::OnFingerDown(Finger& finger) {
    // Clears what an earlier touch with the same id may have left, so an old press cannot be
    // clicked by this finger's lift.
    pressedButtons.erase(finger.Id);
    unclaimed.erase(finger.Id);
    finger.StartedOverGui = IsPointOverUi(finger.ScreenPosition);
    if (Button* button = FindButtonAt(finger.ScreenPosition)) {
        pressedButtons[finger.Id] = Ref<Button>(button);
        return;
    }
    for (const Ref<Joystick>& ref : joysticks) {
        Joystick* joystick = ref.Get();
        if (joystick && joystick->IsActiveAndEnabled() && !joystick->IsHeld() &&
            joystick->AreaContains(finger.ScreenPosition)) {
            joystick->Press(finger);
            return;
        }
    }
    unclaimed.insert(finger.Id);
}

void WidgetInput::OnFingerMove(const Finger& finger) {
    if (Joystick* joystick = Holding(finger.Id)) joystick->Drag(finger);
}

void WidgetInput::OnFingerUp(const Finger& finger) {
    unclaimed.erase(finger.Id);
    if (Joystick* joystick = Holding(finger.Id)) joystick->Release();
    const auto press = pressedButtons.find(finger.Id);
    if (press == pressedButtons.end()) return;
    // Copied because the erase below invalidates `press`; the entry is gone before Click runs any
    // handler.
    const Ref<Button> button = press->second;
    pressedButtons.erase(press);
    // Pressing button A and lifting over button B clicks neither. The first test matters when the
    // pressed button has died: over empty space, null would otherwise equal null.
    if (button && FindButtonAt(finger.ScreenPosition) == button.Get()) button->Click();
}

void WidgetInput::Click(const std::string& path) {
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        if (scene->IsUnloading()) continue;
        // The first scene that has the path decides: if its object has no button this throws, even
        // when a later scene has a button at the same path.
        SceneObject* object = scene->FindObject(path);
        if (!object) continue;
        Button* button = object->GetComponent<Button>();
        if (!button) throw std::invalid_argument("Scripted click: '" + path + "' has no button");
        button->Click();
        return;
    }
    throw std::invalid_argument("Scripted click: no object at '" + path + "' in the loaded scenes");
}

}  // namespace Engine
