/*
 * Hands changes of the enabled flag to the runtime's lifecycle, and creates the signal streams
 * only when one is first asked for.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentSignals.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace Engine {

Component::Component() = default;
// Defined here because destroying the signals pointer needs the complete ComponentSignals type.
Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->GetTransform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Without an owner in a live scene only the flag changes and no hook runs.
    if (owner && owner->GetScene().IsLive()) Runtime::Current().Lifecycle().Refresh(*this);
}

Observable<Unit> Component::OnDisableSignal() {
    if (!signals) signals = std::make_unique<ComponentSignals>();
    return signals->disabled.AsObservable();
}

Observable<Unit> Component::OnDestroySignal() {
    if (!signals) signals = std::make_unique<ComponentSignals>();
    return signals->destroyed.AsObservable();
}

}  // namespace Engine
