#include "flow/state/GameEventType.h"

#include <optional>

namespace GameAssets::Scripts {

static_assert([] {
    for (int i = 0; i < GameEventTypeCount; ++i) {
        if (static_cast<int>(GameEventTypeNames[static_cast<size_t>(i)].value) != i) return false;
    }
    return true;
}(), "the event type names are indexed by value");

bool TryParse(std::string_view name, GameEventType& type) {
    const std::optional<GameEventType> named = Engine::ValueOf(GameEventTypeNames, name);
    if (named) type = *named;
    return named.has_value();
}

}  // namespace GameAssets::Scripts
