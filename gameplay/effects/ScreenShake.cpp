#include "gameplay/effects/ScreenShake.h"

#include "gameplay/config/GameConfig.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"

namespace GameAssets::Scripts {

void ScreenShake::OnEnable() { perlin = virtualCamera->Noise(); }

void ScreenShake::Shake() {
    if (!virtualCamera->Owner().ActiveSelf()) return;
    const GameConfig& config = GameConfig::Require();
    perlin->AmplitudeGain = config.ShakeAmounth;
    // The wait belongs to the object, not to the component: switching only the component off
    // leaves it running. A disable with the component's own flag still on is the object going
    // inactive or being destroyed.
    const auto objectGone = OnDisableSignal().Where([this](const Engine::Unit&) { return Enabled(); });
    Engine::Streams::TakeUntilDestroy(Engine::Streams::Timer(config.ShakeDuration).TakeUntil(objectGone),
                                      *this)
        .Subscribe([this](const Engine::Unit&) { perlin->AmplitudeGain = 0.0f; });
}

}  // namespace GameAssets::Scripts
