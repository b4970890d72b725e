/*
 * Holds pending one-shot timers and, once per pass, moves the due ones out of the list before
 * invoking them. Callbacks can therefore start or cancel timers without disturbing the loop.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

namespace Engine {

TimerHandle Scheduler::After(double seconds, std::function<void()> callback, const Object* owner) {
    const uint64_t id = nextId++;
    // A negative delay counts as zero.
    timers.push_back(Timer{id, currentTime + std::max(0.0, seconds), currentFrame,
                           owner ? owner->Id() : ObjectId{}, owner != nullptr, std::move(callback)});
    return {id};
}

void Scheduler::Cancel(TimerHandle handle) {
    std::erase_if(timers, [&](const Timer& t) { return t.id == handle.id; });
}

bool Scheduler::IsPending(TimerHandle handle) const {
    return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return t.id == handle.id; });
}

void Scheduler::RunDue(double now, uint64_t frame,
                       const std::function<void(const std::function<void()>&)>& invoke) {
    SetClock(now, frame);
    std::vector<Timer> due;
    std::erase_if(timers, [&](Timer& t) {
        if (t.hasOwner && !ObjectTable::IsAlive(t.owner)) return true;
        // A zero-second timer started in frame 10 waits here until frame 11, even though its time
        // has come.
        if (t.startFrame >= frame || t.due > now) return false;
        due.push_back(std::move(t));
        return true;
    });
    // Timers are appended as they start, so a stable sort keeps start order among equal due times.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (const Timer& t : due) {
        // An earlier callback of this pass may have destroyed the owner.
        if (t.hasOwner && !ObjectTable::IsAlive(t.owner)) continue;
        invoke(t.callback);
    }
}

}  // namespace Engine
