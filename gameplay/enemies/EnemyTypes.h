#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Enemies and their tracker, for content files.
void RegisterEnemyTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
