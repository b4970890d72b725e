#pragma once
// A scene component that exists once in the loaded scenes, found lazily on first use.
//
// Instance returns the stored component while it exists; otherwise it searches the loaded
// scenes for the first active component of type T (the engine's order: scene load order, then
// hierarchy order), stores the result (possibly nothing) and initialises a newly found one once.
// Nothing is logged when none is found, and there is no check for a second instance. After the
// scene holding the instance is unloaded, the next access searches again.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace VornFramework {

template <typename T>
class MonoSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (instance) return instance.Get();
        instance = Engine::Runtime::Current().FindFirstActive<T>();
        if (T* found = instance.Get(); found && !found->isInitialized) found->Initialize();
        return instance.Get();
    }

    // Instance for callers that cannot go on without it: throws MissingReferenceError when none.
    static T& Require() {
        if (T* found = Instance()) return *found;
        throw Engine::MissingReferenceError("No active " + std::string(T::StaticTypeName) +
                                            " in the loaded scenes");
    }

    bool IsInitialized() const { return isInitialized; }

private:
    // Only T derives from MonoSingleton<T>: another class doing so would share T's instance.
    MonoSingleton() = default;
    friend T;

    void Initialize() { isInitialized = true; }

    static inline Engine::Ref<T> instance;
    bool isInitialized = false;
};

}  // namespace VornFramework
