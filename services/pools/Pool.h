#pragma once
// One named pool of a PoolManager, as the designers set it up.

#include <cstdint>
#include <string>

#include "platform/content/TemplateLibrary.h"

namespace GameAssets::Scripts {

struct Pool {
    // The key gameplay asks by; matched exactly, case included.
    std::string Name;
    // Copies made in advance; 0 or less means the manager's defaultPoolAmount.
    int32_t Size = 1;
    // Must be set: a pool without a template can be neither filled nor grown.
    Engine::TemplateRef Template;
};

}  // namespace GameAssets::Scripts
