#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The animation front of the characters, with the operations designers may wire.
void RegisterGameplayAnimationTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
