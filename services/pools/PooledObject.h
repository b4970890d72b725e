#pragma once
// Sits on a pooled template: switches its copy off after lifeTime seconds, and hands the copy back
// to the pool manager whenever it is switched off, whoever did it (its own timer, a caller, a
// parent being switched off).

#include "platform/core/Component.h"

namespace GameAssets::Scripts {

class PooledObject final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.PooledObject")

    // Seconds a copy stays on once switched on; 0 or less keeps it on until something else
    // switches it off.
    float lifeTime = 0.0f;

    // Hands the own object back with no delay (it is still switched off on a later frame). Does
    // nothing when no pool manager is left, as while the scene is torn down.
    void Kill();

    void OnEnable() override;
    void OnDisable() override { Kill(); }
};

}  // namespace GameAssets::Scripts
