#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Haptics and sound, the settings switches and analytics reporting, for content files.
void RegisterServiceTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
