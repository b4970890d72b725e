#pragma once
// Callbacks that can be compared: a delegate names one method of one target, so registering the
// same method of the same object twice is recognised as a duplicate. A delegate bound to an
// engine object carries that object's identity (slot and generation) and reads as dead once the
// object is destroyed; whoever holds a dead delegate drops it instead of calling it.
//
// Equality is by method, target and identity. The identity keeps a dead delegate from matching
// one bound to a new object that was allocated at the dead one's address; the target is taken as
// the class that declares the method, so binding one method through a base and through a derived
// pointer to the same object gives one callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace Engine {

namespace DelegateDetail {
template <typename Member>
struct MemberOf;
template <typename Class, typename Member>
struct MemberOf<Member Class::*> {
    using Type = Class;
};

// The engine-object identity behind a target, or none for a plain object.
template <typename T>
ObjectId IdentityOf(T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return target->Id();
    } else if constexpr (std::is_polymorphic_v<T>) {
        const auto* object = dynamic_cast<const Object*>(target);
        return object ? object->Id() : ObjectId{};
    } else {
        return ObjectId{};
    }
}
}  // namespace DelegateDetail

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A method of `target`. When the target is an engine object the delegate is dead once that
    // object is destroyed; a plain target's lifetime is the caller's to guarantee.
    template <auto Method, typename T>
    static Delegate Bind(T* target) {
        using Class = typename DelegateDetail::MemberOf<decltype(Method)>::Type;
        static_assert(std::is_base_of_v<Class, T>, "the method must belong to the target's class or a base");
        Delegate d;
        d.target = static_cast<Class*>(target);
        d.owner = DelegateDetail::IdentityOf(target);
        d.invoker = &InvokeMethod<Method>;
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

    // Same method of the same living-or-dead object: a dead delegate never equals one bound to
    // whatever object later took its address.
    bool operator==(const Delegate& other) const {
        return target == other.target && invoker == other.invoker && owner == other.owner;
    }

private:
    using Invoker = R (*)(void*, Args...);

    // One function per method, whatever pointer type it was bound through.
    template <auto Method>
    static R InvokeMethod(void* t, Args... args) {
        using Class = typename DelegateDetail::MemberOf<decltype(Method)>::Type;
        return (static_cast<Class*>(t)->*Method)(std::forward<Args>(args)...);
    }

    void* target = nullptr;
    Invoker invoker = nullptr;
    ObjectId owner;
    std::shared_ptr<void> storage;
};

using Action = Delegate<void()>;

}  // namespace Engine
