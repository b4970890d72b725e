/*
 * Requests the services one after another, and the order of these lines is the frame order, so
 * moving a line changes when that module runs. The physics world is built in its place between
 * them.
 */
#include "app/EngineModules.h"

#include "platform/animation/AnimatorSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/content/ProjectSettings.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PointerRaycaster.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/WidgetInput.h"

namespace Overhead {

EngineModules::EngineModules(Engine::Runtime& runtime) {
    runtime.Service<Engine::Input>();
    runtime.Service<Engine::WidgetInput>();
    physics = std::make_unique<Engine::PhysicsWorld>(runtime);
    // ProjectSettings must hold the project's layers by now; RunGame ensures it by running
    // CheckGameContent first.
    physics->SetLayerMatrix(runtime.Service<Engine::ProjectSettings>().Layers);
    runtime.Service<Engine::TweenRunner>();
    runtime.Service<Engine::Navigation>();
    runtime.Service<Engine::AnimatorSystem>();
    runtime.Service<Engine::CameraBrain>();
    runtime.Service<Engine::PointerRaycaster>();
}

}  // namespace Overhead
