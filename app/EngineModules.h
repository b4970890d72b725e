#pragma once
// The engine modules of a game run. Where each takes part in the frame is its FramePlace
// (platform/core/Runtime.h), whatever order they are created in; the ones created here are those
// every run needs from its first frame, and analytics, web requests, haptics and the window join
// at their places when first used.
//
// Every module is a runtime service but the physics world: it is built for one runtime (one world
// at a time) and held here, so it goes before the runtime does.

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
