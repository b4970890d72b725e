#pragma once
// Owns every asset, keyed by its path ("resources/GameManager", "channels/GameStart", …).
// The resources folder is the part of the store below "resources/"; searching it by type walks
// the paths in sorted order, which is the engine's order for "the first one".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"

namespace Engine {

class AssetStore {
public:
    static constexpr std::string_view ResourcesFolder = "resources/";

    // Takes ownership; the asset is not loaded (enabled) until first asked for. Throws
    // std::invalid_argument when the path is taken.
    template <typename T>
    T& Add(std::string path, std::unique_ptr<T> asset) {
        T& result = *asset;
        AddAsset(std::move(path), std::move(asset));
        return result;
    }
    template <typename T, typename... Args>
    T& Create(std::string path, Args&&... args) {
        return Add(std::move(path), std::make_unique<T>(std::forward<Args>(args)...));
    }

    bool Contains(std::string_view path) const { return assets.find(path) != assets.end(); }
    // The asset at `path` without loading it (the content loader wires references with it);
    // throws std::out_of_range when there is none.
    Asset& Get(std::string_view path) const;
    // Assets that must be loaded before `asset` runs its own enable step (the ones it references).
    void SetDependencies(Asset& asset, std::vector<Asset*> dependencies);
    // The asset at `path`, loaded; throws std::out_of_range when there is none.
    Asset& Load(std::string_view path);
    template <typename T>
    T& Load(std::string_view path) {
        T* typed = dynamic_cast<T*>(&Load(path));
        if (!typed)
            throw std::invalid_argument("Asset '" + std::string(path) + "' is not a " +
                                        std::string(T::StaticTypeName));
        return *typed;
    }

    // Every asset of type T below resources/<folder>, loaded, in path order.
    template <typename T>
    std::vector<T*> LoadAllResources(std::string_view folder = "") {
        std::vector<T*> result;
        const std::string prefix = std::string(ResourcesFolder) + std::string(folder);
        for (auto it = assets.lower_bound(prefix); it != assets.end() && it->first.starts_with(prefix);
             ++it) {
            if (auto* typed = dynamic_cast<T*>(it->second.get())) result.push_back(&EnsureLoaded(*typed));
        }
        return result;
    }

    // Every asset of type T anywhere in the store, in path order, without loading any.
    template <typename T>
    std::vector<T*> AllOfType() const {
        std::vector<T*> result;
        for (const auto& [path, asset] : assets) {
            if (auto* typed = dynamic_cast<T*>(asset.get())) result.push_back(typed);
        }
        return result;
    }

    void Clear() { assets.clear(); }

private:
    void AddAsset(std::string path, std::unique_ptr<Asset> asset);
    template <typename T>
    T& EnsureLoaded(T& asset) {
        EnsureLoadedAsset(asset);
        return asset;
    }
    void EnsureLoadedAsset(Asset& asset);

    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
};

}  // namespace Engine
