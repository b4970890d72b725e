#pragma once
#include "platform/content/TypeRegistry.h"

namespace Engine {

// Virtual cameras and their noise stage, for content files.
void RegisterCameraTypes(TypeRegistry& registry);

}  // namespace Engine
