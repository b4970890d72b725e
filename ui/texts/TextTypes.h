#pragma once
#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// The floating-text spawner, for content files.
void RegisterTextTypes(Engine::TypeRegistry& registry);

// A spawner that makes labels names a template whose root is a label the spawner can place: a
// UiRect and a RichLabel on the root object.
std::vector<Engine::ContentRule> TextContentRules();

}  // namespace GameAssets::Scripts
