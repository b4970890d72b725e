#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The panels and their manager, for content files.
void RegisterPanelTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
