#pragma once
// The first level's tutorial as gestures, not a paragraph. Armed like a TutorialPanel (by the
// level's tutorial announcing itself, see TutorialCue.h), it shows `content` at the game start and
// walks through three steps, each shown until the player has done it:
//   1. `dragHint` (a hand dragging where the joystick takes fingers, "DRAG TO MOVE") until the
//      character has moved MoveToLearn units;
//   2. `crateArrow` over the nearest throwable the character can lift, following it on screen,
//      until the character carries something;
//   3. `throwHint` ("RELEASE TO THROW!" over an arrow) pointing down at the nearest living enemy
//      from just above its head, so it never covers the enemy, until the character has thrown.
// Then `content` hides for good. A step whose target is gone (no liftable thing, no enemy) hides
// its marker and waits. Each change of what shows is a "tutorial" trace line.
//
// The markers are placed in the screen units of the canvas they sit on: their UiRect is anchored
// at the canvas's bottom left and its Position is set every late update from the main camera's
// projection, so it is right headless as in a window.

#include <glm/glm.hpp>

#include "flow/tutorials/TutorialCue.h"
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts {

class GestureTutorial final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.GestureTutorial")

    enum class Step { Waiting, Drag, Crate, Throw, Done };

    static constexpr float MoveToLearn = 1.0f;
    // How far above the ground the markers point: over a crate, and over an enemy's head.
    static constexpr float OverCrate = 1.7f;
    static constexpr float OverEnemy = 2.5f;

    Engine::Ref<Engine::SceneObject> content;
    Engine::Ref<Engine::SceneObject> dragHint;
    Engine::Ref<Engine::SceneObject> crateArrow;
    Engine::Ref<Engine::SceneObject> throwHint;
    Engine::Ref<Tessel::GameEvent> onGameStart;
    Engine::Ref<Tessel::GameEvent> onFirstTutorialShowed;

    void OnCreate() override;
    void OnDestroy() override { subscriptions.DisposeAll(); }
    void OnLateUpdate() override;

    Step CurrentStep() const { return step; }

private:
    void Begin();
    void Enter(Step next);
    // Puts `marker` at the screen point of `world`; false (marker hidden) when it is behind the camera.
    bool PlaceAt(Engine::SceneObject& marker, const glm::vec3& world);
    void Show(Engine::SceneObject& object, bool shown);

    Step step = Step::Waiting;
    glm::vec3 dragFrom{0.0f};
    Engine::SubscriptionBag subscriptions;
    TutorialCue cue;
};

}  // namespace GameAssets::Scripts
