/*
 * Sets the opacity of the badges on throwables in each late update. Gather collects the badges and
 * the Z positions of the bridges, which divide the course into sections. Distance from the
 * character and a shared section then decide how strongly a badge shows, and one that would
 * overlap a HUD widget is hidden. Gathered references are tested for loss before each use, and one
 * lost reference rebuilds both lists.
 */
#include "gameplay/effects/WorldLabelFocus.h"

#include <algorithm>
#include <optional>

#include "gameplay/config/SceneSearch.h"
#include "gameplay/platforms/Platform.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/UiHitTest.h"

namespace GameAssets::Scripts {

float WorldLabelFocus::BadgeAlpha(float distance, bool inSection) const {
    // Beyond showDistance only badges in the character's own section remain. With showDistance 10
    // and farAlpha 0.4, alpha is 1 up to distance 5, 0.7 at 10 and 0.4 from 15 on; at 12 in
    // another section it is 0.
    if (distance > showDistance && !inSection) return 0.0f;
    const float fadeFrom = showDistance * 0.5f;
    const float fadeTo = showDistance * 1.5f;
    const float t = std::clamp((distance - fadeFrom) / (fadeTo - fadeFrom), 0.0f, 1.0f);
    return 1.0f + (farAlpha - 1.0f) * t;
}

void WorldLabelFocus::Gather() {
    badges.clear();
    for (ThrowableObject* throwable : Engine::Runtime::Current().FindAll<ThrowableObject>(true)) {
        Engine::SceneObject* label = throwable->canvas.Get();
        if (!label) continue;
        Engine::CanvasGroup* group = label->GetComponent<Engine::CanvasGroup>();
        // The group carries the alpha, so a label that has none is given one here.
        if (!group) group = &label->AddComponent<Engine::CanvasGroup>();
        badges.push_back({*throwable, *group});
    }
    gateObjects.clear();
    gates.clear();
    for (Platform* platform : Engine::Runtime::Current().FindAll<Platform>(true)) {
        if (!platform->bridgeAnimation) continue;
        Engine::SceneObject& bridge = platform->bridgeAnimation->Owner();
        gateObjects.emplace_back(bridge);
        gates.push_back(bridge.GetTransform().Position().z);
    }
    // SectionOf searches by halves and needs ascending order. After the sort an index into gates
    // no longer matches gateObjects, which serves only to notice a lost bridge.
    std::sort(gates.begin(), gates.end());
}

int WorldLabelFocus::SectionOf(float z) const {
    // Counts the gates that lie below z: with gates at 20 and 50, z 10 gives 0, 35 gives 1 and 60
    // gives 2. A z of exactly 20 still gives 0.
    return static_cast<int>(std::lower_bound(gates.begin(), gates.end(), z) - gates.begin());
}

WorldLabelFocus::HudView WorldLabelFocus::LookAtHud() const {
    HudView view;
    view.camera = Engine::Camera::Main();
    view.mapping = Engine::Screen::Current().Mapping();
    for (const Engine::Ref<Engine::SceneObject>& widget : hud) {
        if (!widget || !widget->ActiveInHierarchy()) continue;
        if (const std::optional<Engine::Rect> rect = Engine::ScreenRectOf(*widget))
            view.widgets.push_back(*rect);
    }
    return view;
}

bool WorldLabelFocus::CoversHud(const Engine::SceneObject& label, const HudView& view) {
    const Engine::Canvas* canvas = label.GetComponent<Engine::Canvas>();
    if (!view.camera || !canvas) return false;
    // Where the renderer draws a facing label: centred on its projected position, in the units
    // of the screen's default mapping.
    const glm::vec3 projected =
        view.camera->WorldToScreenPoint(label.GetTransform().Position(), view.mapping.Pixels);
    if (projected.z < view.camera->NearClip) return false;
    const glm::vec2 centre = glm::vec2(projected) / view.mapping.Scale();
    const glm::vec2 half = canvas->Size() * 0.5f;
    return std::any_of(view.widgets.begin(), view.widgets.end(), [&](const Engine::Rect& rect) {
        // Strict comparisons, so rectangles that merely touch do not count as covering.
        return centre.x + half.x > rect.Min.x && centre.x - half.x < rect.Max.x &&
               centre.y + half.y > rect.Min.y && centre.y - half.y < rect.Max.y;
    });
}

void WorldLabelFocus::OnLateUpdate() {
    const ThrowController* hands = ThrowController::Instance();
    if (!hands) return;
    // An empty list counts as stale, so gathering is tried again until there is a badge.
    const bool stale =
        badges.empty() ||
        std::any_of(badges.begin(), badges.end(), [](const Badge& b) { return !b.throwable || !b.group; }) ||
        std::any_of(gateObjects.begin(), gateObjects.end(), [](const auto& gate) { return !gate; });
    if (stale) Gather();
    const glm::vec3 at = hands->GetTransform().Position();
    const int playerSection = SectionOf(at.z);
    std::optional<HudView> view;  // looked at once, when a shown badge first needs it
    for (const Badge& badge : badges) {
        ThrowableObject& throwable = *badge.throwable;
        Engine::SceneObject& label = *throwable.canvas;
        if (!label.ActiveInHierarchy()) continue;
        const glm::vec3 where = throwable.GetTransform().Position();
        const float distance = GroundDistance(where, at);
        float alpha = BadgeAlpha(distance, SectionOf(where.z) == playerSection);
        // The alpha test comes first, so the HUD is not looked at for hidden badges; the view made
        // for the first shown one serves the rest of this update.
        if (alpha > 0.0f && CoversHud(label, view ? *view : view.emplace(LookAtHud()))) alpha = 0.0f;
        badge.group->SetAlpha(alpha);
        // Equal power and level count as liftable, as in the tutorial's choice of crate.
        if (alpha > 0.0f) throwable.PaintBadge(hands->CarryPower >= throwable.ReturnLevel());
    }
}

}  // namespace GameAssets::Scripts
