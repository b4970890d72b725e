#pragma once
#include "platform/content/TypeRegistry.h"

namespace Engine {

// Walkable surfaces and navigation agents, for content files.
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace Engine
