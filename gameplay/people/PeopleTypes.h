#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Wandering people and their pick-up and fall, for content files.
void RegisterPeopleTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
