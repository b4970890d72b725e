#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Platforms and their bridges, for content files.
void RegisterPlatformTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
