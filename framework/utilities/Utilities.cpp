/*
 * The delayed start is set going once, on the component's first frame, while the destroys and the
 * scene load go to whichever runtime is current when they are called.
 */
#include "framework/utilities/Utilities.h"

#include "framework/raisers/EventRaiser.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace VornFramework {

void StartAfter::OnFirstFrame() { InvokeLater(delay, *this, &StartAfter::onDelayPassed); }

void DestroyComponent::Destroy() { Engine::Runtime::Current().Destroy(*componentToDestroy); }

void DestroySceneObject::Destroy() { Engine::Runtime::Current().Destroy(Owner()); }

void SceneSwitch::Load() { Engine::Runtime::Current().LoadScene(sceneName, Engine::LoadMode::Single); }

}  // namespace VornFramework
