#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Levels, the level system, level loading and colour zones, for content files.
void RegisterLevelTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
