#pragma once
#include <cstdint>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// Copies a pool makes in advance, at most: they are all built while the scene loads, so a size
// far past what play needs stalls the start and eats memory.
inline constexpr int32_t MaxPoolCopies = 1000;

// Every pool of every pool manager, in the build's scenes and in templates, names a template and
// makes 1 to MaxPoolCopies copies in advance (its own Size, or the manager's defaultPoolAmount).
Engine::ContentRule PoolTemplatesRule();

}  // namespace GameAssets::Scripts
