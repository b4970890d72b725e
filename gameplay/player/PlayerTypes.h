#pragma once
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The character's joystick movement, for content files.
void RegisterPlayerTypes(Engine::TypeRegistry& registry);

}  // namespace GameAssets::Scripts
