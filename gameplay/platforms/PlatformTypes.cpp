/*
 * Binds a platform's three stored fields to their content names; isCleaned is not among them and
 * starts out false.
 */
#include "gameplay/platforms/PlatformTypes.h"

#include "gameplay/platforms/Platform.h"

namespace GameAssets::Scripts {

void RegisterPlatformTypes(Engine::TypeRegistry& registry) {
    registry.Component<Platform>()
        .Field("enemies", &Platform::enemies)
        .Field("bridgeAnimation", &Platform::bridgeAnimation)
        .Field("onBridgeOpening", &Platform::onBridgeOpening);
}

}  // namespace GameAssets::Scripts
