#pragma once
// The input service: fingers, keys and the stick values of a controller or a script, fed by the
// platform window or the scripted-input reader and applied in the input step at the start of each
// frame. It knows nothing of widgets: buttons, the on-screen joystick and clicks are the UI's,
// which takes fingers from it through its finger router.
//
// Screen positions are screen units (see platform/screen/Screen.h): (0,0) at the bottom left,
// +Y up. The window maps its pixels (and the mouse, as finger 0, where there is no touch) to
// these units before injecting.
//
// Events injected between frames, or by a module whose input step runs before this one, are
// applied in the next input step, one by one in the order they were injected; events injected
// while that step runs wait for the next frame. For each event:
// - finger down: the finger is listed (Down), a "finger_down" trace line is written, the router
//   sees it (and may mark it StartedOverGui), then the finger-down handlers run, then the
//   pointer-down listeners (the hook for pointer-down on the collider under the finger);
// - finger move: position and this frame's delta, then the router;
// - finger up: Up, then the router;
// - key down / up: held keys and this frame's pressed / released keys;
// - stick: the stick value.
// A finger that came up stays listed, with Up set, until the next input step. Moves and ups of a
// finger that is not down are ignored (a mouse moving without a button pressed); a down of a
// finger that is already down moves it.
//
// Handlers and listeners are CallbackLists, and each finger is one delivery: a handler removed
// while the first of two fingers is delivered (a panel hidden in its response) is not called for
// the second one. Every handler's error is caught and recorded; the next handler still runs.

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

namespace Engine {

struct Finger {
    int Id = 0;
    glm::vec2 ScreenPosition{0.0f};
    glm::vec2 StartScreenPosition{0.0f};
    // Movement during this frame.
    glm::vec2 ScreenDelta{0.0f};
    bool Down = false;  // went down this frame
    bool Up = false;    // came up this frame
    // Went down over a widget that counts as UI (set by the router).
    bool StartedOverGui = false;

    // Movement in resolution-independent units. Screen units already are those of the reference
    // screen, whatever the window, so it is the screen delta.
    glm::vec2 ScaledDelta() const { return ScreenDelta; }
};

using FingerHandler = Delegate<void(const Finger&)>;

// The UI's part of finger delivery, told of every finger event before anyone else hears of it.
class FingerRouter {
public:
    virtual void OnFingerDown(Finger& finger) = 0;
    virtual void OnFingerMove(const Finger& finger) = 0;
    virtual void OnFingerUp(const Finger& finger) = 0;

protected:
    ~FingerRouter() = default;
};

class Input final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Input; }
    // The input service of the current runtime.
    static Input& Current() { return Runtime::Current().Service<Input>(); }

    // --- injection (applied in the next input step)
    void InjectFingerDown(int id, const glm::vec2& position) {
        queue.emplace_back(FingerDownEvent{id, position});
    }
    void InjectFingerMove(int id, const glm::vec2& position) {
        queue.emplace_back(FingerMoveEvent{id, position});
    }
    void InjectFingerUp(int id) { queue.emplace_back(FingerUpEvent{id}); }
    // Key names: "Space", "Enter", "Escape", "ArrowLeft" … "ArrowDown", letters and digits as
    // one upper-case character ("W"; a lower-case letter is taken as its upper-case one).
    void InjectKeyDown(std::string name) {
        queue.emplace_back(KeyEvent{NormalizeKeyName(std::move(name)), true});
    }
    void InjectKeyUp(std::string name) {
        queue.emplace_back(KeyEvent{NormalizeKeyName(std::move(name)), false});
    }
    // Sets the stick values of a controller or a script (each clamped to −1…1); they stay until
    // the next call.
    void InjectJoystick(float horizontal, float vertical) {
        queue.emplace_back(JoystickEvent{horizontal, vertical});
    }

    // --- state of this frame
    // The fingers that are down, and those that came up this frame, in the order they went down.
    const std::vector<Finger>& Fingers() const { return fingers; }
    const Finger* FindFinger(int id) const;
    bool GetKey(std::string_view name) const { return held.contains(NormalizeKeyName(std::string(name))); }
    bool GetKeyDown(std::string_view name) const {
        return pressed.contains(NormalizeKeyName(std::string(name)));
    }
    bool GetKeyUp(std::string_view name) const {
        return released.contains(NormalizeKeyName(std::string(name)));
    }
    // The arrow keys and WASD as joystick values: each axis −1, 0 or 1, a diagonal shortened to
    // length 1.
    glm::vec2 KeyboardAxis() const;
    glm::vec2 ScriptedJoystick() const { return scriptedJoystick; }

    // --- notifications
    void AddFingerDownHandler(const FingerHandler& handler) { fingerDownHandlers.Add(handler); }
    void RemoveFingerDownHandler(const FingerHandler& handler) { fingerDownHandlers.Remove(handler); }
    // Run after the finger-down handlers, for the collider under a new finger.
    void AddPointerDownListener(const FingerHandler& listener) { pointerDownListeners.Add(listener); }
    void RemovePointerDownListener(const FingerHandler& listener) { pointerDownListeners.Remove(listener); }

    // At most one; nullptr removes it.
    void SetRouter(FingerRouter* value) { router = value; }

    void OnInput() override;

    static std::string NormalizeKeyName(std::string name);

private:
    struct FingerDownEvent {
        int id;
        glm::vec2 position;
    };
    struct FingerMoveEvent {
        int id;
        glm::vec2 position;
    };
    struct FingerUpEvent {
        int id;
    };
    struct KeyEvent {
        std::string name;
        bool down;
    };
    struct JoystickEvent {
        float horizontal;
        float vertical;
    };
    using Event = std::variant<FingerDownEvent, FingerMoveEvent, FingerUpEvent, KeyEvent, JoystickEvent>;

    void BeginFrame();
    void Apply(const FingerDownEvent& event);
    void Apply(const FingerMoveEvent& event);
    void Apply(const FingerUpEvent& event);
    void Apply(const KeyEvent& event);
    void Apply(const JoystickEvent& event);
    Finger* Find(int id);

    std::vector<Event> queue;
    std::vector<Finger> fingers;
    std::set<std::string, std::less<>> held;
    std::set<std::string, std::less<>> pressed;
    std::set<std::string, std::less<>> released;
    glm::vec2 scriptedJoystick{0.0f};
    CallbackList<const Finger&> fingerDownHandlers;
    CallbackList<const Finger&> pointerDownListeners;
    FingerRouter* router = nullptr;
};

}  // namespace Engine
