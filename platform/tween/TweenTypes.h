#pragma once
#include "platform/content/TypeRegistry.h"

namespace Engine {

// The designer-configured tween component and its curves, for content files.
void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace Engine
