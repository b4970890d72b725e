#pragma once
// Easing curves: the standard named curves that shape a tween's progress over its duration.
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1, so a tween always starts and ends on its
// end values; in between some curves leave 0…1 on purpose (the Back and Elastic families
// overshoot). Content names the curves by their enumerator spelling ("Linear", "InOutBack").

#include <span>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// Every curve, in declaration order.
std::span<const Ease> AllEases();
std::string_view ToString(Ease ease);
// The curve with exactly this name (case-sensitive); throws std::invalid_argument otherwise.
Ease ParseEase(std::string_view name);
// The eased progress at fraction t; t is clamped to 0…1.
float Evaluate(Ease ease, float t);

}  // namespace Engine
