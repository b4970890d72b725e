/*
 * Computes a widget's rectangle by climbing to its canvas and then placing each UiRect inside the
 * one above it, from the outermost down.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/SceneObject.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"

namespace Engine {

Rect UiRect::PlaceIn(const Rect& parent, const Rect& safe) const {
    Rect within = parent;
    if (SafeArea) {
        within.Min = glm::max(parent.Min, safe.Min);
        // The outer max keeps the size from going negative when the two do not overlap: parent 0
        // to 10 with safe 20 to 100 gives 20 to 20.
        within.Max = glm::max(within.Min, glm::min(parent.Max, safe.Max));
    }
    const glm::bvec2 stretched{Stretch == UiStretch::Horizontal || Stretch == UiStretch::Both,
                               Stretch == UiStretch::Vertical || Stretch == UiStretch::Both};
    // Stretched in a parent 200 wide, a Size of -80 gives 120; with a centred pivot and no offset,
    // it spans 40 to 160.
    const glm::vec2 size =
        glm::max(glm::mix(Size, within.Size() + Size, glm::vec2(stretched)), glm::vec2(0.0f));
    const glm::vec2 anchor = glm::mix(Anchor, Pivot, glm::vec2(stretched));
    const glm::vec2 min = within.Min + within.Size() * anchor + Position - size * Pivot;
    return {min, min + size};
}

Rect UiRect::ScreenRect() const {
    const Canvas* canvas = Canvas::Of(Owner());
    const Rect full = canvas ? canvas->FullRect() : Rect{{0.0f, 0.0f}, ReferenceResolution};
    // The canvas's own object ignores its UiRect's fields.
    if (canvas && &canvas->Owner() == &Owner()) return full;
    return RectWithin(full, canvas ? canvas->SafeRect() : full);
}

// Every widget up the chain to the canvas has the same canvas, so it is looked for once.
Rect UiRect::RectWithin(const Rect& full, const Rect& safe) const {
    // The nearest UiRect resolves its own ancestors by recursion, so this loop goes no further
    // than that.
    for (const SceneObject* ancestor = Owner().Parent(); ancestor; ancestor = ancestor->Parent()) {
        if (ancestor->GetComponent<Canvas>()) break;
        if (const UiRect* parent = ancestor->GetComponent<UiRect>())
            return PlaceIn(parent->RectWithin(full, safe), safe);
    }
    return PlaceIn(full, safe);
}

}  // namespace Engine
