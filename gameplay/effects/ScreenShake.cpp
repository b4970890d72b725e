/*
 * Raises and later clears the noise gain of a virtual camera. Shake writes through the stage that
 * OnEnable stored, so the component must have been enabled first.
 */
#include "gameplay/effects/ScreenShake.h"

#include "gameplay/config/GameConfig.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"

namespace GameAssets::Scripts {

void ScreenShake::OnEnable() { perlin = virtualCamera->Noise(); }

void ScreenShake::Shake() {
    if (!virtualCamera->Owner().ActiveSelf()) return;
    // Read on each call, so changed tuning applies from the next shake.
    const GameConfig& config = GameConfig::Require();
    perlin->AmplitudeGain = config.ShakeAmounth;
    Engine::Streams::TakeUntilDisable(Engine::Streams::Timer(config.ShakeDuration), *this).Subscribe([this](const Engine::Unit&) {
        perlin->AmplitudeGain = 0.0f;
    });
}

}  // namespace GameAssets::Scripts
