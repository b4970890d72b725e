#pragma once
// The player bot's plan on a runner's course, made afresh each frame: pick the lane across the
// road that keeps most of the row and passes the best gates, and drag the finger towards it.
//
// It plans with what a player sees of the rules: the row trails straight behind the character
// and swings with it, an obstacle knocks off every item from the first one it touches to the end
// of the row, and a gate adds the number it shows once the character runs through it. So a lane
// is dear while it crosses an obstacle ahead (the whole row) or one the row is still passing (the
// items not yet past it), and worth what the gates ahead in it show.

#include <optional>

#include "autoplay/Intent.h"
#include "autoplay/Sight.h"

namespace Autoplay {

class RunnerPilot {
public:
    Intent Decide(const Sight& sight);

private:
    float Worth(float x, const Sight& sight) const;

    std::optional<float> lane;  // the x aimed for
};

}  // namespace Autoplay
