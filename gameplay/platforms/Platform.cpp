/*
 * Opens a platform's bridge once none of its enemies is alive. Every kill event prompts a recount,
 * and an unguarded platform plays the bridge's tween. The tween's completion then requests a
 * navigation rebuild and places dust at the bridge.
 */
#include "gameplay/platforms/Platform.h"

#include <algorithm>

#include "flow/state/EventManager.h"
#include "gameplay/config/SceneSearch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/Navigation.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {
constexpr std::string_view DustPool = "Smoke";
}  // namespace

void Platform::OnEnable() {
    EventManager::Require().SubscribeEvent(GameEventType::EnemyKill,
                                           Engine::Action::Bind<&Platform::CheckPlatformCleaned>(this));
    if (Engine::TweenAnimation* bridge = bridgeAnimation.Get()) {
        bridge->OnComplete.AddListener(Engine::Action::Bind<&Platform::OnBridgeDown>(this));
    }
}

void Platform::OnBridgeDown() {
    // Requested only at the tween's end, when the bridge lies in its final pose.
    Engine::Runtime::Current().Service<Engine::Navigation>().RequestRebuild();
    const glm::vec3 at = bridgeAnimation->Owner().GetTransform().Position();
    PoolManager::Require().GetFromPool(DustPool, at, Engine::EulerToQuat({270.0f, 0.0f, 0.0f}));
}

void Platform::CheckPlatformCleaned() {
    // A reference that resolves to nothing counts as dead, and an empty list as unguarded.
    const bool guarded = std::any_of(enemies.begin(), enemies.end(), [](const Engine::Ref<Enemy>& enemy) {
        const Enemy* e = enemy.Get();
        return e && !e->isDead;
    });
    if (guarded) return;
    isCleaned = true;
    Engine::TweenAnimation& bridge = *bridgeAnimation;
    // Read before Play changes the state: kills on other platforms lead here again, and a bridge
    // already moving or down must not be announced twice.
    const bool opening = !bridge.IsPlaying() && !bridge.IsComplete();
    bridge.Play();
    if (!opening) return;
    RecordMoment("bridge", {{"platform", Owner().Path()}, {"bridge", bridge.Owner().Path()}});
    if (onBridgeOpening) onBridgeOpening->Raise();
}

}  // namespace GameAssets::Scripts
