/*
 * Shows floating texts from a fixed pool of labels, with one tween for a text. OnFirstFrame fills
 * the pool, so a request made earlier finds no label and is dropped. SpawnText picks a label and
 * starts the tween, whose updates show it and move it through Place, and whose completion
 * deactivates it, which frees it again.
 */
#include "ui/texts/UIHudSpawner.h"

#include "platform/core/Runtime.h"
#include "platform/screen/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace GameAssets::Scripts {

namespace {

Engine::UiRect& RectOf(const Engine::Component& widget) {
    Engine::UiRect* rect = widget.GetComponent<Engine::UiRect>();
    if (!rect)
        throw Engine::MissingReferenceError("The floating text '" + widget.Owner().Path() +
                                            "' has no UiRect");
    return *rect;
}

}  // namespace

void UIHudSpawner::OnFirstFrame() {
    camera = Engine::Camera::Main();
    scoreTexts.clear();
    if (poolAmount <= 0) return;
    auto& templates = Engine::Runtime::Current().Service<Engine::TemplateLibrary>();
    for (int32_t i = 0; i < poolAmount; ++i) {
        Engine::SceneObject& copy = templates.Instantiate(labelTemplate, Owner().GetScene(), &Owner());
        Engine::RichLabel* label = copy.GetComponent<Engine::RichLabel>();
        if (!label) throw Engine::MissingReferenceError("The floating text template has no RichLabel");
        scoreTexts.emplace_back(label);
        copy.SetActive(false);
    }
}

void UIHudSpawner::SpawnText(Engine::SceneObject& target, const glm::vec3& offset, const std::string& message,
                             const glm::vec4& color) {
    Engine::RichLabel* chosen = nullptr;
    for (const auto& label : scoreTexts) {
        // The label's object stays inactive until the tween's first update, so the activity check
        // alone would give the same label to two requests made before then.
        if (label && !label->Owner().ActiveSelf() && !reserved.contains(label->Id())) {
            chosen = label.Get();
            break;
        }
    }
    if (!chosen) return;
    Engine::Ref<Engine::RichLabel> label(chosen);
    Engine::Ref<Engine::SceneObject> followed(&target);
    // Shared through a pointer because the lambda is not mutable and could not change a bool
    // captured by value.
    auto started = std::make_shared<bool>(false);
    reserved.insert(chosen->Id());
    const Engine::ObjectId id = chosen->Id();
    Engine::Tweens::Float(0.0f, RiseHeight, RiseDuration,
                          [this, label, followed, offset, message, color, started, id](float rise) {
                              // Released before the target check, so a target lost before the
                              // first update does not leave the label reserved.
                              reserved.erase(id);
                              if (!followed) {
                                  label->Owner().SetActive(false);
                                  return;
                              }
                              if (!*started) {
                                  *started = true;
                                  // Colour and text are set before activation, so a reused label
                                  // does not appear with its previous message.
                                  label->Color = color;
                                  label->SetText(message);
                                  label->Owner().SetActive(true);
                              }
                              Place(*label, followed->GetTransform().Position() + offset, rise);
                          })
        .SetEase(Engine::Ease::Linear)
        .SetLink(label->Owner())
        .OnComplete([label] { label->Owner().SetActive(false); });
}

void UIHudSpawner::Place(Engine::RichLabel& label, const glm::vec3& world, float rise) const {
    const Engine::Canvas* canvas = Engine::Canvas::Of(Owner());
    const glm::vec2 canvasSize = canvas ? canvas->Size() : Engine::ReferenceResolution;
    const glm::vec3 screen = camera->WorldToScreenPoint(world, canvasSize);
    const Engine::UiRect* own = GetComponent<Engine::UiRect>();
    const glm::vec2 origin = own ? own->ScreenRect().Min : glm::vec2(0.0f);
    Engine::UiRect& rect = RectOf(label);
    rect.Anchor = glm::vec2(0.0f);
    // Subtracting the rectangle's corner turns a screen point into an offset from it: point (500,
    // 300), corner (100, 50) and rise 80 give (400, 330).
    rect.Position = glm::vec2(screen) - origin + glm::vec2(0.0f, rise);
}

}  // namespace GameAssets::Scripts
