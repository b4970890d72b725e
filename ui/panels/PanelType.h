/*
 * Gives the panel types fixed 32-bit values and declares their conversion to text.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace GameAssets::Scripts {

enum class PanelType : int32_t {
    Main = 0,
    InGame = 1,
    Success = 2,
    Fail = 3,
};

std::string_view ToString(PanelType type);

}  // namespace GameAssets::Scripts
