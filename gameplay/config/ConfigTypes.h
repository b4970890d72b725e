#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The gameplay tuning asset, for content files.
void RegisterConfigTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
