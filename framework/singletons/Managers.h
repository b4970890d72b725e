#pragma once
// A designer-made list of manager assets; nothing in the game reads it.

#include <vector>

#include "platform/core/Asset.h"

namespace VornFramework {

class Managers final : public Engine::Asset {
public:
    OVERHEAD_TYPE("VornFramework.Managers")

    const std::vector<Engine::Ref<Engine::Asset>>& GetManagers() const { return managers; }

    std::vector<Engine::Ref<Engine::Asset>> managers;
};

}  // namespace VornFramework
