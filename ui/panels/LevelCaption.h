#pragma once
// The level number as the panels show it, and the small widgets that follow it.

#include <string>

#include "platform/core/Component.h"

namespace Overhead {

// "Level " followed by the level manager's current level number.
std::string LevelCaption();

// Sets the rich-text label on its object to LevelCaption() each time it is enabled: the result
// panels say which level was won or lost.
class LevelNumberLabel final : public Engine::Component {
public:
    OVERHEAD_TYPE("Overhead.LevelNumberLabel")

    void OnEnable() override;
};

// Keeps its object shown on the game's first level only (a hint that is no longer needed once
// the player has played a level): each time it is enabled on another level it hides its object.
class FirstLevelOnly final : public Engine::Component {
public:
    OVERHEAD_TYPE("Overhead.FirstLevelOnly")

    void OnEnable() override;
};

}  // namespace Overhead
