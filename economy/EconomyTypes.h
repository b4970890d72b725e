#pragma once
#include <vector>

#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace GameAssets::Scripts {

// Currency, upgrades and the coin feedback, for content files.
void RegisterEconomyTypes(Engine::TypeRegistry& registry);

// Every upgrade has at least one price, a value for each level and prices above 0.
Engine::ContentRule UpgradeListsRule();

// The flying coins make 0 or more coins in advance, and each flight lasts 0 to 1 seconds.
Engine::ContentRule CoinFlightRule();

}  // namespace GameAssets::Scripts
