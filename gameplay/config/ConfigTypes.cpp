/*
 * Binds the fourteen tuning fields of GameConfig to names, so that content files can supply their
 * values.
 */
#include "gameplay/config/ConfigTypes.h"

#include "gameplay/config/GameConfig.h"

namespace GameAssets::Scripts {

void RegisterConfigTypes(Engine::TypeRegistry& registry) {
    // Each string repeats its member's exact spelling, PlayerEndSped and ShakeAmounth included,
    // and content has to match it. A field added to GameConfig needs its own line here before
    // content can set it through this registration.
    registry.Asset<GameConfig>()
        .Field("PlayerSpeed", &GameConfig::PlayerSpeed)
        .Field("RotateSpeed", &GameConfig::RotateSpeed)
        .Field("PlayerEndSped", &GameConfig::PlayerEndSped)
        .Field("PickUpPower", &GameConfig::PickUpPower)
        .Field("ThrowPower", &GameConfig::ThrowPower)
        .Field("PickUpSpeed", &GameConfig::PickUpSpeed)
        .Field("TorquePower", &GameConfig::TorquePower)
        .Field("FollowDistance", &GameConfig::FollowDistance)
        .Field("EnemySpeed", &GameConfig::EnemySpeed)
        .Field("greyMat", &GameConfig::greyMat)
        .Field("CounterForcePower", &GameConfig::CounterForcePower)
        .Field("XPAmount", &GameConfig::XPAmount)
        .Field("ShakeAmounth", &GameConfig::ShakeAmounth)
        .Field("ShakeDuration", &GameConfig::ShakeDuration);
}

}  // namespace GameAssets::Scripts
