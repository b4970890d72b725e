#pragma once
// A response list: the designer-bound, ordered calls that a listener, raiser, button or tween
// runs when something happens, plus calls added and removed by code at run time.
//
// Invoke runs the enabled designer calls in order, then the run-time calls by the rules of a
// CallbackList. A designer call whose target is gone throws MissingReferenceError (the rest of
// that invocation is abandoned, like any failing step); a run-time call whose target is gone is
// dropped.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

namespace Engine {

template <typename... Args>
class ResponseList {
    static_assert(sizeof...(Args) <= 1, "a response list passes at most one argument");

public:
    // One designer call: an operation of a target with its fixed argument already bound. The
    // passed argument, if any, is offered to the call; calls with a fixed argument ignore it.
    struct Call {
        Ref<Object> target;
        std::string operation;
        std::function<void(Object&, Args...)> invoke;
        bool enabled = true;
    };

    void AddCall(Call call) { calls.push_back(std::move(call)); }
    const std::vector<Call>& Calls() const { return calls; }
    std::vector<Call>& Calls() { return calls; }
    void SetCallEnabled(size_t index, bool enabled) { calls.at(index).enabled = enabled; }

    // Adds a run-time call; a second add of the same delegate is ignored.
    void AddListener(Delegate<void(Args...)> listener) { listeners.Add(std::move(listener)); }
    void RemoveListener(const Delegate<void(Args...)>& listener) { listeners.Remove(listener); }
    void RemoveAllListeners() { listeners.Clear(); }

    bool IsEmpty() const { return calls.empty() && listeners.IsEmpty(); }

    void Invoke(const Args&... args) const {
        for (const Call& call : calls) {
            if (!call.enabled) continue;
            Object& target = *call.target;  // throws when the target is gone
            call.invoke(target, args...);
        }
        listeners.Invoke(args...);
    }

private:
    std::vector<Call> calls;
    CallbackList<Args...> listeners;
};

}  // namespace Engine
