/*
 * Runs a person's wandering on two streams: a timer that hands the agent new targets, and a watch
 * on the remaining distance that ends the run animation.
 */
#include "gameplay/people/PeopleMovement.h"

#include "flow/state/EventManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"

namespace GameAssets::Scripts {

void PeopleMovement::OnEnable() {
    EventManager& events = EventManager::Require();
    // The timer counts from enabling, not from GameStart, so the first target can come up to 3
    // seconds after the start.
    const auto wander = Engine::Streams::Interval(WanderInterval)
                            .SkipUntil(events.GetEvent(GameEventType::GameStart).AsObservable());
    Engine::Streams::TakeUntilDisable(wander, *this).Subscribe([this](const Engine::Unit&) {
        navMeshAgent->SetDestination(WanderTarget());
    });

    Engine::NavMeshAgent& agent = *navMeshAgent;
    // The watch polls through a Ref, so a destroyed agent reads as 0.
    const Engine::Ref<Engine::NavMeshAgent> watched(agent);
    const auto distance = Engine::Streams::ObserveEveryValueChanged<float>([watched] {
        const Engine::NavMeshAgent* a = watched.Get();
        return a ? a->RemainingDistance() : 0.0f;
    });
    Engine::Streams::TakeUntilDestroy(distance, agent).Subscribe([this](const float&) {
        OnRemainingDistance();
    });
}

void PeopleMovement::OnRemainingDistance() {
    if (navMeshAgent->RemainingDistance() <= ArrivedDistance) animationController->RunAnimation(false);
}

glm::vec3 PeopleMovement::WanderTarget() {
    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 u = Engine::Runtime::Current().Rng().InsideUnitSphere();
    // From (2, 0, 3) with radius 5 and u = (0.4, 0.9, -0.2) the target is (4, 0, 2).
    const glm::vec3 target(p.x + u.x * moveRadius, p.y, p.z + u.z * moveRadius);
    animationController->RunAnimation(true);
    return target;
}

}  // namespace GameAssets::Scripts
