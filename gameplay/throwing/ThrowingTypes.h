#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The character's carrying, throwing and carry level, for content files.
void RegisterThrowingTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
