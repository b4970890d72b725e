#pragma once
#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// Every pool of every pool manager, in the build's scenes and in templates, names a template.
Engine::ContentRule PoolTemplatesRule();

}  // namespace GameAssets::Scripts
