#pragma once
#include "flow/level/Level.h"
#include "platform/core/Component.h"

namespace GameAssets::Scripts {

// Marks the root object of a level scene; the level loader looks for it among the scene's roots
// and hands it the level in play once the scene is in place.
class EnvironmentRoot final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.EnvironmentRoot")

    // Levels need no set-up of their own yet; this is where one would go.
    void Init(GameLevel& /*level*/) {}
};

}  // namespace GameAssets::Scripts
