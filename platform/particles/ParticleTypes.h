#pragma once
// Registers the particle types for content.

#include "platform/content/TypeRegistry.h"

namespace Engine {

void RegisterParticleTypes(TypeRegistry& registry);

}  // namespace Engine
