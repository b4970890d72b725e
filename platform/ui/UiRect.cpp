#include "platform/ui/UiRect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace Engine {

Rect UiRect::PlaceIn(const Rect& parent) const {
    const glm::vec2 anchorPoint = parent.Min + parent.Size() * Anchor;
    const glm::vec2 min = anchorPoint + Position - Size * Pivot;
    return {min, min + Size};
}

Rect UiRect::ScreenRect(const glm::vec2& canvasSize) const {
    const Rect canvas{{0.0f, 0.0f}, canvasSize};
    const SceneObject& self = Owner();
    if (self.GetComponent<Canvas>()) return canvas;
    for (const SceneObject* ancestor = self.Parent(); ancestor; ancestor = ancestor->Parent()) {
        if (ancestor->GetComponent<Canvas>()) break;
        if (const UiRect* parent = ancestor->GetComponent<UiRect>())
            return PlaceIn(parent->ScreenRect(canvasSize));
    }
    return PlaceIn(canvas);
}

}  // namespace Engine
