#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The game-event registry and the game-state asset, for content files.
void RegisterStateTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
