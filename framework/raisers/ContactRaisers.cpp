/*
 * Turns a physics contact into a delayed response: each Deliver finds the other participant and
 * hands it to the shared Happened, which filters, logs and passes the contact to InvokeLater.
 */
#include "framework/raisers/ContactRaisers.h"

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace VornFramework {

template <typename Contact>
void ContactEventRaiser<Contact>::Happened(const Engine::SceneObject* other, Contact contact,
                                           const char* logPrefix) {
    if (!isEnable || !other || !other->CompareTag(tag)) return;
    Engine::Log::Info(std::string(logPrefix) + std::string(TypeName()), Owner().LogContext());
    InvokeLater(startDuration, *this, &ContactEventRaiser::onHappened, std::move(contact));
}

// The template's body is defined in this file, so both contact kinds are instantiated here for
// other files to link against.
template class ContactEventRaiser<Engine::Ref<Engine::Collider>>;
template class ContactEventRaiser<Engine::Collision>;

void TriggerEventRaiser::Deliver(Engine::Collider& other) {
    Happened(&other.Owner(), Engine::Ref<Engine::Collider>(other), "[TriggerEventRaiser]: ");
}

void CollisionEventRaiser::Deliver(const Engine::Collision& collision) {
    Happened(collision.OtherObject.Get(), collision, "[CollisionEventRaiser]: ");
}

}  // namespace VornFramework
