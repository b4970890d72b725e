#pragma once
// Draws the UI widgets of every loaded scene with Dear ImGui, once per frame after the 3D pass,
// over whatever is in the framebuffer.
//
// Order: world-space canvases (labels over objects) first, then screen-space canvases in scene
// load order, each canvas's widgets in hierarchy order (an object before its children), so what
// is drawn last is on top, as the hit test assumes; a held on-screen joystick last of all.
//
// Each canvas's units map onto the drawable through the screen's one mapping (one scale for both
// axes; see platform/screen/Screen.h), the same the window uses for fingers, so a widget is drawn
// where it is hit and keeps its shape at every window shape. A world-space canvas is centred
// where its object's position projects through the main camera; its units are screen units, so
// its labels read the same at any distance.
//
// The renderer only draws: it takes no input from ImGui and never consumes an event. Fingers
// reach widgets through the input service; the renderer reads them for the pressed look of a
// button, and the mouse position for the hovered look.
//
// The GL context passed in must be current, with its functions loaded (as SdlWindow loads them),
// at construction, at every Draw and at destruction. GL state is restored after drawing.

#include <glm/glm.hpp>
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace Engine {

class UiRenderer {
public:
    UiRenderer(SDL_Window* window, void* glContext);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Follows the mouse for hover; every event is left to its other users.
    void ProcessEvent(const SDL_Event& event);
    // Draws into the current framebuffer of `drawableSize` pixels; nothing when it is empty or
    // no runtime exists.
    void Draw(const glm::ivec2& drawableSize);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Engine
