#pragma once
#include "platform/content/TypeRegistry.h"

namespace Tessel {

// Channels, listener components, the manager list and the shared variables, for content files.
void RegisterFrameworkTypes(Engine::TypeRegistry& registry);

}  // namespace Tessel
