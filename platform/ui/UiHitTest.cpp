/*
 * Finds what lies under a screen point by testing the rectangles of buttons, then of images, after
 * converting the point to the units of each widget's canvas.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Engine {

std::optional<Rect> ScreenRectOf(const SceneObject& object) {
    const UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) return std::nullopt;
    const Canvas* canvas = Canvas::Of(object);
    if (!canvas || canvas->RenderMode != CanvasRenderMode::ScreenSpace || !canvas->IsActiveAndEnabled()) {
        return std::nullopt;
    }
    return rect->ScreenRect();
}

bool ScreenRectHolds(const SceneObject& object, const glm::vec2& point) {
    const std::optional<Rect> rect = ScreenRectOf(object);
    // The rectangle is tested first because it exists only when a canvas was found, which makes
    // the dereference of Canvas::Of valid.
    return rect && rect->Contains(Screen::Current().ToMatch(point, Canvas::Of(object)->Match));
}

Button* FindButtonAt(const glm::vec2& point) {
    Button* top = nullptr;
    for (Button* button : Runtime::Current().FindAll<Button>(false)) {
        // A later hit replaces an earlier one, so the result relies on FindAll returning buttons
        // in drawing order.
        if (button->CanBeClicked() && ScreenRectHolds(button->Owner(), point)) top = button;
    }
    return top;
}

bool IsPointOverUi(const glm::vec2& point) {
    if (FindButtonAt(point)) return true;
    // One hit is enough here, so the order of the images does not matter.
    for (const Image* image : Runtime::Current().FindAll<Image>(false)) {
        if (image->RaycastTarget && image->IsActiveAndEnabled() && ScreenRectHolds(image->Owner(), point))
            return true;
    }
    return false;
}

}  // namespace Engine
