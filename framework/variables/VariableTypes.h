#pragma once
#include "platform/content/TypeRegistry.h"

namespace Tessel {

// Every kind's variable (asset), reference (record) and collection (asset), for content files.
void RegisterVariableTypes(Engine::TypeRegistry& registry);

}  // namespace Tessel
