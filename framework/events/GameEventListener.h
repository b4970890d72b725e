#pragma once
// Listener components: let designers bind a response list to a channel without code. A listener
// registers with its channel while it is enabled; every notification schedules the response
// `startDuration` seconds later, from the frame loop, never from inside the raise. A pending
// response still runs when the listener is disabled or switches channel in the meantime; it is
// dropped only when the listener itself is destroyed (its response list is gone with it).

#include <any>
#include <glm/glm.hpp>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/ResponseList.h"
#include "platform/core/Runtime.h"

namespace Tessel {

class DebuggableGameEventListener : public TesselBaseComponent, public IStackTraceObject {
public:
    OVERHEAD_TYPE("Tessel.DebuggableGameEventListener")

    const std::vector<StackTraceEntry>& StackTraces() const override { return _stackTraces; }
    void AddStackTrace() override {}
    void AddStackTrace(const std::any&) override {}
    // The channel as an asset, and whether a response is bound; for tooling.
    virtual Engine::Asset* GetGameEvent() const = 0;
    virtual bool HasResponse() const = 0;

    bool _enableGizmoDebugging = true;
    glm::vec4 _debugColor{0.0f, 1.0f, 1.0f, 1.0f};

protected:
    template <typename Response>
    void CreateDebugEntry(const Response&) {}

private:
    std::vector<StackTraceEntry> _stackTraces;
};

namespace ListenerRegistration {
// Leaves the channel last registered with, then joins the current one: a listener whose channel
// changed while it was disabled is never registered twice.
template <typename Channel, typename Listener>
void Register(Engine::Ref<Channel>& previous, const Engine::Ref<Channel>& current, Listener& listener) {
    if (previous) previous->RemoveListener(listener);
    current->AddListener(listener);
    previous = current;
}
}  // namespace ListenerRegistration

// Parameterless listener: TEvent is a parameterless-capable channel, TResponse a ResponseList<>.
template <typename TEvent, typename TResponse>
class BaseGameEventListener : public DebuggableGameEventListener, public IGameEventListener {
public:
    Engine::Ref<TEvent> _previouslyRegisteredEvent;
    float startDuration = 0.0f;
    Engine::Ref<TEvent> _event;
    TResponse _response;

    Engine::Asset* GetGameEvent() const override { return _event.Get(); }
    bool HasResponse() const override { return !_response.IsEmpty(); }

    void OnEnable() override {
        if (_event)
            ListenerRegistration::Register(_previouslyRegisteredEvent, _event,
                                           static_cast<IGameEventListener&>(*this));
    }
    void OnDisable() override {
        if (_event) _event->RemoveListener(static_cast<IGameEventListener&>(*this));
    }
    void OnEventRaised() override {
        RaiseResponse();
        CreateDebugEntry(_response);
        AddStackTrace();
    }

protected:
    void RaiseResponse() {
        Engine::Runtime::Current().Scheduler().After(startDuration, [this] { _response.Invoke(); }, this);
    }
};

class GameEventListener final : public BaseGameEventListener<GameEvent, Engine::ResponseList<>> {
public:
    OVERHEAD_TYPE("Tessel.GameEventListener")
};

// Typed listener: the response lists receive the raised value.
template <typename TType, typename TEvent, typename TResponse>
class BaseTypedGameEventListener : public DebuggableGameEventListener, public IGameEventListenerOf<TType> {
public:
    Engine::Ref<TEvent> _previouslyRegisteredEvent;
    float startDuration = 0.0f;
    Engine::Ref<TEvent> _event;
    TType _debugValue{};
    TResponse _response;

    Engine::Asset* GetGameEvent() const override { return _event.Get(); }
    bool HasResponse() const override { return !_response.IsEmpty(); }

    void OnEnable() override {
        if (_event) {
            ListenerRegistration::Register(_previouslyRegisteredEvent, _event,
                                           static_cast<IGameEventListenerOf<TType>&>(*this));
        }
    }
    void OnDisable() override {
        if (_event) _event->RemoveListener(static_cast<IGameEventListenerOf<TType>&>(*this));
    }
    void OnEventRaised(TType value) override {
        RaiseResponse(value);
        CreateDebugEntry(_response);
        AddStackTrace(value);
    }

protected:
    virtual void OnResponse(TType value) = 0;

    // Both lists run when the timer fires: the base's `_response` first, then OnResponse.
    void RaiseResponse(TType value) {
        Engine::Runtime::Current().Scheduler().After(
            startDuration,
            [this, value = std::move(value)] {
                _response.Invoke(value);
                OnResponse(value);
            },
            this);
    }
};

// The concrete typed listener: a second designer list, `response`, that also receives the value.
template <typename TType, typename TEvent>
class TypedGameEventListener : public BaseTypedGameEventListener<TType, TEvent, Engine::ResponseList<TType>> {
public:
    Engine::ResponseList<TType> response;

protected:
    void OnResponse(TType value) override { response.Invoke(value); }
};

}  // namespace Tessel
