/*
 * Builds a check that walks the tuning assets under review, reports each one outside the resources
 * folder, and then reports any count inside it other than one.
 */
#include "gameplay/config/ConfigRules.h"

#include <string>

#include "gameplay/config/GameConfig.h"

namespace GameAssets::Scripts {

Engine::ContentRule OneTuningAssetRule() {
    return [](Engine::ContentReview& review) {
        const auto all = review.Assets().AllOfType<GameConfig>();
        size_t inResources = 0;
        for (const GameConfig* config : all) {
            if (config->Path().starts_with(Engine::AssetStore::ResourcesFolder)) {
                ++inResources;
            } else {
                review.Problem(*config, "", "the tuning asset belongs in the resources folder");
            }
        }
        // Zero fails as well: a lone asset in another folder gives two problems, its own and this
        // one with "found 0".
        if (inResources != 1) {
            review.Problem("resources", "",
                           "the game needs exactly one " + std::string(GameConfig::StaticTypeName) +
                               " in the resources folder, found " + std::to_string(inResources));
        }
    };
}

}  // namespace GameAssets::Scripts
