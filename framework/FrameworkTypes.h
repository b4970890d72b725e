#pragma once
#include "platform/content/TypeRegistry.h"

namespace Tessel {

// Channels, listener components, the manager list, the shared variables, the raisers and the
// small utilities, for content files.
void RegisterFrameworkTypes(Engine::TypeRegistry& registry);

}  // namespace Tessel
