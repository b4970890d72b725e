/*
 * Turns scheduler timers and the runtime's frame signals into observables. Each subscription to a
 * timed stream starts its own timer, and its handle is shared with the unsubscribe action, which
 * cancels whichever timer is pending.
 */
#include "platform/core/TimeStreams.h"

#include "platform/core/Runtime.h"

namespace Engine::Streams {

Observable<Unit> Timer(double seconds) {
    return Observable<Unit>([seconds](const Observer<Unit>& observer) {
        Scheduler& scheduler = Runtime::Current().Scheduler();
        auto handle = std::make_shared<TimerHandle>();
        *handle = scheduler.After(seconds, [observer] {
            if (observer.onNext) observer.onNext(Unit{});
            if (observer.onCompleted) observer.onCompleted();
        });
        return Subscription([handle] {
            // A subscription may outlive the runtime, leaving no scheduler to cancel with.
            if (Runtime::Exists()) Runtime::Current().Scheduler().Cancel(*handle);
        });
    });
}

Observable<Unit> Interval(double seconds) {
    return Observable<Unit>([seconds](const Observer<Unit>& observer) {
        auto handle = std::make_shared<TimerHandle>();
        auto tick = std::make_shared<std::function<void()>>();
        // A strong pointer here would make the function own itself and never be freed; the
        // subscription holds the owning one.
        std::weak_ptr<std::function<void()>> weakTick = tick;
        *tick = [seconds, observer, handle, weakTick] {
            // Rearms before emitting, so an observer that unsubscribes inside onNext cancels the
            // next timer too.
            if (auto self = weakTick.lock()) {
                *handle = Runtime::Current().Scheduler().After(seconds, *self);
            }
            if (observer.onNext) observer.onNext(Unit{});
        };
        *handle = Runtime::Current().Scheduler().After(seconds, *tick);
        return Subscription([handle, tick]() mutable {
            tick.reset();
            if (Runtime::Exists()) Runtime::Current().Scheduler().Cancel(*handle);
        });
    });
}

Observable<Unit> EveryFrame() { return Runtime::Current().EveryFrame(); }

Observable<Unit> EveryPhysicsStep() { return Runtime::Current().EveryPhysicsStep(); }

}  // namespace Engine::Streams
