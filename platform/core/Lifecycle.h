#pragma once
// Drives component lifecycle transitions and the per-frame hook passes of the runtime.

#include <cstdint>
#include <vector>

namespace Engine {

class Component;
class SceneObject;

class Lifecycle {
public:
    // Applies the create / enable / disable transitions that the component's flags now call for.
    void Refresh(Component& component);
    // Refresh for every component of the object and its descendants, in hierarchy order.
    void RefreshTree(SceneObject& root);

    void RunFirstFrames();
    void RunUpdate();
    void RunPhysicsStep();
    void RunLateUpdate();

    // Disables (if enabled) and destroys the component's hooks side; storage is freed by the caller.
    void Retire(Component& component);

private:
    // Calls the hook of every enabled component past its first frame whose type overrides it.
    template <typename Hook>
    void RunPass(const char* where, uint8_t overridden, Hook hook);
    void Enlist(Component& component);
    void Delist(Component& component);
    void Compact();

    std::vector<Component*> enabled;  // nullptr marks a slot freed during a pass
    std::vector<Component*> firstFramePending;
    int passDepth = 0;
    bool needsCompaction = false;
};

}  // namespace Engine
