/*
 * Sets the contracts between channels and their listeners, in a parameterless and a typed form. A
 * listener hands itself to a channel by reference, and a raise comes back to it as OnEventRaised.
 * The two forms share no base, so a listener of one cannot be passed to a channel of the other.
 */
#pragma once
// The channel and listener interfaces, and the debug record of a raise (never filled in play).

#include <any>
#include <string>
#include <vector>

namespace Tessel {

class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;
};

template <typename T>
class IGameEventListenerOf {
public:
    virtual ~IGameEventListenerOf() = default;
    virtual void OnEventRaised(T value) = 0;
};

class IGameEvent {
public:
    virtual ~IGameEvent() = default;
    virtual void Raise() = 0;
    virtual void AddListener(IGameEventListener& listener) = 0;
    virtual void RemoveListener(IGameEventListener& listener) = 0;
    virtual void RemoveAll() = 0;
};

template <typename T>
class IGameEventOf {
public:
    virtual ~IGameEventOf() = default;
    virtual void Raise(T value) = 0;
    virtual void AddListener(IGameEventListenerOf<T>& listener) = 0;
    virtual void RemoveListener(IGameEventListenerOf<T>& listener) = 0;
    virtual void RemoveAll() = 0;
};

struct StackTraceEntry {
    int _id = 0;
    int _frameCount = 0;
    std::string _stackTrace;
    std::string _value;
    bool _constructedWithValue = false;
};

class IStackTraceObject {
public:
    virtual ~IStackTraceObject() = default;
    virtual const std::vector<StackTraceEntry>& StackTraces() const = 0;
    virtual void AddStackTrace() = 0;
    // Takes std::any so that typed listeners of different value types can share this one
    // non-template interface.
    virtual void AddStackTrace(const std::any& value) = 0;
};

}  // namespace Tessel
