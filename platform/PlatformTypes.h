#pragma once
// Every content type the engine defines (scene objects' engine components, tweens, physics,
// animation, navigation, audio, cameras, UI widgets), registered in one call. It sits above all
// of platform's subsystems; a game registers these before its own types.

#include "platform/content/TypeRegistry.h"

namespace Engine {

void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace Engine
