#pragma once
// An asset that exists once in the resources folder, found lazily on first use.
//
// Instance searches the whole resources folder for assets of type T until one has been found;
// with several it logs "You have more than 1 object of type - <T> . Choosing first." and uses
// the first (the store's path order); with none it logs "Something is wrong. Can't find the
// object - <T>. Make sure it's on the Resources folder." on every access and returns nothing.

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace VornFramework {

template <typename T>
class SingletonAsset : public Engine::Asset {
public:
    static T* Instance() {
        if (_instance) return _instance.Get();
        const auto found = Engine::Runtime::Current().Assets().template LoadAllResources<T>("");
        if (!found.empty() && found.front()) _instance = found.front();
        const std::string typeName(T::StaticTypeName);
        if (found.size() > 1) {
            Engine::Log::Error("You have more than 1 object of type - " + typeName + ". Choosing first.");
        }
        if (found.empty()) {
            Engine::Log::Error("Something is wrong. Can't find the object - " + typeName +
                               ". Make sure it's on the Resources folder.");
        }
        return _instance.Get();
    }

    static T& Require() {
        if (T* found = Instance()) return *found;
        throw Engine::MissingReferenceError("No " + std::string(T::StaticTypeName) +
                                            " in the resources folder");
    }

private:
    // Only T derives from SingletonAsset<T>: another class doing so would share T's instance.
    SingletonAsset() = default;
    friend T;

    static inline Engine::Ref<T> _instance;
};

}  // namespace VornFramework
