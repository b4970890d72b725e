#pragma once
// Every content type and content rule of the game, gathered from each folder.

#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace Overhead {

void RegisterGameTypes(Engine::TypeRegistry& registry);
std::vector<Engine::ContentRule> GameContentRules();

}  // namespace Overhead
