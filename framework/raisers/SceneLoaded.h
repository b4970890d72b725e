#pragma once
// Runs its response list for every scene loaded additively while it is enabled; loads that
// replace the whole scene set are ignored.

#include "framework/raisers/EventRaiser.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace VornFramework {

// What the list receives: the scene that finished loading and how it was loaded.
struct SceneLoadInfo {
    Engine::Ref<Engine::Scene> scene;
    Engine::LoadMode mode = Engine::LoadMode::Additive;
};

// The runtime's scene-loaded notification as a stream that components can leave again (the
// runtime's own listener list only grows). A runtime service: one per runtime.
class SceneLoadNotifier {
public:
    Engine::Subscription Subscribe(std::function<void(const SceneLoadInfo&)> onLoaded);

private:
    bool listening = false;
    Engine::Subject<SceneLoadInfo> loads;
};

class SceneLoaded final : public EventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.SceneLoaded")

    void OnEnable() override;
    void OnDisable() override { subscription.Dispose(); }

    Engine::ResponseList<SceneLoadInfo> onHappened;

private:
    Engine::Subscription subscription;
};

}  // namespace VornFramework
