/*
 * Relays the runtime's scene-loaded notification through a subject, so that a component can end
 * its own subscription, and passes additive loads on to the response list.
 */
#include "framework/raisers/SceneLoaded.h"

namespace VornFramework {

Engine::Subscription SceneLoadNotifier::Subscribe(std::function<void(const SceneLoadInfo&)> onLoaded) {
    // Registered on first use and once only; a second registration would deliver each load twice.
    if (!listening) {
        listening = true;
        Engine::Runtime::Current().AddSceneLoadedListener(
            [this](Engine::Scene& scene, Engine::LoadMode mode) { loads.OnNext({&scene, mode}); });
    }
    return loads.AsObservable().Subscribe(std::move(onLoaded));
}

void SceneLoaded::OnEnable() {
    subscription =
        Engine::Runtime::Current().Service<SceneLoadNotifier>().Subscribe([this](const SceneLoadInfo& load) {
            if (load.mode == Engine::LoadMode::Additive) onHappened.Invoke(load);
        });
}

}  // namespace VornFramework
