#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace Engine {

// --- handler lists -----------------------------------------------------------------------------

void FingerHandlerList::Add(const FingerHandler& handler) {
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) handlers.push_back(handler);
}

void FingerHandlerList::Deliver(const Finger& finger, std::string_view where) {
    const std::vector<FingerHandler> snapshot = handlers;
    for (const FingerHandler& handler : snapshot) {
        if (!handler.IsAlive()) continue;
        if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) continue;
        Contain(where, [&] { handler(finger); });
    }
    std::erase_if(handlers, [](const FingerHandler& h) { return !h.IsAlive(); });
}

// --- queries -----------------------------------------------------------------------------------

std::string Input::NormalizeKeyName(std::string name) {
    if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

const Finger* Input::FindFinger(int id) const {
    for (const Finger& finger : fingers) {
        if (finger.Id == id) return &finger;
    }
    return nullptr;
}

Finger* Input::Find(int id) { return const_cast<Finger*>(FindFinger(id)); }

glm::vec2 Input::KeyboardAxis() const {
    auto any = [&](std::string_view a, std::string_view b) { return held.contains(a) || held.contains(b); };
    glm::vec2 axis{0.0f};
    axis.x = static_cast<float>(any("ArrowRight", "D")) - static_cast<float>(any("ArrowLeft", "A"));
    axis.y = static_cast<float>(any("ArrowUp", "W")) - static_cast<float>(any("ArrowDown", "S"));
    if (axis.x != 0.0f && axis.y != 0.0f) axis = glm::normalize(axis);
    return axis;
}

void Input::AddJoystick(Joystick& joystick) {
    if (std::find(joysticks.begin(), joysticks.end(), Ref<Joystick>(joystick)) == joysticks.end()) {
        joysticks.emplace_back(joystick);
    }
}

void Input::RemoveJoystick(Joystick& joystick) { std::erase(joysticks, Ref<Joystick>(joystick)); }

Joystick* Input::JoystickHolding(int fingerId) const {
    for (const Ref<Joystick>& ref : joysticks) {
        Joystick* joystick = ref.Get();
        if (joystick && joystick->fingerId == fingerId) return joystick;
    }
    return nullptr;
}

// --- the input step ----------------------------------------------------------------------------

void Input::OnInput() {
    BeginFrame();
    const std::vector<Event> events = std::move(queue);
    queue.clear();
    for (const Event& event : events) {
        Contain("input", [&] { std::visit([this](const auto& e) { Apply(e); }, event); });
    }
}

void Input::BeginFrame() {
    std::erase_if(fingers, [&](const Finger& f) {
        if (f.Up) pressedButtons.erase(f.Id);
        return f.Up;
    });
    for (Finger& finger : fingers) {
        finger.Down = false;
        finger.ScreenDelta = glm::vec2{0.0f};
    }
    pressed.clear();
    released.clear();
    std::erase_if(joysticks, [](const Ref<Joystick>& j) { return !j.IsAlive(); });
}

void Input::Apply(const FingerDownEvent& event) {
    if (Finger* existing = Find(event.id); existing && !existing->Up) {
        Apply(FingerMoveEvent{event.id, event.position});
        return;
    }
    // A finger that came up earlier this frame and goes down again is a new touch.
    std::erase_if(fingers, [&](const Finger& f) { return f.Id == event.id; });
    pressedButtons.erase(event.id);

    Finger finger;
    finger.Id = event.id;
    finger.ScreenPosition = event.position;
    finger.StartScreenPosition = event.position;
    finger.Down = true;
    finger.StartedOverGui = IsPointOverUi(event.position);
    fingers.push_back(finger);
    Runtime::Current().GetTrace().Record(
        "finger_down", {{"finger", event.id}, {"x", event.position.x}, {"y", event.position.y}});

    Button* button = FindButtonAt(event.position);
    if (button) pressedButtons[event.id] = Ref<Button>(button);
    // A button on top keeps the finger for itself.
    if (!button) {
        for (const Ref<Joystick>& ref : joysticks) {
            Joystick* joystick = ref.Get();
            if (joystick && joystick->IsActiveAndEnabled() && !joystick->IsHeld() &&
                joystick->AreaContains(event.position)) {
                joystick->Press(finger);
                break;
            }
        }
    }
    // Handlers get their own copy: the finger list may change before they are done.
    fingerDownHandlers.Deliver(finger, "finger down");
    pointerDownListeners.Deliver(finger, "pointer down");
}

void Input::Apply(const FingerMoveEvent& event) {
    Finger* finger = Find(event.id);
    if (!finger || finger->Up) return;
    finger->ScreenDelta += event.position - finger->ScreenPosition;
    finger->ScreenPosition = event.position;
    if (Joystick* joystick = JoystickHolding(event.id)) joystick->Drag(*finger);
}

void Input::Apply(const FingerUpEvent& event) {
    Finger* finger = Find(event.id);
    if (!finger || finger->Up) return;
    finger->Up = true;
    const glm::vec2 position = finger->ScreenPosition;
    if (Joystick* joystick = JoystickHolding(event.id)) joystick->Release();
    const auto press = pressedButtons.find(event.id);
    if (press == pressedButtons.end()) return;
    const Ref<Button> button = press->second;
    pressedButtons.erase(press);
    if (button && FindButtonAt(position) == button.Get()) button->Click();
}

void Input::Apply(const KeyEvent& event) {
    if (event.down) {
        if (held.insert(event.name).second) pressed.insert(event.name);
    } else if (held.erase(event.name) > 0) {
        released.insert(event.name);
    }
}

void Input::Apply(const JoystickEvent& event) {
    scriptedJoystick = {std::clamp(event.horizontal, -1.0f, 1.0f), std::clamp(event.vertical, -1.0f, 1.0f)};
}

void Input::Apply(const ClickEvent& event) {
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        if (scene->IsUnloading()) continue;
        SceneObject* object = scene->FindObject(event.path);
        if (!object) continue;
        Button* button = object->GetComponent<Button>();
        if (!button) throw std::invalid_argument("Scripted click: '" + event.path + "' has no button");
        button->Click();
        return;
    }
    throw std::invalid_argument("Scripted click: no object at '" + event.path + "' in the loaded scenes");
}

}  // namespace Engine
