/*
 * Stops the build unless the entry at each index of GameEventTypeNames holds the type with that
 * value.
 */
#include "flow/state/GameEventType.h"

namespace GameAssets::Scripts {

static_assert(
    [] {
        for (int i = 0; i < GameEventTypeCount; ++i) {
            if (static_cast<int>(GameEventTypeNames[static_cast<size_t>(i)].value) != i) return false;
        }
        return true;
    }(),
    "the event type names are indexed by value");

}  // namespace GameAssets::Scripts
