#include "platform/core/Lifecycle.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentSignals.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Engine {

namespace {
bool ShouldBeEnabled(const Component& c) {
    const SceneObject& owner = c.Owner();
    return c.Enabled() && !c.IsDestroyPending() && owner.ActiveInHierarchy() && owner.GetScene().IsLive() &&
           !owner.GetScene().IsUnloading();
}
}  // namespace

void Lifecycle::Refresh(Component& c) {
    const SceneObject& owner = c.Owner();
    if (!c.created && owner.ActiveInHierarchy() && owner.GetScene().IsLive() && !c.destroyPending) {
        c.created = true;
        Contain("OnCreate", [&] { c.OnCreate(); });
    }
    if (!c.created) return;
    const bool should = ShouldBeEnabled(c);
    if (should && !c.lifecycleEnabled) {
        c.lifecycleEnabled = true;
        Enlist(c);
        if (!c.firstFrameDone && !c.firstFramePending) {
            c.firstFramePending = true;
            firstFramePending.push_back(&c);
        }
        Contain("OnEnable", [&] { c.OnEnable(); });
    } else if (!should && c.lifecycleEnabled) {
        c.lifecycleEnabled = false;
        Delist(c);
        if (c.signals) c.signals->disabled.OnNext(Unit{});
        Contain("OnDisable", [&] { c.OnDisable(); });
    }
}

void Lifecycle::RefreshTree(SceneObject& root) {
    root.VisitHierarchy(true, [&](const SceneObject& object) {
        // Index walk: a hook may add components to the object while we go.
        auto& list = const_cast<SceneObject&>(object).components;
        for (size_t i = 0; i < list.size(); ++i) Refresh(*list[i]);
        return true;
    });
}

void Lifecycle::RunFirstFrames() {
    auto batch = std::move(firstFramePending);
    firstFramePending.clear();
    for (Component* c : batch) {
        c->firstFramePending = false;
        if (!c->lifecycleEnabled) {
            // Disabled before its first frame: it gets it on the first frame after it is enabled again.
            continue;
        }
        c->firstFrameDone = true;
        Contain("OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
}

template <typename Hook>
void Lifecycle::RunPass(const char* where, uint8_t overridden, Hook hook) {
    if (passDepth == 0 && needsCompaction) Compact();
    ++passDepth;
    for (size_t i = 0; i < enabled.size(); ++i) {
        Component* c = enabled[i];
        if (!c || !(c->hooks & overridden) || !c->firstFrameDone || c->destroyPending) continue;
        Contain(where, [&] { hook(*c); });
    }
    --passDepth;
}

void Lifecycle::RunUpdate() {
    RunPass("OnUpdate", UpdateHook, [](Component& c) { c.OnUpdate(); });
}
void Lifecycle::RunPhysicsStep() {
    RunPass("OnPhysicsStep", PhysicsStepHook, [](Component& c) { c.OnPhysicsStep(); });
}
void Lifecycle::RunLateUpdate() {
    RunPass("OnLateUpdate", LateUpdateHook, [](Component& c) { c.OnLateUpdate(); });
}

void Lifecycle::Retire(Component& c) {
    c.destroyPending = true;
    SceneObject::NoteStructureChange();
    if (c.lifecycleEnabled) {
        c.lifecycleEnabled = false;
        Delist(c);
        if (c.signals) c.signals->disabled.OnNext(Unit{});
        Contain("OnDisable", [&] { c.OnDisable(); });
    }
    if (c.firstFramePending) std::erase(firstFramePending, &c);
    if (c.created) {
        if (c.signals) c.signals->destroyed.OnNext(Unit{});
        Contain("OnDestroy", [&] { c.OnDestroy(); });
    }
}

void Lifecycle::Enlist(Component& c) {
    c.enabledIndex = static_cast<int>(enabled.size());
    enabled.push_back(&c);
}

void Lifecycle::Delist(Component& c) {
    if (c.enabledIndex < 0) return;
    enabled[static_cast<size_t>(c.enabledIndex)] = nullptr;
    c.enabledIndex = -1;
    needsCompaction = true;  // compacted before the next pass, never during one
}

void Lifecycle::Compact() {
    needsCompaction = false;
    size_t out = 0;
    for (Component* c : enabled) {
        if (!c) continue;
        c->enabledIndex = static_cast<int>(out);
        enabled[out++] = c;
    }
    enabled.resize(out);
}

}  // namespace Engine
