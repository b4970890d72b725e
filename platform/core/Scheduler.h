#pragma once
// One-shot timers on game time. A timer never fires inside the frame that started it, so a timer
// of 0 seconds fires on the next frame's timer pass. Timers that fall due in the same pass fire in
// order of their due time, then of their start. A timer with an owner is dropped, never fired,
// once the owner is destroyed.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace Engine {

struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Scheduler {
public:
    TimerHandle After(double seconds, std::function<void()> callback, const Object* owner = nullptr);
    void Cancel(TimerHandle handle);
    bool IsPending(TimerHandle handle) const;

    // Fires the timers due at `now` that were started before frame `frame`. The runtime calls it
    // once per frame; callbacks run through `invoke` so that their errors are contained.
    void RunDue(double now, uint64_t frame, const std::function<void(const std::function<void()>&)>& invoke);

    // The runtime tells the scheduler the clock before any timer can be started in a frame.
    void SetClock(double now, uint64_t frame) {
        currentTime = now;
        currentFrame = frame;
    }

private:
    struct Timer {
        uint64_t id;
        double due;
        uint64_t startFrame;
        ObjectId owner;
        bool hasOwner;
        std::function<void()> callback;
    };
    std::vector<Timer> timers;
    uint64_t nextId = 1;
    double currentTime = 0.0;
    uint64_t currentFrame = 0;
};

}  // namespace Engine
