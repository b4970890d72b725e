#pragma once
#include "platform/content/TypeRegistry.h"

namespace Tessel {

// Channels, listener components and the manager list, for content files.
void RegisterFrameworkTypes(Engine::TypeRegistry& registry);

}  // namespace Tessel
