#pragma once
// The engine modules of a game run, installed in frame order: input first (fingers and keys, then
// the widgets that take fingers), then physics, then tweens, navigation agents and animators in
// the update phase, and the camera brain after late update.
//
// Every module is a runtime service, created here so that it joins the frame in that order. The
// physics world is the one exception: it is built for one runtime (one world at a time) and held
// here, so it goes before the runtime does.

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace Overhead {

class EngineModules {
public:
    // Call after the content's project settings are loaded: the physics world takes their layer
    // collision matrix.
    explicit EngineModules(Engine::Runtime& runtime);

private:
    std::unique_ptr<Engine::PhysicsWorld> physics;
};

}  // namespace Overhead
