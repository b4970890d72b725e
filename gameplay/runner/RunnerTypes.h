#pragma once
// The stack runner for content files, and the rules a runner scene must follow.

#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

void RegisterRunnerTypes(Engine::TypeRegistry& registry);

// A scene with a StackController offers the pool "Domino" (with a template) and sets the
// runner's model; each course piece (obstacle, gate, finish) names its runner and has a collider.
std::vector<Engine::ContentRule> RunnerContentRules();

}  // namespace GameAssets::Scripts
