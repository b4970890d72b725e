/*
 * Lets a finger press reach game components: the constructor registers a handler bound to this
 * object with the input service, and the destructor removes the same binding. Between the two, the
 * handler turns the press position into a ray, queries the current physics world and calls the
 * hook on the hit object's components one by one.
 */
#include "platform/physics/PointerRaycaster.h"

#include <limits>

#include "platform/core/Errors.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"

namespace Engine {

PointerRaycaster::PointerRaycaster() {
    Input::Current().AddPointerDownListener(FingerHandler::Bind<&PointerRaycaster::OnFingerDown>(this));
}

PointerRaycaster::~PointerRaycaster() {
    if (Runtime::Exists() && !Runtime::Current().IsShuttingDown())
        Input::Current().RemovePointerDownListener(
            FingerHandler::Bind<&PointerRaycaster::OnFingerDown>(this));
}

void PointerRaycaster::OnFingerDown(const Finger& finger) {
    Camera* camera = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!camera || !world) return;
    const Ray ray = camera->ScreenPointToRay(finger.ScreenPosition, Screen::Current().Size());
    const auto hit = world->Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                                    PhysicsWorld::AllLayers, TriggerHits::Collide);
    if (!hit || !hit->Collider) return;
    // Collected first: a hook may add or remove components.
    std::vector<Ref<Component>> listeners;
    for (const auto& component : hit->Collider->Owner().Components()) listeners.emplace_back(component.get());
    // Each reference is resolved just before its call, so a component that an earlier hook
    // disabled or destroyed is skipped.
    for (const Ref<Component>& listener : listeners) {
        if (Component* c = listener.Get(); c && c->IsActiveAndEnabled())
            Contain("OnPointerDown", [&] { c->OnPointerDown(); });
    }
}

}  // namespace Engine
