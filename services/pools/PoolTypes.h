#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The pool manager, its pool records and the pooled-object component, for content files.
void RegisterPoolTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
