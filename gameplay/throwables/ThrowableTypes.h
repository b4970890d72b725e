#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Throwable objects and scooters, for content files (before PeopleTypes, whose person derives from the
// throwable).
void RegisterThrowableTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
