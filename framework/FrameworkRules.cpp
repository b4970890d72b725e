/*
 * Checks the framework's components under every built root for set-up that could not work in play.
 * One rule compares the tags of contact raisers with the project's tags; the other looks for unset
 * references and for scene names outside the build. Both only report, so one pass can list several
 * problems, each with the path of the field to mend.
 */
#include "framework/FrameworkRules.h"

#include <algorithm>

#include "framework/raisers/ContactRaisers.h"
#include "framework/raisers/RandomRaisers.h"
#include "framework/utilities/Utilities.h"

namespace Tessel {

namespace {

// Raiser can be any component type with a string field named tag, which lets trigger and collision
// raisers share one check.
template <typename Raiser>
void CheckTags(Engine::ContentReview& review, const Engine::SceneObject& root) {
    for (Raiser* raiser : root.GetComponentsInChildren<Raiser>(true)) {
        if (!review.Settings().HasTag(raiser->tag)) {
            review.Problem(*raiser, "/fields/tag",
                           "the tag '" + raiser->tag + "' is not one of the project's tags");
        }
    }
}

void RaiserTagsRule(Engine::ContentReview& review) {
    review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
        CheckTags<VornFramework::TriggerEventRaiser>(review, root);
        CheckTags<VornFramework::CollisionEventRaiser>(review, root);
    });
}

void UtilityReferencesRule(Engine::ContentReview& review) {
    review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
        for (auto* c : root.GetComponentsInChildren<VornFramework::DestroyComponent>(true)) {
            RequireReference(review, *c, "componentToDestroy", c->componentToDestroy);
        }
        for (auto* c : root.GetComponentsInChildren<VornFramework::UiText>(true))
            RequireReference(review, *c, "text", c->text);
        for (auto* c : root.GetComponentsInChildren<VornFramework::SceneSwitch>(true)) {
            const auto& scenes = review.Settings().BuildScenes;
            // The name must equal a build entry exactly, letter case included: \"main\" does not
            // match \"Main\".
            if (std::find(scenes.begin(), scenes.end(), c->sceneName) == scenes.end()) {
                review.Problem(*c, "/fields/sceneName", "'" + c->sceneName + "' is not a scene of the build");
            }
        }
        for (auto* c : root.GetComponentsInChildren<VornFramework::RandomGameEventProxy>(true)) {
            RequireReference(review, *c, "gameEvent", c->gameEvent);
        }
        for (auto* c : root.GetComponentsInChildren<VornFramework::RandomTextEventRaiser>(true)) {
            RequireReference(review, *c, "gameEvent", c->gameEvent);
            // One label is enough, so only a raiser with neither is reported. The path stops at
            // /fields because setting either field would cure it.
            if (!c->richTextField && !c->plainTextField) {
                review.Problem(*c, "/fields",
                               "set 'richTextField' or 'plainTextField': the texts have nowhere to show");
            }
        }
    });
}

}  // namespace

std::vector<Engine::ContentRule> FrameworkContentRules() { return {RaiserTagsRule, UtilityReferencesRule}; }

}  // namespace Tessel
