#pragma once
#include "platform/content/TypeRegistry.h"

namespace Engine {

// Audio clips and sources, and the haptic patterns, for content files.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace Engine
