#pragma once
// A platform the level's enemies stand on. On every EnemyKill in the level it looks for a living
// enemy in its list; once it finds none it is cleaned and asks its bridge animation to play. The
// bridge is a designer tween, which plays once, so later kills never replay it.
//
// `enemies` is level data: every Enemy on an active object among the platform's object and its
// descendants, in hierarchy order, when the level was last edited (`overhead platforms` writes
// it, `overhead validate` warns when it is stale). An empty list cleans on the first kill
// anywhere. An enemy that is gone from the scene counts as not alive.
//
// The bridge is level geometry of the navigation mesh (raised it closes its gate, lowered it is
// floor), so once its animation has completed the platform asks the navigation module for a
// bake; agents then plan across it from that frame's navigation pass on. It then kicks dust where
// the bridge lies, and onBridgeOpening (may stay empty) hears when it starts to come down.

#include <vector>

#include "framework/events/GameEvents.h"
#include "gameplay/enemies/Enemy.h"
#include "platform/core/Component.h"
#include "platform/tween/TweenAnimation.h"

namespace GameAssets::Scripts {

class Platform final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.Platform")

    std::vector<Engine::Ref<Enemy>> enemies;
    Engine::Ref<Engine::TweenAnimation> bridgeAnimation;
    Engine::Ref<Tessel::GameEvent> onBridgeOpening;
    bool isCleaned = false;

    void OnEnable() override;

private:
    void CheckPlatformCleaned();
    void OnBridgeDown();
};

}  // namespace GameAssets::Scripts
