#pragma once
// Callbacks that can be compared: a delegate names one method of one target, so registering the
// same method of the same object twice is recognised as a duplicate. A delegate bound to an
// engine object carries that object's identity and reads as dead once the object is destroyed;
// whoever holds a dead delegate drops it instead of calling it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Object.h"

namespace Engine {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A method of an engine object; dead once the object is destroyed.
    template <auto Method, typename T>
        requires std::is_base_of_v<Object, T>
    static Delegate Bind(T* target) {
        Delegate d;
        d.target = target;
        d.owner = target->Id();
        d.invoker = [](void* t, Args... args) -> R { return (static_cast<T*>(t)->*Method)(std::forward<Args>(args)...); };
        return d;
    }

    // A method of a plain object whose lifetime the caller guarantees.
    template <auto Method, typename T>
        requires(!std::is_base_of_v<Object, T>)
    static Delegate Bind(T* target) {
        Delegate d;
        d.target = target;
        d.invoker = [](void* t, Args... args) -> R { return (static_cast<T*>(t)->*Method)(std::forward<Args>(args)...); };
        return d;
    }

    // Any callable. Such a delegate equals only its own copies. With an owner it dies with it.
    template <typename F>
    static Delegate FromFunction(F&& function, const Object* owner = nullptr) {
        Delegate d;
        auto holder = std::make_shared<std::function<R(Args...)>>(std::forward<F>(function));
        d.target = holder.get();
        d.storage = std::move(holder);
        d.owner = owner ? owner->Id() : ObjectId{};
        d.invoker = [](void* t, Args... args) -> R {
            return (*static_cast<std::function<R(Args...)>*>(t))(std::forward<Args>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return invoker != nullptr; }
    // False once the target engine object is gone; plain targets are always alive. Says nothing
    // of emptiness (operator bool does).
    bool IsAlive() const { return owner.generation == 0 || ObjectTable::IsAlive(owner); }
    // Safe even when the call destroys or moves this delegate (a callback removing itself from
    // the list that holds it): the target and the callable are held locally for the call.
    R operator()(Args... args) const {
        const Invoker call = invoker;
        void* const self = target;
        if (storage) {
            const std::shared_ptr<void> keepAlive = storage;
            return call(self, std::forward<Args>(args)...);
        }
        return call(self, std::forward<Args>(args)...);
    }

    // Same target, same method.
    bool operator==(const Delegate& other) const { return target == other.target && invoker == other.invoker; }

private:
    using Invoker = R (*)(void*, Args...);
    void* target = nullptr;
    Invoker invoker = nullptr;
    ObjectId owner;
    std::shared_ptr<void> storage;
};

using Action = Delegate<void()>;

}  // namespace Engine
