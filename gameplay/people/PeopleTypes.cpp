/*
 * Registers the people components, so that content files can set their fields and call the pick-up
 * by name.
 */
#include "gameplay/people/PeopleTypes.h"

#include "gameplay/people/PeopleAnimation.h"
#include "gameplay/people/PeopleMovement.h"

namespace GameAssets::Scripts {

void RegisterPeopleTypes(Engine::TypeRegistry& registry) {
    registry.Component<PeopleMovement>()
        .Inherits<ThrowableObject>()
        .Field("moveRadius", &PeopleMovement::moveRadius)
        .Field("navMeshAgent", &PeopleMovement::navMeshAgent)
        .Field("animationController", &PeopleMovement::animationController);
    // The pick-up flag is not registered: it starts false and is set by OnPickUp alone, so content
    // can change it only through that operation.
    registry.Component<PeopleAnimation>()
        .Field("animator", &PeopleAnimation::animator)
        .Field("ragdollController", &PeopleAnimation::ragdollController)
        .Field("skinnedMeshRenderer", &PeopleAnimation::skinnedMeshRenderer)
        .Operation("OnPickUp", &PeopleAnimation::OnPickUp);
}

}  // namespace GameAssets::Scripts
