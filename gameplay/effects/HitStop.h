#pragma once
// A hit-stop: Stop holds game time for `duration` seconds of frame time (the world freezes on
// the blow while frames go on), then runs onResumed on the first frame that game time moves
// again, which is where the shake that follows the blow belongs.

#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"

namespace GameAssets::Scripts {

class HitStop final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.HitStop")

    void Stop();

    float duration = 0.06f;
    Engine::ResponseList<> onResumed;
};

}  // namespace GameAssets::Scripts
