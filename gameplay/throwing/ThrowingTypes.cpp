/*
 * Ties field names used in content to ThrowController's public members: the carry flag and power,
 * and the references to movement, animation, aiming, collider and interface objects. The
 * controller's private state, such as its experience, tweens and last thrown object, is not
 * registered here, so it starts from the defaults in the class.
 */
#include "gameplay/throwing/ThrowingTypes.h"

#include "gameplay/animation/AnimationController.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/throwing/ThrowController.h"

namespace GameAssets::Scripts {

void RegisterThrowingTypes(Engine::TypeRegistry& registry) {
    registry.Component<ThrowController>()
        .Field("IsCarrying", &ThrowController::IsCarrying)
        .Field("CarryPower", &ThrowController::CarryPower)
        .Field("playerMovement", &ThrowController::playerMovement)
        .Field("animationController", &ThrowController::animationController)
        .Field("aimIndicator", &ThrowController::aimIndicator)
        .Field("coll", &ThrowController::coll)
        .Field("levelText", &ThrowController::levelText)
        .Field("xpSlider", &ThrowController::xpSlider)
        .Field("bodyVisual", &ThrowController::bodyVisual);
}

}  // namespace GameAssets::Scripts
