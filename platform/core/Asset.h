#pragma once
// Shared data objects made by designers. The asset store owns them for the whole run; they keep
// their state across scene loads. OnEnable runs once, when the asset is first loaded.

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Engine {

class Asset : public Object {
public:
    OVERHEAD_TYPE("Engine.Asset")

    const std::string& Path() const { return path; }
    virtual void OnEnable() {}

private:
    friend class AssetStore;
    std::string path;
    bool loaded = false;
    std::vector<Ref<Asset>> dependencies;  // loaded before this asset's own enable step
};

}  // namespace Engine
