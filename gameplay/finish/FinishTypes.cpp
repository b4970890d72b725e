/*
 * Registers the three finish components under the field names that content files use.
 */
#include "gameplay/finish/FinishTypes.h"

#include "gameplay/finish/FinishEnemy.h"
#include "gameplay/finish/FinishGameplay.h"
#include "gameplay/finish/FinishPowerPanel.h"

namespace GameAssets::Scripts {

void RegisterFinishTypes(Engine::TypeRegistry& registry) {
    // finishCamera, PlayerPos and playerSpine are left out, as OnLevelLoaded finds them by tag.
    registry.Component<FinishGameplay>()
        .Field("throwCamera", &FinishGameplay::throwCamera)
        .Field("throwingObject", &FinishGameplay::throwingObject)
        .Field("midPoint", &FinishGameplay::midPoint);
    // Here PlayerPos does come from content, and only PlayerSpine is looked up by tag, in
    // OnEnable.
    registry.Component<FinishPowerPanel>()
        .Field("FinishPanel", &FinishPowerPanel::FinishPanel)
        .Field("powerSlider", &FinishPowerPanel::powerSlider)
        .Field("PlayerPos", &FinishPowerPanel::PlayerPos)
        .Field("onTapped", &FinishPowerPanel::onTapped);
    registry.Component<FinishEnemy>()
        .Field("rb", &FinishEnemy::rb)
        .Field("ragdollController", &FinishEnemy::ragdollController)
        .Field("bodyMesh", &FinishEnemy::bodyMesh);
}

}  // namespace GameAssets::Scripts
