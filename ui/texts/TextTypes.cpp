/*
 * Registers the floating-text spawner as a component whose label template and pool size are fields
 * addressed by name.
 */
#include "ui/texts/TextTypes.h"

#include "ui/texts/UIHudSpawner.h"

namespace GameAssets::Scripts {

void RegisterTextTypes(Engine::TypeRegistry& registry) {
    registry.Component<UIHudSpawner>()
        .Field("labelTemplate", &UIHudSpawner::labelTemplate)
        .Field("poolAmount", &UIHudSpawner::poolAmount);
}

}  // namespace GameAssets::Scripts
