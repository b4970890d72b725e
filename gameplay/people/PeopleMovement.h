#pragma once
// A wandering person: a throwable whose enable step replaces the lock check, so a person is never
// greyed or given a red label by the carry level; it shares the throwable's contact steps.
//
// From the moment it is enabled, every 3 seconds (firings before GameStart skipped, ending when
// the component is disabled) the agent is sent to a new wander target: the current position moved
// by moveRadius × (u.x, 0, u.z) for a uniform point u of the unit ball, at the current height, with
// the run animation switched on. Targets are measured from where the person stands then, so people
// drift. The remaining distance is watched every frame for as long as the agent exists: whenever
// it changes to 0.1 or less, the run animation goes off; while it stays the same, the run flag keeps
// its value. Nothing stops the wander while the person is carried, thrown or limp; the agent
// yields to the tween, the carrier and the body on its own.

#include "gameplay/animation/AnimationController.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/navigation/NavMeshAgent.h"

namespace GameAssets::Scripts {

class PeopleMovement final : public ThrowableObject {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.PeopleMovement")

    static constexpr double WanderInterval = 3.0;
    static constexpr float ArrivedDistance = 0.1f;

    float moveRadius = 5.0f;
    Engine::Ref<Engine::NavMeshAgent> navMeshAgent;
    Engine::Ref<AnimationController> animationController;

    // Chooses the next target and switches the run animation on.
    glm::vec3 WanderTarget();

    void OnEnable() override;

private:
    void OnRemainingDistance();
};

}  // namespace GameAssets::Scripts
