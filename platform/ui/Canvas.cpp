/*
 * Works out a canvas's layout rectangles and finds the canvas a widget belongs to. Group opacity
 * and interactivity are not cached: each query walks from the object up through its parents.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WidgetInput.h"

namespace Engine {

glm::vec2 Canvas::Size() const {
    if (RenderMode == CanvasRenderMode::WorldSpace) {
        // A world-space canvas without a UiRect falls through to the screen mapping's size.
        if (const UiRect* rect = GetComponent<UiRect>()) return rect->Size;
    }
    return Mapping().Size();
}

Rect Canvas::FullRect() const { return {{0.0f, 0.0f}, Size()}; }

Rect Canvas::SafeRect() const {
    const Rect full = FullRect();
    // Capped at half the size per axis: with a width of 1080, a SafeMargin of 600 becomes 540, so
    // Min and Max meet instead of crossing.
    const glm::vec2 margin = glm::min(glm::vec2(std::max(SafeMargin, 0.0f)), full.Size() * 0.5f);
    return {full.Min + margin, full.Max - margin};
}

void Canvas::OnEnable() { WidgetInput::Current(); }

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
            // Nested groups at 0.5 and 0.5 give 0.25.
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
