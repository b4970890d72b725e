/*
 * Lowers a bridge once no listed enemy is alive, then has the navigation mesh rebuilt when the
 * animation completes. Both steps are driven by callbacks bound on enable.
 */
#include "gameplay/platforms/Platform.h"

#include <algorithm>

#include "flow/state/EventManager.h"
#include "gameplay/config/SceneSearch.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/Navigation.h"

namespace GameAssets::Scripts {

void Platform::OnEnable() {
    EventManager::Require().SubscribeEvent(GameEventType::EnemyKill, Engine::Action::Bind<&Platform::CheckPlatformCleaned>(this));
    if (Engine::TweenAnimation* bridge = bridgeAnimation.Get()) {
        bridge->OnComplete.AddListener(Engine::Action::Bind<&Platform::OnBridgeDown>(this));
    }
}

void Platform::OnBridgeDown() { Engine::Runtime::Current().Service<Engine::Navigation>().RequestRebuild(); }

void Platform::CheckPlatformCleaned() {
    const bool guarded = std::any_of(enemies.begin(), enemies.end(), [](const Engine::Ref<Enemy>& enemy) {
        const Enemy* e = enemy.Get();
        // An enemy must be marked dead before its kill is announced; otherwise the last one would
        // still count as a guard here.
        return e && !e->isDead;
    });
    if (guarded) return;
    isCleaned = true;
    Engine::TweenAnimation& bridge = *bridgeAnimation;
    // Read before Play, which changes the state: the moment is recorded when the bridge starts,
    // not on kills while it moves or after it is down.
    const bool opening = !bridge.IsPlaying() && !bridge.IsComplete();
    bridge.Play();
    if (opening) RecordMoment("bridge", {{"platform", Owner().Path()}, {"bridge", bridge.Owner().Path()}});
}

}  // namespace GameAssets::Scripts
