/*
 * Turns SDL events into calls on the input service: mouse and touch become fingers with small ids,
 * keys become names, and the left sticks of all open controllers share one joystick. Handle sorts
 * each event to its handler, which keeps just enough state to pair downs with ups. `mouseDown` and
 * `touches` tell which finger ids are in use, `stickOwner` whose stick counts. Positions go
 * through ToScreenUnits before they are injected.
 */
#include "platform/window/SdlInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/screen/Screen.h"
#include "platform/sdl/SdlLibrary.h"

namespace Engine {

SdlInput::~SdlInput() {
    for (const auto& [id, controller] : controllers) {
        if (controller) Sdl().GameControllerClose(controller);
    }
}

glm::vec2 SdlInput::ToScreenUnits(const glm::vec2& windowPoint, const glm::ivec2& windowSize) {
    return ScreenMapping{glm::vec2(windowSize)}.ToUnits(windowPoint);
}

std::string SdlInput::KeyName(SDL_Keycode key) {
    // SDL's codes for these keys run in sequence, so the offset gives the character: SDLK_c is 2
    // past SDLK_a and becomes "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_LEFT:
            return "ArrowLeft";
        case SDLK_RIGHT:
            return "ArrowRight";
        case SDLK_UP:
            return "ArrowUp";
        case SDLK_DOWN:
            return "ArrowDown";
        default:
            // An empty name means the key is not reported; Handle drops it on press and release
            // alike.
            return {};
    }
}

glm::vec2 SdlInput::StickValue(int16_t x, int16_t y) {
    // SDL counts y downwards, so it is negated to make up positive. The clamp catches -32768,
    // which divides to slightly beyond -1.
    const glm::vec2 raw =
        glm::clamp(glm::vec2(static_cast<float>(x), -static_cast<float>(y)) / 32767.0f, -1.0f, 1.0f);
    const float length = glm::length(raw);
    if (length <= StickDeadZone) return glm::vec2(0.0f);
    // Rescaled so the value starts from 0 at the dead zone's edge instead of jumping to 0.2.
    const float scaled = std::min(1.0f, (length - StickDeadZone) / (1.0f - StickDeadZone));
    // With a 0.2 dead zone a length of 0.6 becomes 0.4 / 0.8 = 0.5, in the same direction. The
    // early return keeps `length` above zero here.
    return raw / length * scaled;
}

void SdlInput::Handle(const SDL_Event& event, const glm::ivec2& windowSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event, windowSize);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event, windowSize);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one down and one up.
            if (event.key.repeat != 0) break;
            std::string name = KeyName(event.key.keysym.sym);
            if (name.empty()) break;
            if (event.type == SDL_KEYDOWN) {
                input.InjectKeyDown(std::move(name));
            } else {
                input.InjectKeyUp(std::move(name));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
            HandleController(event);
            break;
        default:
            break;
    }
}

void SdlInput::HandleMouse(const SDL_Event& event, const glm::ivec2& windowSize) {
    if (event.type == SDL_MOUSEMOTION) {
        // SDL also makes mouse events from touches; HandleTouch already covers those, so they are
        // skipped to avoid a second finger.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
        input.InjectFingerMove(0, ToScreenUnits({event.motion.x, event.motion.y}, windowSize));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown = true;
        input.InjectFingerDown(0, ToScreenUnits({event.button.x, event.button.y}, windowSize));
    } else if (mouseDown) {
        // A release counts only after a press seen here, so each up has its down.
        mouseDown = false;
        input.InjectFingerUp(0);
    }
}

// Finds the lowest id not in use: with the mouse held (0) and a touch on 1, the next touch gets 2.
int SdlInput::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool taken =
            (id == 0 && mouseDown) ||
            std::any_of(touches.begin(), touches.end(), [id](const auto& t) { return t.second == id; });
        if (!taken) return id;
    }
}

void SdlInput::HandleTouch(const SDL_Event& event, const glm::ivec2& windowSize) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    // Touch positions are fractions of the window.
    const glm::vec2 position = ToScreenUnits(glm::vec2(touch.x, touch.y) * glm::vec2(windowSize), windowSize);
    const auto found = touches.find(touch.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A second down for a touch still held keeps its id instead of taking another.
        const int id = found != touches.end() ? found->second : FreeFingerId();
        touches[touch.fingerId] = id;
        input.InjectFingerDown(id, position);
        return;
    }
    if (found == touches.end()) return;
    if (event.type == SDL_FINGERMOTION) {
        input.InjectFingerMove(found->second, position);
    } else {
        input.InjectFingerUp(found->second);
        touches.erase(found);
    }
}

void SdlInput::SetJoystick(const glm::vec2& value) {
    // Only changes are injected; axis events inside the dead zone would otherwise repeat zero.
    if (value == joystick) return;
    joystick = value;
    input.InjectJoystick(value.x, value.y);
}

void SdlInput::HandleController(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index here; every later event names the instance id.
        const SdlFunctions& sdl = Sdl();
        if (SDL_GameController* controller = sdl.GameControllerOpen(event.cdevice.which)) {
            controllers[sdl.JoystickInstanceID(sdl.GameControllerGetJoystick(controller))] = controller;
        }
        return;
    }
    const SDL_JoystickID id =
        event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which : event.caxis.which;
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (const auto found = controllers.find(id); found != controllers.end()) {
            Sdl().GameControllerClose(found->second);
            controllers.erase(found);
        }
        sticks.erase(id);
        // Only the controller in charge recentres the joystick when unplugged; -1 stands for
        // nobody, as SDL's instance ids are never negative.
        if (stickOwner == id) {
            stickOwner = -1;
            SetJoystick(glm::vec2(0.0f));
        }
        return;
    }
    // An axis event carries one axis, so the other is remembered per controller to make up the
    // pair.
    Stick& stick = sticks[id];
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.x = event.caxis.value;
    } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.y = event.caxis.value;
    } else {
        return;
    }
    const glm::vec2 value = StickValue(stick.x, stick.y);
    // A resting controller's jitter inside the dead zone must not take the stick from another.
    if (value == glm::vec2(0.0f) && stickOwner != id) return;
    // Whichever controller last moved outside the dead zone takes over. It stays owner when its
    // stick returns to rest, so that its zero is passed on.
    stickOwner = id;
    SetJoystick(value);
}

}  // namespace Engine
