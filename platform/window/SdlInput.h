#pragma once
// Turns SDL's events into the input service's injections.
//
// - Screen units: a window point maps to screen units through the screen's one mapping
//   (platform/screen/Screen.h): one scale for both axes, +Y flipped so (0,0) is the bottom left.
// - The left mouse button is finger 0. Mouse events SDL makes up from touches are ignored, so a
//   touch screen is not seen twice.
// - Each touch gets the lowest finger id free at the time it lands (among touches and a held
//   mouse button), and keeps it until it lifts.
// - Keys: Space, Enter (either), Escape (and a phone's back key), the arrows, letters, digits and
//   F1…F12 under the input service's names; other keys and auto-repeats are ignored.
// - Controllers: the left stick of the controller moved last drives the scripted joystick, with
//   a round dead zone and up as +1; a change is injected only when the value changes, and
//   unplugging the controller that holds the stick off centre recentres it.

#include <SDL.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace Engine {

class Input;

class SdlInput {
public:
    static constexpr float StickDeadZone = 0.2f;

    explicit SdlInput(Input& input) : input(input) {}
    // Closes the controllers it opened.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `windowSize` is the window's size in the units of its mouse events.
    void Handle(const SDL_Event& event, const glm::ivec2& windowSize);

    static glm::vec2 ToScreenUnits(const glm::vec2& windowPoint, const glm::ivec2& windowSize);
    // The input service's name for a key; empty for keys the game does not use.
    static std::string KeyName(SDL_Keycode key);
    // A stick's raw axes (−32768…32767, +Y down) as joystick values in −1…1 with +Y up.
    static glm::vec2 StickValue(int16_t x, int16_t y);

private:
    struct Stick {
        int16_t x = 0;
        int16_t y = 0;
    };

    void HandleMouse(const SDL_Event& event, const glm::ivec2& windowSize);
    void HandleTouch(const SDL_Event& event, const glm::ivec2& windowSize);
    void HandleController(const SDL_Event& event);
    int FreeFingerId() const;
    void SetJoystick(const glm::vec2& value);

    Input& input;
    bool mouseDown = false;
    std::map<SDL_FingerID, int> touches;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<SDL_JoystickID, Stick> sticks;
    SDL_JoystickID stickOwner = -1;
    glm::vec2 joystick{0.0f};
};

}  // namespace Engine
