#pragma once
#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// Exactly one tuning asset, and it lies in the resources folder.
Engine::ContentRule OneTuningAssetRule();

}  // namespace GameAssets::Scripts
