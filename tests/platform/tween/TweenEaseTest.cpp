/*
 * Pins down the easing functions and their names without needing a runtime. It checks the end
 * points, clamping and name round trip over the whole list of curves, then sample points of chosen
 * curves, then the refusal of unknown names.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/tween/Ease.h"

using namespace Engine;

TEST(EaseCurves, EveryCurveIsPinnedToItsEndsAndParsesByItsName) {
    // Adding or removing a curve has to change this number too.
    EXPECT_EQ(AllEases().size(), 31u);
    for (const Ease ease : AllEases()) {
        const std::string name(ToString(ease));
        SCOPED_TRACE(name);
        // Exact comparison, since tweens rely on a curve's end to land on their final value.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << "t is clamped";
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << "t is clamped";
        EXPECT_EQ(ParseEase(name), ease);
    }
}

TEST(EaseCurves, NamedCurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Only t is clamped, not the result: InBack dips below 0 and OutBack rises above 1. Out curves
    // mirror In curves as 1 - In(1 - t), so OutBack at 0.8 is 1 + 0.0464506.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::InBack, 0.2f, -0.0464506f},  {Ease::OutBack, 0.8f, 1.0464506f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.1f, 1.25f},    {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << ToString(c.ease) << " at " << c.t;
    }
}

TEST(EaseCurves, UnknownNamesAreRejected) {
    // Names must match in full, including case; a stray letter or leading space is not trimmed
    // away.
    for (const char* name : {"", "linear", "OutBounceX", "Flash", " InBack"}) {
        EXPECT_THROW(ParseEase(name), std::invalid_argument) << '"' << name << '"';
    }
}
