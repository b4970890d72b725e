#pragma once
#include "platform/content/TypeRegistry.h"

namespace VornFramework {

// The raisers and the small utilities, for content files.
void RegisterRaiserTypes(Engine::TypeRegistry& registry);

}  // namespace VornFramework
