#pragma once
// The engine's one list of run-time callbacks: a response list's code-added calls, the input's
// finger handlers, the runtime's scene-loaded listeners, load completions and start-up hooks.
//
// Delivery rules, the same for every user:
// - Callbacks run in the order they were added; a second add of an equal delegate is ignored.
// - A delivery calls the callbacks listed when it starts, minus those removed while it runs: a
//   callback removed by an earlier one of the same delivery is not called. One added while it
//   runs is first called by the next delivery.
// - A callback bound to an engine object that is gone is skipped, and dropped after the delivery.
// - Invoke lets a callback's exception through (the rest of that delivery is abandoned, like any
//   failing step); InvokeContained catches and records each error at `where`, and the next
//   callback still runs.
// A callback may deliver the same list again; each delivery follows these rules on its own.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Errors.h"

namespace Engine {

template <typename... Args>
class CallbackList {
public:
    using Callback = Delegate<void(Args...)>;

    void Add(Callback callback) {
        if (!Contains(callback)) callbacks.push_back(std::move(callback));
    }
    void Remove(const Callback& callback) { std::erase(callbacks, callback); }
    void Clear() { callbacks.clear(); }
    std::size_t Count() const { return callbacks.size(); }
    bool IsEmpty() const { return callbacks.empty(); }

    void Invoke(Args... args) const {
        Deliver([&](const Callback& callback) { callback(args...); });
    }
    void InvokeContained(std::string_view where, Args... args) const {
        Deliver([&](const Callback& callback) { Contain(where, [&] { callback(args...); }); });
    }

private:
    bool Contains(const Callback& callback) const {
        return std::find(callbacks.begin(), callbacks.end(), callback) != callbacks.end();
    }

    template <typename Call>
    void Deliver(const Call& call) const {
        const std::vector<Callback> snapshot = callbacks;
        for (const Callback& callback : snapshot) {
            if (callback.IsAlive() && Contains(callback)) call(callback);
        }
        std::erase_if(callbacks, [](const Callback& callback) { return !callback.IsAlive(); });
    }

    // Mutable so that a const owner (a response list being invoked) can drop dead callbacks.
    mutable std::vector<Callback> callbacks;
};

}  // namespace Engine
