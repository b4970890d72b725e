#pragma once
#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace Engine {

// Animation state machines (assets, with their states, parameters and transitions as records)
// and the Animator component, for content files.
void RegisterAnimationTypes(TypeRegistry& registry);

// Every loaded AnimatorController passes Validate, so that no animator meets a broken machine
// only when it first runs.
ContentRule AnimatorControllersRule();

}  // namespace Engine
