#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace Engine {

std::string_view ToString(CanvasRenderMode mode) {
    return mode == CanvasRenderMode::ScreenSpace ? "ScreenSpace" : "WorldSpace";
}

glm::vec2 Canvas::Size() const {
    if (RenderMode == CanvasRenderMode::WorldSpace) {
        if (const UiRect* rect = GetComponent<UiRect>()) return rect->Size;
    }
    return ReferenceResolution;
}

Canvas* Canvas::Of(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float result = 1.0f;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->Enabled()) result *= group->alpha;
        }
    }
    return result;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->Enabled() && !group->Interactable) return false;
        }
    }
    return true;
}

}  // namespace Engine
