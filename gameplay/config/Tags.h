#pragma once
// The tags the gameplay code tests; the project settings declare them.

#include <string_view>

namespace GameAssets::Scripts::Tags {

inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Throwable = "Throwable";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view Finish = "Finish";

}  // namespace GameAssets::Scripts::Tags
