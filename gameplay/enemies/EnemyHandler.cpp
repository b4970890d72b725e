/*
 * Holds the enemies still alive and has each decide once a frame. OnEnable fills the list and
 * opens the frame stream, which leads through CheckMovement to Enemy::CheckDistance. Dying enemies
 * come back through RemoveFromList, and the one that empties the list changes the player's speed.
 */
#include "gameplay/enemies/EnemyHandler.h"

#include <algorithm>

#include "flow/state/EventManager.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/SceneSearch.h"
#include "gameplay/player/PlayerMovement.h"
#include "platform/core/Errors.h"
#include "platform/core/Runtime.h"
#include "platform/core/TimeStreams.h"

namespace GameAssets::Scripts {

void EnemyHandler::OnEnable() {
    for (Enemy* enemy : Engine::Runtime::Current().FindAll<Enemy>(false)) enemys.emplace_back(*enemy);
    EventManager& events = EventManager::Require();
    const auto frames = Engine::Streams::EveryFrame()
                            .SkipUntil(events.GetEvent(GameEventType::GameStart).AsObservable())
                            .TakeUntil(events.GetEvent(GameEventType::GameLost).AsObservable());
    // Besides the two game events, disabling the handler ends the stream, so the captured pointer
    // is not used after that.
    Engine::Streams::TakeUntilDisable(frames, *this).Subscribe([this](const Engine::Unit&) {
        CheckMovement();
    });
}

void EnemyHandler::CheckMovement() {
    // By index: a decision may not change the list today, but the count is read afresh each time.
    for (size_t i = 0; i < enemys.size(); ++i) enemys[i]->CheckDistance();
}

void EnemyHandler::RemoveFromList(Enemy& enemy) {
    // Matched by address, so the enemy passed in must be the very object that was listed.
    const auto it = std::find_if(enemys.begin(), enemys.end(),
                                 [&](const Engine::Ref<Enemy>& e) { return e.Get() == &enemy; });
    if (it != enemys.end()) enemys.erase(it);
    if (!enemys.empty()) return;
    PlayerMovement* player = Engine::Runtime::Current().FindFirstActive<PlayerMovement>();
    // Thrown from here, the error passes up through Enemy::OnEnemyDie before it raises EnemyKill.
    if (!player) throw Engine::MissingReferenceError("No active PlayerMovement for the end speed");
    const float speed = GameConfig::Require().PlayerEndSped;
    player->SetSpeed(speed);
    RecordMoment("enemies_cleared", {{"speed", speed}});
}

}  // namespace GameAssets::Scripts
