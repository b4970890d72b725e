/*
 * Turns queued input events into the finger, key and stick state that the rest of a frame reads.
 * OnInput first lets BeginFrame drop what belonged to the last frame, then hands each queued event
 * to the Apply overload for its type. The finger overloads edit the finger list before they tell
 * the router, so the router sees the new state; key events keep held apart from the per-frame sets
 * pressed and released.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/Errors.h"

namespace Engine {

// --- queries -----------------------------------------------------------------------------------

std::string Input::NormalizeKeyName(std::string name) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The pointer leads into the finger list, so it holds only until fingers are added or erased.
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
    // Opposite keys cancel out: D and A together give 1 − 1 = 0.
    axis.x = static_cast<float>(any("ArrowRight", "D")) - static_cast<float>(any("ArrowLeft", "A"));
    axis.y = static_cast<float>(any("ArrowUp", "W")) - static_cast<float>(any("ArrowDown", "S"));
    if (axis.x != 0.0f && axis.y != 0.0f) axis = glm::normalize(axis);
    return axis;
}

// --- the input step ----------------------------------------------------------------------------

void Input::OnInput() {
    BeginFrame();
    // Taking the events out first leaves the queue free for those that handlers inject while the
    // loop runs; they wait for the next step.
    const std::vector<Event> events = std::move(queue);
    queue.clear();
    for (const Event& event : events) {
        Contain("input", [&] { std::visit([this](const auto& e) { Apply(e); }, event); });
    }
}

void Input::BeginFrame() {
    std::erase_if(fingers, [](const Finger& f) { return f.Up; });
    for (Finger& finger : fingers) {
        finger.Down = false;
        finger.ScreenDelta = glm::vec2{0.0f};
    }
    pressed.clear();
    released.clear();
}

void Input::Apply(const FingerDownEvent& event) {
    if (Finger* existing = Find(event.id); existing && !existing->Up) {
        Apply(FingerMoveEvent{event.id, event.position});
        return;
    }
    // A finger that came up earlier this frame and goes down again is a new touch.
    std::erase_if(fingers, [&](const Finger& f) { return f.Id == event.id; });

    Finger& listed = fingers.emplace_back();
    listed.Id = event.id;
    listed.ScreenPosition = event.position;
    listed.StartScreenPosition = event.position;
    listed.Down = true;
    Runtime::Current().Trace().Record(
        "finger_down", {{"finger", event.id}, {"x", event.position.x}, {"y", event.position.y}});
    // The router gets the listed finger itself, so a StartedOverGui mark it sets is already in the
    // copy made for the handlers.
    if (router) router->OnFingerDown(listed);
    // Handlers get their own copy: the finger list may change before they are done.
    const Finger finger = listed;
    fingerDownHandlers.InvokeContained("finger down", finger);
    pointerDownListeners.InvokeContained("pointer down", finger);
}

void Input::Apply(const FingerMoveEvent& event) {
    Finger* finger = Find(event.id);
    if (!finger || finger->Up) return;
    // The delta must be added before the position is overwritten. Several moves in a frame add up:
    // x from 10 to 14 to 11 gives 4 − 3 = 1.
    finger->ScreenDelta += event.position - finger->ScreenPosition;
    finger->ScreenPosition = event.position;
    if (router) router->OnFingerMove(*finger);
}

void Input::Apply(const FingerUpEvent& event) {
    Finger* finger = Find(event.id);
    if (!finger || finger->Up) return;
    finger->Up = true;
    if (router) router->OnFingerUp(*finger);
}

void Input::Apply(const KeyEvent& event) {
    if (event.down) {
        // A repeated down of a held key inserts nothing and so does not count as pressed again.
        // Down and up within one step leave the key in both pressed and released, but not held.
        if (held.insert(event.name).second) pressed.insert(event.name);
    } else if (held.erase(event.name) > 0) {
        released.insert(event.name);
    }
}

void Input::Apply(const JoystickEvent& event) {
    scriptedJoystick = {std::clamp(event.horizontal, -1.0f, 1.0f), std::clamp(event.vertical, -1.0f, 1.0f)};
}

}  // namespace Engine
