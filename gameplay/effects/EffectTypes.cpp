/*
 * Ties the effect components to content files in two ways. Registration gives their fields and
 * operations the names that content uses, and one rule checks the wiring that the components rely
 * on at run time. The rule follows the same references and child paths as the components do, so a
 * change to what a component needs has to be made in both places.
 */
#include "gameplay/effects/EffectTypes.h"

#include <string>

#include "framework/FrameworkRules.h"
#include "gameplay/effects/GestureTutorial.h"
#include "gameplay/effects/HitStop.h"
#include "gameplay/effects/PresentationEffects.h"
#include "gameplay/effects/ScreenShake.h"
#include "gameplay/effects/WorldLabelFocus.h"
#include "platform/ui/Label.h"

namespace GameAssets::Scripts {

void RegisterEffectTypes(Engine::TypeRegistry& registry) {
    // The public perlin is left out: OnEnable fetches it from the virtual camera and would
    // overwrite a value from content.
    registry.Component<ScreenShake>()
        .Field("virtualCamera", &ScreenShake::virtualCamera)
        .Operation("Shake", &ScreenShake::Shake);
    registry.Component<HitStop>()
        .Field("duration", &HitStop::duration)
        .Field("onResumed", &HitStop::onResumed)
        .Operation("Stop", &HitStop::Stop);
    registry.Component<CanvasRotate>();
    // Content may list labels itself; OnEnable appends the marked ones it finds to that list.
    registry.Component<CanvasRotation>().Field("canvases", &CanvasRotation::canvases);
    // No fields, since the road works from its own children alone.
    registry.Component<RoadText>();
    registry.Component<GestureTutorial>()
        .Field("content", &GestureTutorial::content)
        .Field("dragHint", &GestureTutorial::dragHint)
        .Field("crateArrow", &GestureTutorial::crateArrow)
        .Field("throwHint", &GestureTutorial::throwHint)
        .Field("onGameStart", &GestureTutorial::onGameStart)
        .Field("onFirstTutorialShowed", &GestureTutorial::onFirstTutorialShowed);
    registry.Component<WorldLabelFocus>()
        .Field("showDistance", &WorldLabelFocus::showDistance)
        .Field("farAlpha", &WorldLabelFocus::farAlpha)
        .Field("hud", &WorldLabelFocus::hud);
    registry.Component<CameraAspectSetter>()
        .Field("aspect", &CameraAspectSetter::aspect)
        .Field("camera", &CameraAspectSetter::camera);
}

namespace {

// Mistakes are reported and not thrown, so one review can list them across all roots.
void EffectsRule(Engine::ContentReview& review) {
    review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
        for (ScreenShake* shake : root.GetComponentsInChildren<ScreenShake>(true)) {
            Tessel::RequireReference(review, *shake, "virtualCamera", shake->virtualCamera);
            // Shake sets its amplitude on this noise stage and has nothing to write to without
            // one. The null test leaves an empty reference to the check above.
            if (shake->virtualCamera && !shake->virtualCamera->Noise()) {
                review.Problem(*shake, "/fields/virtualCamera",
                               "the shake camera needs an Engine.CameraNoise beside it");
            }
        }
        for (GestureTutorial* tutorial : root.GetComponentsInChildren<GestureTutorial>(true)) {
            // GestureTutorial::OnCreate uses all six references without testing them, so each one
            // must be set before the object is created.
            Tessel::RequireReference(review, *tutorial, "content", tutorial->content);
            Tessel::RequireReference(review, *tutorial, "dragHint", tutorial->dragHint);
            Tessel::RequireReference(review, *tutorial, "crateArrow", tutorial->crateArrow);
            Tessel::RequireReference(review, *tutorial, "throwHint", tutorial->throwHint);
            Tessel::RequireReference(review, *tutorial, "onGameStart", tutorial->onGameStart);
            Tessel::RequireReference(review, *tutorial, "onFirstTutorialShowed",
                                     tutorial->onFirstTutorialShowed);
        }
        for (CameraAspectSetter* setter : root.GetComponentsInChildren<CameraAspectSetter>(true)) {
            Tessel::RequireReference(review, *setter, "aspect", setter->aspect);
            Tessel::RequireReference(review, *setter, "camera", setter->camera);
            // Compares the objects themselves, so a camera on a parent or child of the setter is
            // reported too.
            if (setter->camera && &setter->camera->Owner() != &setter->Owner()) {
                review.Problem(*setter, "/fields/camera",
                               "the camera must be the one on the setter's own object");
            }
        }
        for (RoadText* road : root.GetComponentsInChildren<RoadText>(true)) {
            // Takes the path of RoadText::OnEnable, from tile to first child to its first child,
            // but tests each step. OnEnable throws at the first bad tile, while this names every
            // bad one.
            const auto& tiles = road->Owner().Children();
            for (size_t i = 0; i < tiles.size(); ++i) {
                const Engine::SceneObject* part =
                    tiles[i]->Children().empty() ? nullptr : tiles[i]->Children().front();
                const Engine::SceneObject* holder =
                    part && !part->Children().empty() ? part->Children().front() : nullptr;
                // A null from either step above ends up here, so a tile without a child, without a
                // grandchild or without the label gives the same problem. The index counts from 0:
                // of 10 tiles, tile 0 is the one that reads "10X".
                if (!holder || !holder->GetComponent<Engine::RichLabel>()) {
                    review.Problem(*road, "",
                                   "road tile " + std::to_string(i) + " ('" + tiles[i]->Name() +
                                       "') needs a rich-text label on its first child's first child");
                }
            }
        }
    });
}

}  // namespace

std::vector<Engine::ContentRule> EffectContentRules() { return {EffectsRule}; }

}  // namespace GameAssets::Scripts
