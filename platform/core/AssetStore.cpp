/*
 * Registers assets by path and enables each on its first load, following dependencies depth first
 * so that, outside a cycle, referenced assets run OnEnable before the asset that needs them.
 */
#include "platform/core/AssetStore.h"

#include <stdexcept>

#include "platform/core/Errors.h"

namespace Engine {

void AssetStore::AddAsset(std::string path, std::unique_ptr<Asset> asset) {
    if (Contains(path)) throw std::invalid_argument("An asset already stands at '" + path + "'");
    asset->path = path;
    // "channels/GameStart" gives "GameStart"; with no slash, rfind returns npos, npos + 1 wraps to
    // 0, and the whole path becomes the name.
    if (asset->Name().empty()) asset->SetName(path.substr(path.rfind('/') + 1));
    assets.emplace(std::move(path), std::move(asset));
}

Asset& AssetStore::Get(std::string_view path) const {
    const auto it = assets.find(path);
    if (it == assets.end()) throw std::out_of_range("No asset at '" + std::string(path) + "'");
    return *it->second;
}

Asset& AssetStore::Load(std::string_view path) {
    Asset& asset = Get(path);
    EnsureLoadedAsset(asset);
    return asset;
}

void AssetStore::SetDependencies(Asset& asset, std::vector<Asset*> dependencies) {
    asset.dependencies.assign(dependencies.begin(), dependencies.end());
}

void AssetStore::EnsureLoadedAsset(Asset& asset) {
    if (asset.loaded) return;
    asset.loaded = true;  // first, so that reference cycles end here
    for (const Ref<Asset>& dependency : asset.dependencies) {
        if (Asset* d = dependency.Get()) EnsureLoadedAsset(*d);
    }
    // If OnEnable throws a std::exception it is recorded and the asset stays marked as loaded, so
    // later loads don't retry it.
    Contain("Asset.OnEnable", [&] { asset.OnEnable(); });
}

}  // namespace Engine
