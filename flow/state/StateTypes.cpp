/*
 * Describes the event registry and the game-state asset to the type registry, so that content
 * files can address their fields and operations by name.
 */
#include "flow/state/StateTypes.h"

#include "flow/state/GameManager.h"

namespace GameAssets::Scripts {

void RegisterStateTypes(Engine::TypeRegistry& registry) {
    registry.Enum<GameEventType>("GameAssets.Scripts.GameEventType", GameEventTypeNames);
    // The strings are the names content files use, so renaming a C++ member must leave them
    // unchanged.
    registry.Record<GameEvents>("GameAssets.Scripts.GameEvents")
        .Field("gameEvent", &GameEvents::gameEvent)
        .Field("eventType", &GameEvents::eventType);
    registry.Component<EventManager>()
        .Field("events", &EventManager::events)
        .Operation("RaiseEvent", &EventManager::RaiseEvent);
    registry.Asset<GameManager>()
        .Field("isGameEnded", &GameManager::isGameEnded)
        .Operation("StartGame", &GameManager::StartGame)
        .Operation("WinGame", &GameManager::WinGame)
        .Operation("LoseGame", &GameManager::LoseGame);
}

}  // namespace GameAssets::Scripts
