/*
 * Invokes a component's responses on an update in which its key went down, provided the run-wide
 * flag, off by default, was switched on.
 */
#include "app/DebugKeys.h"

#include "platform/input/Input.h"

namespace Overhead {

void DebugKeyBinding::OnUpdate() {
    if (activeForRun && Engine::Input::Current().GetKeyDown(Key)) OnPressed.Invoke();
}

void RegisterDebugKeyTypes(Engine::TypeRegistry& registry) {
    registry.Component<DebugKeyBinding>()
        .Field("Key", &DebugKeyBinding::Key)
        .Field("OnPressed", &DebugKeyBinding::OnPressed);
}

}  // namespace Overhead
