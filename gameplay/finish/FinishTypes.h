#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The finish sequence: its gameplay, power meter and targets, for content files.
void RegisterFinishTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
