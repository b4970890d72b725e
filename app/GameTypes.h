#pragma once
// Every content type and content rule of the game, gathered from each folder.

#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace Overhead {

void RegisterGameTypes(Engine::TypeRegistry& registry);
std::vector<Engine::ContentRule> GameContentRules();

// What `overhead validate` does: loads the project and its assets, then checks every file and
// every rule. Returns the problems; the runtime holds the loaded content when there are none.
std::vector<Engine::ContentProblem> CheckGameContent(Engine::Runtime& runtime, Engine::ContentLoader& loader);

}  // namespace Overhead
