#include "gameplay/effects/PresentationEffects.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

void CanvasRotation::OnEnable() {
    for (CanvasRotate* canvas : Engine::Runtime::Current().FindAll<CanvasRotate>(false)) canvases.emplace_back(canvas);
}

void CanvasRotation::OnLateUpdate() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const glm::quat facing = Engine::LookRotation(camera->GetTransform().Forward(), glm::vec3(0, 1, 0));
    for (const Engine::Ref<CanvasRotate>& canvas : canvases) {
        if (canvas) canvas->GetTransform().SetRotation(facing);
    }
}

namespace {

Engine::SceneObject& FirstChild(const Engine::SceneObject& object) {
    if (object.Children().empty()) {
        throw Engine::MissingReferenceError("Road tile part '" + object.Path() + "' has no child to carry its label");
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
        if (!label) throw Engine::MissingReferenceError("Road tile label '" + holder.Path() + "' has no rich-text label");
        label->SetText(std::to_string(count - i) + "X");
    }
}

}  // namespace GameAssets::Scripts
