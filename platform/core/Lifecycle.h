#pragma once
// Drives component lifecycle transitions and the per-frame hook passes of the runtime.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace Engine {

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
    // The enabled components whose type overrides one frame hook, in the order they were enabled,
    // so that a pass visits only those it calls.
    struct HookList {
        std::vector<Component*> members;  // nullptr marks a slot freed during a pass
        bool needsCompaction = false;
    };

    // Calls the hook of every enabled component past its first frame whose type overrides it.
    template <typename Hook>
    void RunPass(const char* where, HookList& list, Hook hook);
    void Enlist(Component& component);
    void Delist(Component& component);
    static void Compact(HookList& list, int slot);

    HookList hookLists[FrameHookCount];
    std::vector<Component*> firstFramePending;
    int passDepth = 0;
};

}  // namespace Engine
