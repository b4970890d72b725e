#pragma once
// Which throwables' level badges show, and how strongly: only those that matter to the player
// now. A badge shows when its throwable lies within `showDistance` of the character (on the
// ground plane) or in the character's section (between the same two platform gates), fading from
// full at half that distance to `farAlpha` at one and a half times it; it hides wherever it would
// cover one of the `hud` widgets. Each shown badge wears the colour code of
// ThrowableObject::PaintBadge for the character's carry level. A badge its throwable has hidden
// (unlocked, touched) stays hidden.
//
// Runs after the per-frame updates, when everything has moved; a badge's opacity is its label's
// CanvasGroup, added where the template has none. The throwables and gates are gathered again
// whenever one of them has gone (a level reloaded in place).

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace Engine {
class Camera;
}

namespace GameAssets::Scripts {

class ThrowableObject;

class WorldLabelFocus final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.WorldLabelFocus")

    float showDistance = 12.0f;
    float farAlpha = 0.35f;
    std::vector<Engine::Ref<Engine::SceneObject>> hud;

    void OnLateUpdate() override;

    // The opacity of a badge `distance` from the character; `inSection` keeps a far one shown.
    float BadgeAlpha(float distance, bool inSection) const;

private:
    struct Badge {
        Engine::Ref<ThrowableObject> throwable;
        Engine::Ref<Engine::CanvasGroup> group;
    };
    // Where the camera and the hud widgets are this frame: the same for every badge.
    struct HudView {
        const Engine::Camera* camera = nullptr;
        Engine::ScreenMapping mapping;
        std::vector<Engine::Rect> widgets;  // the shown ones' screen rectangles
    };
    void Gather();
    int SectionOf(float z) const;
    HudView LookAtHud() const;
    static bool CoversHud(const Engine::SceneObject& label, const HudView& view);

    std::vector<Badge> badges;
    std::vector<Engine::Ref<Engine::SceneObject>> gateObjects;
    std::vector<float> gates;  // world Z of each platform's gate, ascending
};

}  // namespace GameAssets::Scripts
