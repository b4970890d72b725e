/*
 * Turns game-state calls into raises on the event manager, then updates the ended flag.
 */
#include "flow/state/GameManager.h"

namespace GameAssets::Scripts {

void GameManager::StartGame() {
    EventManager::Require().RaiseEvent(GameEventType::GameStart);
    isGameEnded = false;
}

void GameManager::WinGame() {
    EventManager& events = EventManager::Require();
    events.RaiseEvent(GameEventType::GameWon);
    events.RaiseEvent(GameEventType::GameEnd);
    // Not reached when a raise throws, so the flag then keeps its old value.
    isGameEnded = true;
}

void GameManager::LoseGame() {
    EventManager& events = EventManager::Require();
    events.RaiseEvent(GameEventType::GameLost);
    events.RaiseEvent(GameEventType::GameEnd);
    isGameEnded = true;
}

}  // namespace GameAssets::Scripts
