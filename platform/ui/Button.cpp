/*
 * Gates clicks on the button's own state and its enabled canvas groups; a refused click never
 * invokes OnClick.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace Engine {

bool Button::CanBeClicked() const {
    return IsActiveAndEnabled() && !IsDestroyPending() && Interactable &&
           CanvasGroup::AllowsInteraction(Owner());
}

bool Button::Click() {
    if (!CanBeClicked()) return false;
    OnClick.Invoke();
    return true;
}

}  // namespace Engine
