#pragma once
// Pointer-down on colliders: each new finger casts a ray from the main camera, and every enabled
// component on the object of the first collider it meets (triggers included) hears OnPointerDown.
// A runtime service; it listens to input from the moment it is created.

#include "platform/input/Input.h"

namespace Engine {

class PointerRaycaster {
public:
    PointerRaycaster();
    ~PointerRaycaster();
    PointerRaycaster(const PointerRaycaster&) = delete;
    PointerRaycaster& operator=(const PointerRaycaster&) = delete;

private:
    void OnFingerDown(const Finger& finger);
};

}  // namespace Engine
