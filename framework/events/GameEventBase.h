#pragma once
// Event channels: shared assets that any part of the game raises and any part listens to.
//
// A channel notifies, in this order: its listener objects, its callbacks (delegates that compare
// equal when they name the same method of the same object), then its stream observers; each
// list from the last registered to the first (see NotifyList). A typed channel carries one value
// with every typed raise. An error thrown by a listener or callback ends that raise and reaches
// the raiser. Channels hold non-owning references: whoever registers deregisters.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/GameEventInterfaces.h"
#include "framework/events/NotifyList.h"
#include "framework/events/TesselBase.h"
#include "platform/core/Delegate.h"
#include "platform/core/Runtime.h"
#include "platform/streams/Observable.h"

namespace Tessel {

using Engine::Action;
using Engine::Unit;

class GameEventBase : public TesselBaseAsset, public IGameEvent, public IStackTraceObject {
public:
    OVERHEAD_TYPE("Tessel.GameEventBase")

    void Raise() final;
    void AddListener(IGameEventListener& listener) final { _listeners.Add(ListenerEntry(listener)); }
    void RemoveListener(IGameEventListener& listener) final { _listeners.Remove(ListenerEntry(listener)); }
    void AddListener(const Action& callback) { _actions.Add(callback); }
    void RemoveListener(const Action& callback) { _actions.Remove(callback); }
    // Empties the parameterless lists; a typed channel's typed lists stay as they are.
    void RemoveAll() override {
        _listeners.Clear();
        _actions.Clear();
    }

    const std::vector<StackTraceEntry>& StackTraces() const final { return _stackTraces; }
    void AddStackTrace() final {}
    void AddStackTrace(const std::any&) final {}

    // The unit stream: one notification per parameterless raise.
    Engine::Subscription Subscribe(Engine::Observer<Unit> observer) {
        return subject.Subscribe(std::move(observer));
    }
    Engine::Observable<Unit> AsObservable() { return subject.AsObservable(); }

    // The game-event type the registry maps this channel to, written into the trace of a raise.
    void SetTraceEventType(std::optional<std::string> type) { traceEventType = std::move(type); }

protected:
    // Every raise is traced, with the mapped game-event type if there is one.
    void TraceRaise(const char* shape) const {
        if (Engine::Runtime::Exists() && Engine::Runtime::Current().Trace().IsOn()) WriteRaise(shape);
    }
    void NotifyListenerObjects();
    void NotifyCallbacks();

private:
    void WriteRaise(const char* shape) const;

    NotifyList<ListenerEntry<IGameEventListener>> _listeners;
    NotifyList<Action> _actions;
    Engine::Subject<Unit> subject;
    std::vector<StackTraceEntry> _stackTraces;
    std::optional<std::string> traceEventType;
};

class GameEvent final : public GameEventBase {
public:
    OVERHEAD_TYPE("Tessel.GameEvent")
};

// The typed channel: every parameterless list of the base plus typed ones.
template <typename T>
class TypedGameEventBase : public GameEventBase, public IGameEventOf<T> {
public:
    using ValueType = T;
    using GameEventBase::AddListener;
    using GameEventBase::Raise;
    using GameEventBase::RemoveListener;
    using GameEventBase::Subscribe;

    // Typed listeners, parameterless listeners, typed callbacks, parameterless callbacks, then the
    // typed stream; the unit stream hears only parameterless raises.
    void Raise(T value) final {
        TraceRaise("typed");
        _typedListeners.WalkBackward([&](const auto& entry) { entry.listener->OnEventRaised(value); });
        NotifyListenerObjects();
        _typedActions.WalkBackward([&](const auto& callback) { callback(value); });
        NotifyCallbacks();
        typedSubject.OnNext(value);
    }
    void AddListener(IGameEventListenerOf<T>& listener) final {
        _typedListeners.Add(ListenerEntry(listener));
    }
    void RemoveListener(IGameEventListenerOf<T>& listener) final {
        _typedListeners.Remove(ListenerEntry(listener));
    }
    void AddListener(const Engine::Delegate<void(T)>& callback) { _typedActions.Add(callback); }
    void RemoveListener(const Engine::Delegate<void(T)>& callback) { _typedActions.Remove(callback); }
    void RemoveAll() final { GameEventBase::RemoveAll(); }

    Engine::Subscription Subscribe(Engine::Observer<T> observer) {
        return typedSubject.Subscribe(std::move(observer));
    }
    Engine::Observable<T> AsTypedObservable() { return typedSubject.AsObservable(); }

    // "GameEventBase<" + the value type's name + ">".
    std::string ToString() const { return "GameEventBase<" + std::string(ValueTypeName()) + ">"; }
    virtual std::string_view ValueTypeName() const = 0;

    T _debugValue{};

private:
    NotifyList<ListenerEntry<IGameEventListenerOf<T>>> _typedListeners;
    NotifyList<Engine::Delegate<void(T)>> _typedActions;
    Engine::Subject<T> typedSubject;
};

}  // namespace Tessel
