#pragma once
#include "platform/content/TypeRegistry.h"

namespace Engine {

// The engine's own content types: scene objects as call targets, cameras, renderers, materials.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace Engine
