/*
 * Turns a curve name into an Ease and an Ease plus a time fraction into eased progress, with the
 * curve formulas taken from tweeny. The name table in Ease.h is the single source: the list of
 * curves is built from it, parsing looks names up in it, and compile-time checks keep it in step
 * with the enum. Nothing here holds mutable state.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// Built at compile time with static storage, so the span handed out by AllEases never dangles.
constexpr std::array<Ease, EaseNames.size()> all = [] {
    std::array<Ease, EaseNames.size()> result{};
    for (size_t i = 0; i < EaseNames.size(); ++i) result[i] = EaseNames[i].value;
    return result;
}();

// AllEases promises declaration order, and every curve must be named.
static_assert([] {
    for (size_t i = 0; i < EaseNames.size(); ++i) {
        if (static_cast<size_t>(EaseNames[i].value) != i) return false;
    }
    return true;
}());
// The order check alone would pass if the names stopped early. This one ties the last name to the
// last enumerator, so it must be moved along when a curve is appended to the enum.
static_assert(EaseNames.back().value == Ease::InOutBounce, "every curve needs a name");

template <typename Curve>
float Run(const Curve& curve, float t) {
    // Running from 0 to 1 makes the curve's value the progress itself. A template because tweeny
    // gives each curve its own type.
    return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

std::span<const Ease> AllEases() { return all; }

Ease ParseEase(std::string_view name) {
    if (const std::optional<Ease> ease = ValueOf(EaseNames, name)) return *ease;
    throw std::invalid_argument("Unknown ease '" + std::string(name) + "'");
}

// The first test is written negated so that a NaN fraction also yields 0.
float Evaluate(Ease ease, float t) {
    // Pinning the ends matters for the curves whose formulas miss them slightly (the exponential
    // ones reach only 2^-10 from their ends).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    // There is no default case, so compilers that check enum switches can report a curve without a
    // formula.
    switch (ease) {
        case Ease::Linear:
            return Run(E::linear, t);
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value cast from outside the enumerators, which then moves linearly.
    return t;
}

}  // namespace Engine
