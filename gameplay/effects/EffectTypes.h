#pragma once
// The camera and presentation effects for content files, and the rules their set-up must follow.

#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

void RegisterEffectTypes(Engine::TypeRegistry& registry);

// A shake names a virtual camera that has a noise stage; an aspect setter names a variable and
// the camera on its own object; every road tile carries its label where RoadText looks for it.
std::vector<Engine::ContentRule> EffectContentRules();

}  // namespace GameAssets::Scripts
