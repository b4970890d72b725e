/*
 * Moves components through create, enable, first frame, frame hooks, disable and destroy. Refresh
 * compares a component's flags with its object and scene and applies the transitions that are due;
 * enabling puts it in the hook lists and, once, in the first-frame queue. RunFirstFrames empties
 * that queue, and the passes skip a component until it has had its first frame. Retire ends the
 * path. Hooks can call back in here, so flags and lists are updated before a transition's hook
 * runs.
 */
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
    // Creation does not look at the component's own enabled flag, so a disabled component on an
    // active object in a live scene still gets OnCreate, once.
    if (!c.created && owner.ActiveInHierarchy() && owner.GetScene().IsLive() && !c.destroyPending) {
        c.created = true;
        ContainIn("OnCreate", c, [&] { c.OnCreate(); });
    }
    if (!c.created) return;
    // Worked out after OnCreate, which may have changed the flags.
    const bool should = ShouldBeEnabled(c);
    if (should && !c.lifecycleEnabled) {
        c.lifecycleEnabled = true;
        Enlist(c);
        // Disabling leaves the component queued, so enabling it again before the first frame must
        // not queue it twice.
        if (!c.firstFrameDone && !c.firstFramePending) {
            c.firstFramePending = true;
            firstFramePending.push_back(&c);
        }
        ContainIn("OnEnable", c, [&] { c.OnEnable(); });
    } else if (!should && c.lifecycleEnabled) {
        c.lifecycleEnabled = false;
        Delist(c);
        if (c.signals) c.signals->disabled.OnNext(Unit{});
        ContainIn("OnDisable", c, [&] { c.OnDisable(); });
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
    // The queue is moved out first, so a component enabled by a first-frame hook waits for the
    // next call instead of growing the vector being walked.
    auto batch = std::move(firstFramePending);
    firstFramePending.clear();
    for (Component* c : batch) {
        c->firstFramePending = false;
        if (!c->lifecycleEnabled) {
            // Disabled before its first frame: it gets it on the first frame after it is enabled again.
            continue;
        }
        c->firstFrameDone = true;
        ContainIn("OnFirstFrame", *c, [&] { c->OnFirstFrame(); });
    }
}

template <typename Hook>
void Lifecycle::RunPass(const char* where, HookList& list, Hook hook) {
    // A nested pass leaves the list alone, since closing gaps would shift the entries under an
    // outer pass's index.
    if (passDepth == 0 && list.needsCompaction) Compact(list, static_cast<int>(&list - hookLists));
    ++passDepth;
    // Index walk: a hook may enable components, which join the end of the list and are reached
    // in this same pass.
    for (size_t i = 0; i < list.members.size(); ++i) {
        Component* c = list.members[i];
        if (!c || !c->firstFrameDone || c->destroyPending) continue;
        ContainIn(where, *c, [&] { hook(*c); });
    }
    --passDepth;
}

void Lifecycle::RunUpdate() {
    RunPass("OnUpdate", hookLists[0], [](Component& c) { c.OnUpdate(); });
}
void Lifecycle::RunPhysicsStep() {
    RunPass("OnPhysicsStep", hookLists[1], [](Component& c) { c.OnPhysicsStep(); });
}
void Lifecycle::RunLateUpdate() {
    RunPass("OnLateUpdate", hookLists[2], [](Component& c) { c.OnLateUpdate(); });
}

void Lifecycle::Retire(Component& c) {
    c.destroyPending = true;
    SceneObject::NoteStructureChange();
    if (c.lifecycleEnabled) {
        c.lifecycleEnabled = false;
        Delist(c);
        if (c.signals) c.signals->disabled.OnNext(Unit{});
        ContainIn("OnDisable", c, [&] { c.OnDisable(); });
    }
    // The caller frees the component afterwards, so the queue must not keep its pointer.
    if (c.firstFramePending) std::erase(firstFramePending, &c);
    if (c.created) {
        if (c.signals) c.signals->destroyed.OnNext(Unit{});
        Contain("OnDestroy", [&] { c.OnDestroy(); });
    }
}

void Lifecycle::Enlist(Component& c) {
    for (int h = 0; h < FrameHookCount; ++h) {
        if (!(c.hooks & FrameHooks[h])) continue;
        std::vector<Component*>& members = hookLists[h].members;
        // Remembering the slot lets Delist clear the entry without a search.
        c.hookSlots[h] = static_cast<int>(members.size());
        members.push_back(&c);
    }
}

void Lifecycle::Delist(Component& c) {
    for (int h = 0; h < FrameHookCount; ++h) {
        if (c.hookSlots[h] < 0) continue;
        hookLists[h].members[static_cast<size_t>(c.hookSlots[h])] = nullptr;
        hookLists[h].needsCompaction = true;  // compacted before its next pass, never during one
        c.hookSlots[h] = -1;
    }
}

void Lifecycle::Compact(HookList& list, int slot) {
    list.needsCompaction = false;
    size_t out = 0;
    // Packs in place and keeps the order: A, null, B becomes A, B, and B's slot goes from 2 to 1,
    // so that Delist still clears the right entry.
    for (Component* c : list.members) {
        if (!c) continue;
        c->hookSlots[slot] = static_cast<int>(out);
        list.members[out++] = c;
    }
    list.members.resize(out);
}

}  // namespace Engine
