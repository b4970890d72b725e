/*
 * Binds the movement component's references and two of its calls to their content names. All three
 * references are marked as required, because the movement and finish steps use them without a null
 * check.
 */
#include "gameplay/player/PlayerTypes.h"

#include "gameplay/player/PlayerMovement.h"

namespace GameAssets::Scripts {

void RegisterPlayerTypes(Engine::TypeRegistry& registry) {
    registry.Component<PlayerMovement>()
        .Field("dynamicJoystick", &PlayerMovement::dynamicJoystick)
        .Field("animationController", &PlayerMovement::animationController)
        .Field("rigidbody", &PlayerMovement::rigidbody)
        .Required({"dynamicJoystick", "animationController", "rigidbody"})
        .Operation("EndGame", &PlayerMovement::EndGame)
        .Operation("SetSpeed", &PlayerMovement::SetSpeed);
}

}  // namespace GameAssets::Scripts
