#pragma once
// The tags the gameplay code tests; the project settings declare them.

#include <string_view>

namespace GameAssets::Scripts::Tags {

inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Throwable = "Throwable";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view Finish = "Finish";
// A runner course's obstacles and gates carry these, so that they read as such.
inline constexpr std::string_view Obstacle = "Obstacle";
inline constexpr std::string_view Gate = "Gate";

}  // namespace GameAssets::Scripts::Tags
