#pragma once
#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

void RegisterRagdollTypes(Engine::TypeRegistry& registry);

// In every build scene and template: each RagdollController's body parts (the entries of
// `rigidbodies` and `colliders`) are set and belong to its own character, that is to its object
// or a descendant of it; otherwise waking one character would throw another one's parts about.
// Likewise every joint in the character names a connected body of its own character.
Engine::ContentRule RagdollArraysRule();

}  // namespace GameAssets::Scripts
