#include "platform/core/AssetStore.h"

#include <stdexcept>

#include "platform/core/Errors.h"

namespace Engine {

void AssetStore::AddAsset(std::string path, std::unique_ptr<Asset> asset) {
    if (Contains(path)) throw std::invalid_argument("An asset already stands at '" + path + "'");
    asset->path = path;
    if (asset->Name().empty()) asset->SetName(path.substr(path.rfind('/') + 1));
    assets.emplace(std::move(path), std::move(asset));
}

Asset& AssetStore::Load(std::string_view path) {
    const auto it = assets.find(path);
    if (it == assets.end()) throw std::out_of_range("No asset at '" + std::string(path) + "'");
    EnsureLoadedAsset(*it->second);
    return *it->second;
}

void AssetStore::EnsureLoadedAsset(Asset& asset) {
    if (asset.loaded) return;
    asset.loaded = true;
    Contain("Asset.OnEnable", [&] { asset.OnEnable(); });
}

}  // namespace Engine
