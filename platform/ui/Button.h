#pragma once
// A clickable widget. Fingers reach it through the input service: a finger that goes down and
// comes up again over the same button clicks it (see Input.h); scripted input clicks it by path.

#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"

namespace Engine {

class Button final : public Component {
public:
    OVERHEAD_TYPE("Engine.Button")

    ResponseList<> OnClick;
    bool Interactable = true;

    // Enabled on an active object, Interactable, and not under a non-interactable CanvasGroup.
    bool CanBeClicked() const;
    // Invokes OnClick when the button can be clicked; returns whether it did.
    bool Click();
};

}  // namespace Engine
