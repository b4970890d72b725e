#pragma once
// The tutorials for content files, and the rules their set-up must follow.

#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

void RegisterTutorialTypes(Engine::TypeRegistry& registry);

// Every tutorial names a level its level system has; a manager has a level system; a panel has
// its content and both channels.
std::vector<Engine::ContentRule> TutorialContentRules();

}  // namespace GameAssets::Scripts
