#include "flow/state/GameEventType.h"

#include <array>

namespace GameAssets::Scripts {

namespace {
constexpr std::array<std::string_view, GameEventTypeCount> names{
    "GameStart", "GameWon", "GameLost", "GameEnd", "LevelLoaded", "EnemyKill", "CheckLevels", "OnFinishReached",
    "OnObjectThrowed"};
}

std::string_view ToString(GameEventType type) {
    const auto index = static_cast<size_t>(type);
    return index < names.size() ? names[index] : std::string_view("Unknown");
}

bool TryParse(std::string_view name, GameEventType& type) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            type = static_cast<GameEventType>(i);
            return true;
        }
    }
    return false;
}

}  // namespace GameAssets::Scripts
