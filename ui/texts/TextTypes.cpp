/*
 * Connects the floating-text components to content files: one function registers their fields and
 * the cue's operations under the names content uses, the other hands out the rule that checks
 * spawner templates.
 */
#include "ui/texts/TextTypes.h"

#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "ui/texts/FloatingTextCue.h"
#include "ui/texts/UIHudSpawner.h"

namespace GameAssets::Scripts {

void RegisterTextTypes(Engine::TypeRegistry& registry) {
    registry.Component<UIHudSpawner>()
        .Field("labelTemplate", &UIHudSpawner::labelTemplate)
        .Field("poolAmount", &UIHudSpawner::poolAmount);
    registry.Component<FloatingTextCue>()
        .Field("target", &FloatingTextCue::target)
        .Field("message", &FloatingTextCue::message)
        .Field("color", &FloatingTextCue::color)
        .Field("offset", &FloatingTextCue::offset)
        .Operation("Show", &FloatingTextCue::Show)
        .Operation("ShowOver", &FloatingTextCue::ShowOver);
}

namespace {

// Takes a spawner through three steps: skip it if it makes no labels, report an unset template,
// then inspect the built template's root. A problem ends the work on that spawner but not the
// loop, so one pass can report several.
void LabelTemplatesRule(Engine::ContentReview& review) {
    review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
        for (const UIHudSpawner* spawner : root.GetComponentsInChildren<UIHudSpawner>(true)) {
            if (spawner->poolAmount <= 0) continue;  // makes no labels
            if (!spawner->labelTemplate.IsSet()) {
                review.Problem(*spawner, "/fields/labelTemplate", "the spawner needs a label template");
                continue;
            }
            // A template that does not build is reported by the file check.
            const Engine::SceneObject* label = review.BuiltTemplate(spawner->labelTemplate.path);
            // Both parts are needed at run time: OnFirstFrame throws without the RichLabel, and
            // RectOf throws without the UiRect once a text is placed.
            if (label &&
                (!label->GetComponent<Engine::UiRect>() || !label->GetComponent<Engine::RichLabel>())) {
                review.Problem(*label, "",
                               "a floating text's root needs an " +
                                   std::string(Engine::UiRect::StaticTypeName) + " and an " +
                                   std::string(Engine::RichLabel::StaticTypeName) +
                                   " (the spawner places and writes it)");
            }
        }
    });
}

}  // namespace

std::vector<Engine::ContentRule> TextContentRules() { return {LabelTemplatesRule}; }

}  // namespace GameAssets::Scripts
