/*
 * Runs the tutorial as steps that only move forward. OnCreate hides the markers and arms the cue,
 * whose callback reaches Begin; after that each late update tests the goal of the current step and
 * places its marker. Enter makes every step change, and Show makes every change of visibility
 * after creation.
 */
#include "gameplay/effects/GestureTutorial.h"

#include <limits>

#include "gameplay/config/SceneSearch.h"
#include "gameplay/enemies/EnemyHandler.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace GameAssets::Scripts {

void GestureTutorial::OnCreate() {
    // Hidden directly and not through Show, so the starting state leaves no trace lines.
    for (Engine::SceneObject* object : {content.Get(), dragHint.Get(), crateArrow.Get(), throwHint.Get()}) {
        object->SetActive(false);
    }
    cue.Watch(*onGameStart, *onFirstTutorialShowed, subscriptions, [this] { Begin(); });
}

void GestureTutorial::Begin() {
    // Only the first call gets past this, so a repeated cue cannot restart the tutorial.
    if (step != Step::Waiting) return;
    Show(*content, true);
    Enter(Step::Drag);
}

void GestureTutorial::Enter(Step next) {
    step = next;
    Show(*dragHint, step == Step::Drag);
    Show(*crateArrow, false);  // placed, and shown, once it has a target
    Show(*throwHint, false);
    // Measured from where the character stands when the step begins, so earlier movement does not
    // count.
    if (step == Step::Drag) dragFrom = ThrowController::Require().GetTransform().Position();
    if (step == Step::Done) Show(*content, false);
}

void GestureTutorial::OnLateUpdate() {
    if (step == Step::Waiting || step == Step::Done) return;
    const ThrowController& hands = ThrowController::Require();
    const glm::vec3 at = hands.GetTransform().Position();
    // Separate tests, not an else chain: a step entered here is tested at once. A character that
    // has moved far enough and already carries something goes from Drag to Throw in one update.
    if (step == Step::Drag && GroundDistance(at, dragFrom) >= MoveToLearn) Enter(Step::Crate);
    if (step == Step::Crate && hands.IsCarrying) Enter(Step::Throw);
    if (step == Step::Throw && hands.HasThrown()) Enter(Step::Done);

    if (step == Step::Crate) {
        const ThrowableObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const ThrowableObject* throwable : Engine::Runtime::Current().FindAll<ThrowableObject>(false)) {
            // A level equal to the carry power can be lifted: with power 3, level 3 stays in and
            // level 4 is skipped.
            if (throwable->ReturnLevel() > hands.CarryPower || &throwable->Owner() == hands.CarryingObject())
                continue;
            const float distance = GroundDistance(throwable->GetTransform().Position(), at);
            if (distance < best) best = distance, nearest = throwable;
        }
        // PlaceAt runs before Show, so the arrow is already in position when it appears; with no
        // target it is not called and the arrow hides.
        Show(*crateArrow, nearest && PlaceAt(*crateArrow, nearest->GetTransform().Position() +
                                                              glm::vec3(0.0f, OverCrate, 0.0f)));
    } else if (step == Step::Throw) {
        const Enemy* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        if (const EnemyHandler* handler = EnemyHandler::Instance()) {
            for (const Engine::Ref<Enemy>& enemy : handler->enemys) {
                if (!enemy || enemy->isDead) continue;
                const float distance = GroundDistance(enemy->GetTransform().Position(), at);
                if (distance < best) best = distance, nearest = enemy.Get();
            }
        }
        Show(*throwHint, nearest && PlaceAt(*throwHint, nearest->GetTransform().Position() +
                                                            glm::vec3(0.0f, OverEnemy, 0.0f)));
    }
}

// Also returns false when there is no main camera, no UiRect on the marker or no canvas around it.
bool GestureTutorial::PlaceAt(Engine::SceneObject& marker, const glm::vec3& world) {
    const Engine::Camera* camera = Engine::Camera::Main();
    Engine::UiRect* rect = marker.GetComponent<Engine::UiRect>();
    const Engine::Canvas* canvas = Engine::Canvas::Of(marker);
    if (!camera || !rect || !canvas) return false;
    const Engine::ScreenMapping mapping = canvas->Mapping();
    const glm::vec3 projected = camera->WorldToScreenPoint(world, mapping.Pixels);
    if (projected.z < camera->NearClip) return false;
    // Turns pixels into canvas units: at a scale of 2, pixel (600, 400) becomes (300, 200).
    rect->Position = glm::vec2(projected) / mapping.Scale();
    return true;
}

void GestureTutorial::Show(Engine::SceneObject& object, bool shown) {
    // Called on every late update for the current marker, so this test keeps the trace to real
    // changes.
    if (object.ActiveSelf() == shown) return;
    object.SetActive(shown);
    Engine::Runtime::Current().Trace().Record("tutorial", {{"object", object.Path()}, {"shown", shown}});
}

}  // namespace GameAssets::Scripts
