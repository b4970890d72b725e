#pragma once
// Streams driven by the runtime's clock. All deliver on the main thread from the frame loop.

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/streams/Observable.h"

namespace Engine::Streams {

// Emits once, `seconds` of game time after subscription (never in the same frame), then completes.
Observable<Unit> Timer(double seconds);
// Emits every `seconds` of game time, starting `seconds` after subscription; never completes.
Observable<Unit> Interval(double seconds);
// Emits once per frame, in the update phase after OnUpdate.
Observable<Unit> EveryFrame();
// Emits once per physics step, before OnPhysicsStep.
Observable<Unit> EveryPhysicsStep();
// Ends `source` when the component is next disabled (or destroyed).
template <typename T>
Observable<T> TakeUntilDisable(const Observable<T>& source, Component& component);
template <typename T>
Observable<T> TakeUntilDestroy(const Observable<T>& source, Component& component);

// Reports read() at once, then once per frame whenever its value differs from the last report.
template <typename T>
Observable<T> ObserveEveryValueChanged(std::function<T()> read) {
    return Observable<T>([read = std::move(read)](const Observer<T>& observer) {
        auto last = std::make_shared<T>(read());
        if (observer.onNext) observer.onNext(*last);
        return EveryFrame().Subscribe([read, last, observer](const Unit&) {
            T value = read();
            if (value == *last) return;
            *last = value;
            if (observer.onNext) observer.onNext(value);
        });
    });
}

template <typename T>
Observable<T> TakeUntilDisable(const Observable<T>& source, Component& component) {
    return source.TakeUntil(component.OnDisableSignal());
}

template <typename T>
Observable<T> TakeUntilDestroy(const Observable<T>& source, Component& component) {
    return source.TakeUntil(component.OnDestroySignal());
}

}  // namespace Engine::Streams
