#pragma once
// The engine modules of a game run, installed in frame order: input first, then physics, then
// tweens, navigation agents and animators in the update phase, and the camera brain after late update.

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace Overhead {

class EngineModules {
public:
    // Call after the content's project settings are loaded: the physics layer matrix comes from them.
    explicit EngineModules(Engine::Runtime& runtime);

private:
    std::unique_ptr<Engine::PhysicsWorld> physics;
};

}  // namespace Overhead
