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
// The part of it after the project and assets have loaded: every scene and template, then the
// rules. Builds nothing live, so it can check edited files while the game runs.
std::vector<Engine::ContentProblem> CheckScenesAndRules(Engine::Runtime& runtime,
                                                        Engine::ContentLoader& loader);

}  // namespace Overhead
