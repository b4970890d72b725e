#pragma once
// The nine things that happen while a level is played, and one registry entry.

#include <cstdint>
#include <string_view>

#include "framework/events/GameEventBase.h"
#include "platform/core/Object.h"

namespace GameAssets::Scripts {

enum class GameEventType : int32_t {
    GameStart = 0,
    GameWon = 1,
    GameLost = 2,
    GameEnd = 3,
    LevelLoaded = 4,
    EnemyKill = 5,
    CheckLevels = 6,
    OnFinishReached = 7,
    OnObjectThrowed = 8,
};

inline constexpr int GameEventTypeCount = 9;

std::string_view ToString(GameEventType type);
// The type named `name`, or false when there is none.
bool TryParse(std::string_view name, GameEventType& type);

struct GameEvents {
    Engine::Ref<Tessel::GameEventBase> gameEvent;
    GameEventType eventType = GameEventType::GameStart;
};

}  // namespace GameAssets::Scripts
