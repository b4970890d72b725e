/*
 * Ties the names that content files use to the navigation components' members, so both component
 * types can be set up from data.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"

namespace Engine {

void RegisterNavigationTypes(TypeRegistry& registry) {
    registry.Component<NavMeshSurface>().Field("Walkable", &NavMeshSurface::Walkable);
    // Settings go through the agent's setters, so a value from content takes the same path as one
    // set in code.
    registry.Component<NavMeshAgent>()
        .Property("Speed", &NavMeshAgent::SetSpeed)
        .Property("Acceleration", &NavMeshAgent::SetAcceleration)
        .Property("AngularSpeed", &NavMeshAgent::SetAngularSpeed)
        .Property("StoppingDistance", &NavMeshAgent::SetStoppingDistance)
        .Property("Radius", &NavMeshAgent::SetRadius)
        .Property("Height", &NavMeshAgent::SetHeight)
        .Operation("Stop", &NavMeshAgent::Stop)
        .Operation("Resume", &NavMeshAgent::Resume);
}

}  // namespace Engine
