#include "services/pools/PoolRules.h"

#include <string>

#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

Engine::ContentRule PoolTemplatesRule() {
    return [](Engine::ContentReview& review) {
        review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
            for (PoolManager* manager : root.GetComponentsInChildren<PoolManager>(true)) {
                for (size_t i = 0; i < manager->pools.size(); ++i) {
                    if (!manager->pools[i].Template.IsSet()) {
                        review.Problem(*manager, "/fields/pools/" + std::to_string(i) + "/Template",
                                       "the pool '" + manager->pools[i].Name + "' needs a template");
                    }
                }
            }
        });
    };
}

}  // namespace GameAssets::Scripts
