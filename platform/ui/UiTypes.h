#pragma once
#include "platform/content/TypeRegistry.h"

namespace Engine {

// The UI widgets and the on-screen joystick, for content files.
void RegisterUiWidgetTypes(TypeRegistry& registry);

}  // namespace Engine
