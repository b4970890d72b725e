#pragma once
// Behaviour attached to a scene object.
//
// Lifecycle, driven by the runtime (see Runtime.h for the order inside a frame):
// - OnCreate: once, when the owner is first active in the hierarchy of a live scene.
// - OnEnable / OnDisable: each time "enabled flag and owner active in hierarchy" turns true /
//   false; OnDisable also runs before OnDestroy.
// - OnFirstFrame: once, at the start of the update phase of the first frame after the first enable.
// - OnUpdate, OnPhysicsStep, OnLateUpdate: only while enabled and after OnFirstFrame.
// - OnDestroy: once, at the end of the frame in which Destroy was asked, if OnCreate ran.
// An error thrown by a hook is caught and recorded by the runtime; the frame goes on.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/streams/Observable.h"

namespace Engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

// The hooks called over and over that a component type overrides, noted when the component is
// added: the frame passes skip components that would only run an empty hook, the physics world
// sends stay contacts only to objects that have a component able to hear them, and keeps track
// of a touching pair only while a side has a component that hears contacts at all.
enum ComponentHooks : uint8_t {
    NoHooks = 0,
    CollisionStayHook = 1u << 0,
    TriggerStayHook = 1u << 1,
    UpdateHook = 1u << 2,
    PhysicsStepHook = 1u << 3,
    LateUpdateHook = 1u << 4,
    ContactEdgeHook = 1u << 5,  // any of OnCollisionBegin, OnCollisionEnd, OnTriggerBegin, OnTriggerEnd
    AllHooks = 0x3F,
    ContactHooks = CollisionStayHook | TriggerStayHook | ContactEdgeHook,
};
// The hooks with a frame pass of their own; a component keeps its place in each pass's list.
inline constexpr uint8_t FrameHooks[] = {UpdateHook, PhysicsStepHook, LateUpdateHook};
inline constexpr int FrameHookCount = 3;
static_assert(std::size(FrameHooks) == FrameHookCount);

class Component : public Object {
public:
    OVERHEAD_TYPE("Engine.Component")

    SceneObject& Owner() const { return *owner; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return lifecycleEnabled; }
    bool IsDestroyPending() const { return destroyPending; }

    template <typename T>
    T* GetComponent() const;

    // Emits once each time the component is disabled / when it is destroyed. Streams end with
    // TakeUntil(component.OnDisableSignal()) so they cannot outlive the component's active time.
    Observable<Unit> OnDisableSignal();
    Observable<Unit> OnDestroySignal();

    Component();
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionEnd(const Collision&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnPointerDown() {}

    template <typename T>
    static constexpr uint8_t HooksOf() {
        // Not overridden, a hook is still Component's own member.
        using CollisionHook = void (Component::*)(const Collision&);
        using TriggerHook = void (Component::*)(Collider&);
        using FrameHook = void (Component::*)();
        return (std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ? 0 : CollisionStayHook) |
               (std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ? 0 : TriggerStayHook) |
               (std::is_same_v<decltype(&T::OnUpdate), FrameHook> ? 0 : UpdateHook) |
               (std::is_same_v<decltype(&T::OnPhysicsStep), FrameHook> ? 0 : PhysicsStepHook) |
               (std::is_same_v<decltype(&T::OnLateUpdate), FrameHook> ? 0 : LateUpdateHook) |
               (std::is_same_v<decltype(&T::OnCollisionBegin), CollisionHook> &&
                        std::is_same_v<decltype(&T::OnCollisionEnd), CollisionHook> &&
                        std::is_same_v<decltype(&T::OnTriggerBegin), TriggerHook> &&
                        std::is_same_v<decltype(&T::OnTriggerEnd), TriggerHook>
                    ? 0
                    : ContactEdgeHook);
    }
    // The hooks of HooksOf for the component's own type.
    uint8_t OverriddenHooks() const { return hooks; }

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class Runtime;

    SceneObject* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool lifecycleEnabled = false;
    bool firstFrameDone = false;
    bool firstFramePending = false;
    bool destroyPending = false;
    uint8_t hooks = AllHooks;
    int hookSlots[FrameHookCount] = {-1, -1, -1};  // slot in each of the lifecycle's per-hook lists, or -1
    std::unique_ptr<struct ComponentSignals> signals;  // created on first use
};

}  // namespace Engine
