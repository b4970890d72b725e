#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The floating-text spawner, for content files.
void RegisterTextTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
