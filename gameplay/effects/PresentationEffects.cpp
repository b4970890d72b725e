/*
 * Turns the marked labels the way the main camera looks and numbers the tiles of a road. Labels
 * are gathered on enable and written in the late update, which skips those that already hold the
 * right rotation; the road is numbered on enable only.
 */
#include "gameplay/effects/PresentationEffects.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

namespace {
constexpr uint32_t NeverTurned = ~0u;
}  // namespace

void CanvasRotation::OnEnable() {
    for (CanvasRotate* canvas : Engine::Runtime::Current().FindAll<CanvasRotate>(false))
        canvases.emplace_back(canvas);
    // The resize in OnLateUpdate refills the emptied list with NeverTurned, so the labels are due
    // for a fresh write.
    turnedAt.clear();
}

void CanvasRotation::OnLateUpdate() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const glm::quat facing = Engine::LookRotation(camera->GetTransform().Forward(), glm::vec3(0, 1, 0));
    const bool sameFacing = facing == turnedTo;
    turnedTo = facing;
    turnedAt.resize(canvases.size(), NeverTurned);
    for (size_t i = 0; i < canvases.size(); ++i) {
        CanvasRotate* canvas = canvases[i].Get();
        if (!canvas) continue;
        Engine::Transform& t = canvas->GetTransform();
        if (sameFacing && t.WorldChanges() == turnedAt[i]) continue;
        t.SetRotation(facing);
        // Read after the write, because SetRotation can raise the count itself and an earlier
        // reading would look like a later move.
        turnedAt[i] = t.WorldChanges();
    }
}

namespace {

Engine::SceneObject& FirstChild(const Engine::SceneObject& object) {
    if (object.Children().empty()) {
        throw Engine::MissingReferenceError("Road tile part '" + object.Path() +
                                            "' has no child to carry its label");
    }
    return *object.Children().front();
}

}  // namespace

void RoadText::OnEnable() {
    const auto& tiles = Owner().Children();
    const size_t count = tiles.size();
    for (size_t i = 0; i < count; ++i) {
        Engine::SceneObject& holder = FirstChild(FirstChild(*tiles[i]));
        auto* label = holder.GetComponent<Engine::RichLabel>();
        if (!label)
            throw Engine::MissingReferenceError("Road tile label '" + holder.Path() +
                                                "' has no rich-text label");
        // Three tiles read "3X", "2X" and "1X".
        label->SetText(std::to_string(count - i) + "X");
    }
}

}  // namespace GameAssets::Scripts
