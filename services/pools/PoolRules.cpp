/*
 * Turns pool settings into review problems, each tied to the manager and to the field path that
 * holds the bad value. The rule visits the built roots the review hands it, finds the pool
 * managers below each and judges their pools one by one. A manager's default amount is judged
 * last, once its pools have shown whether one of them relies on it.
 */
#include "services/pools/PoolRules.h"

#include <string>

#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

Engine::ContentRule PoolTemplatesRule() {
    return [](Engine::ContentReview& review) {
        review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
            for (PoolManager* manager : root.GetComponentsInChildren<PoolManager>(true)) {
                const std::string bounds =
                    " copies in advance; a pool makes 1 to " + std::to_string(MaxPoolCopies);
                bool usesDefault = false;
                for (size_t i = 0; i < manager->pools.size(); ++i) {
                    const Pool& pool = manager->pools[i];
                    const std::string where = "/fields/pools/" + std::to_string(i);
                    if (!pool.Template.IsSet())
                        review.Problem(*manager, where + "/Template",
                                       "the pool '" + pool.Name + "' needs a template");
                    // 0 or less stands for the manager's default.
                    usesDefault = usesDefault || pool.Size < 1;
                    // The limit itself passes: 1000 is accepted and 1001 reported. Sizes of 0 or
                    // less are left to the default check below.
                    if (pool.Size > MaxPoolCopies) {
                        review.Problem(
                            *manager, where + "/Size",
                            "the pool '" + pool.Name + "' makes " + std::to_string(pool.Size) + bounds);
                    }
                }
                // An out-of-range default that no pool falls back on goes unreported.
                if (usesDefault &&
                    (manager->defaultPoolAmount < 1 || manager->defaultPoolAmount > MaxPoolCopies)) {
                    review.Problem(*manager, "/fields/defaultPoolAmount",
                                   "the pools without a size would make " +
                                       std::to_string(manager->defaultPoolAmount) + bounds);
                }
            }
        });
    };
}

}  // namespace GameAssets::Scripts
