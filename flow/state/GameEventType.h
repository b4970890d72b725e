#pragma once
// The nine things that happen while a level is played, and one registry entry.

#include <cstdint>
#include <string_view>

#include "framework/events/GameEventBase.h"
#include "platform/core/EnumNames.h"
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

// In value order: code counts and labels events by their value as an index into this list. The
// names are content keys (scenes name events by them, `OnObjectThrowed` included, spelled as the
// data spells it), and the trace prints them.
inline constexpr Engine::EnumNames<GameEventType, 9> GameEventTypeNames{{
    {GameEventType::GameStart, "GameStart"},
    {GameEventType::GameWon, "GameWon"},
    {GameEventType::GameLost, "GameLost"},
    {GameEventType::GameEnd, "GameEnd"},
    {GameEventType::LevelLoaded, "LevelLoaded"},
    {GameEventType::EnemyKill, "EnemyKill"},
    {GameEventType::CheckLevels, "CheckLevels"},
    {GameEventType::OnFinishReached, "OnFinishReached"},
    {GameEventType::OnObjectThrowed, "OnObjectThrowed"},
}};

inline constexpr int GameEventTypeCount = static_cast<int>(GameEventTypeNames.size());

constexpr std::string_view ToString(GameEventType type) { return Engine::NameOf(GameEventTypeNames, type); }

struct GameEvents {
    Engine::Ref<Tessel::GameEventBase> gameEvent;
    GameEventType eventType = GameEventType::GameStart;
};

}  // namespace GameAssets::Scripts
