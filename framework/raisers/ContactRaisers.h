#pragma once
// Contact raisers: run a response list when another object carrying `tag` touches this one. Each
// qualifying contact logs one information line and starts its own timer of `startDuration`
// seconds, which delivers the contact even if the raiser has been disabled (or `isEnable`
// cleared) or destroyed meanwhile (see InvokeLater); a stay raiser therefore delivers once per
// physics step, each delayed. The default tag "Untagged" matches only objects that carry no tag.

#include <string>

#include "framework/raisers/EventRaiser.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace VornFramework {

// Shared by both contact kinds: the tag test, the log line and the delayed delivery.
template <typename Contact>
class ContactEventRaiser : public EventRaiser {
public:
    void EnableEvent() { isEnable = true; }
    void DisableEvent() { isEnable = false; }
    void AddListener(const Engine::Delegate<void(Contact)>& call) { onHappened.AddListener(call); }
    void RemoveListener(const Engine::Delegate<void(Contact)>& call) { onHappened.RemoveListener(call); }

    bool isEnable = true;
    float startDuration = 0.0f;
    Engine::ResponseList<Contact> onHappened;
    std::string tag{Engine::SceneObject::DefaultTag};

protected:
    // `other` is the object the contact reports as the other participant (absent once it is gone).
    void Happened(const Engine::SceneObject* other, Contact contact, const char* logPrefix);
};

class TriggerEventRaiser : public ContactEventRaiser<Engine::Ref<Engine::Collider>> {
public:
    OVERHEAD_TYPE("VornFramework.TriggerEventRaiser")

protected:
    void Deliver(Engine::Collider& other);
};

// When another collider enters this object's trigger.
class TriggerEnter final : public TriggerEventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.TriggerEnter")
    void OnTriggerBegin(Engine::Collider& other) override { Deliver(other); }
};

// At every physics step while another collider stays inside this object's trigger.
class TriggerStay final : public TriggerEventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.TriggerStay")
    void OnTriggerStay(Engine::Collider& other) override { Deliver(other); }
};

class CollisionEventRaiser : public ContactEventRaiser<Engine::Collision> {
public:
    OVERHEAD_TYPE("VornFramework.CollisionEventRaiser")

protected:
    void Deliver(const Engine::Collision& collision);
};

class CollisionEnter final : public CollisionEventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.CollisionEnter")
    void OnCollisionBegin(const Engine::Collision& collision) override { Deliver(collision); }
};

class CollisionExit final : public CollisionEventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.CollisionExit")
    void OnCollisionEnd(const Engine::Collision& collision) override { Deliver(collision); }
};

class CollisionStay final : public CollisionEventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.CollisionStay")
    void OnCollisionStay(const Engine::Collision& collision) override { Deliver(collision); }
};

}  // namespace VornFramework
