#pragma once
// Hint content in the game scene. Once a tutorial of the current level has announced itself on
// `onFirstTutorialShowed`, every game start shows `content` for `skipTutorialDuration` seconds;
// an announcement that comes after the level has started shows it at once (see TutorialCue.h).
// The panel arms afresh on every level: the game scene, and the panel with it, is rebuilt for
// each one, which also ends its observations and its pending hide.

#include "flow/tutorials/TutorialCue.h"
#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts {

class TutorialPanel final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.TutorialPanel")

    void OnCreate() override;
    void OnDestroy() override { subscriptions.DisposeAll(); }

    float skipTutorialDuration = 1.0f;
    Engine::Ref<Engine::SceneObject> content;
    Engine::Ref<Tessel::GameEvent> onGameStart;
    Engine::Ref<Tessel::GameEvent> onFirstTutorialShowed;
    bool thisTutorialLevel = false;

private:
    // Shows or hides the content; a change is written to the trace as a "tutorial" line.
    void SetContentShown(bool shown);
    void Show();

    Engine::SubscriptionBag subscriptions;
    TutorialCue cue;
};

}  // namespace GameAssets::Scripts
