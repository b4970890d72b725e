// What the bot's hands do with each intent, read back from the input service as the frame's
// input step applies it.

#include <gtest/gtest.h>

#include "autoplay/InputWriter.h"
#include "autoplay/Terrain.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

using Autoplay::Intent;

namespace {

// Drives one writer against a real runtime and input service. Members are built from top to
// bottom, and input and terrain both need runtime, so it has to stay first.
struct Hands {
    Engine::Runtime runtime;
    Engine::Input& input = runtime.Service<Engine::Input>();
    Autoplay::Terrain terrain{runtime};
    Autoplay::InputWriter writer;

    glm::vec2 Stick(const Intent& intent, const Autoplay::Sight& sight) {
        // OnInput applies what Write has prepared, so the stick is read only after it. One call of
        // Stick stands for one frame.
        writer.Write(intent, sight, terrain, input);
        input.OnInput();
        return input.ScriptedJoystick();
    }
};

Autoplay::Sight Standing(bool carrying) {
    Autoplay::Sight sight;
    sight.screen = Autoplay::Screen::Playing;
    sight.carrying = carrying;
    return sight;
}

}  // namespace

TEST(InputWriter, TheJoystickRestsOnlyToThrowOrWithNothingCarried) {
    Hands hands;
    const Autoplay::Sight carrying = Standing(true);
    // A target 0.1 from the origin is near enough to count as arrived. The same intent is used
    // again at the end with nothing carried, where the stick does rest.
    const Intent here{Intent::Kind::Walk, {0.1f, 0, 0}};
    EXPECT_NE(hands.Stick(here, carrying), glm::vec2(0.0f)) << "arrived, still holding what it carries";
    EXPECT_NE(hands.Stick({Intent::Kind::Stand, {}}, carrying), glm::vec2(0.0f));
    const glm::vec2 turn = hands.Stick({Intent::Kind::Face, {5, 0, 0}}, carrying);
    EXPECT_GT(turn.x, 0.0f);
    // The factor 1.01 leaves one percent of room for float rounding in the length.
    EXPECT_LE(glm::length(turn), Autoplay::InputWriter::TurnDeflection * 1.01f) << "turns without walking";
    EXPECT_EQ(hands.Stick({Intent::Kind::Throw, {}}, carrying), glm::vec2(0.0f));
    EXPECT_EQ(hands.Stick(here, Standing(false)), glm::vec2(0.0f));
}

TEST(InputWriter, WalksAtFullSpeedAndBendsRoundAnEnemyInTheWay) {
    Hands hands;
    const Intent ahead{Intent::Kind::Walk, {0, 0, 20}};
    const glm::vec2 open = hands.Stick(ahead, Standing(false));
    // The target lies along positive z and the stick answers with y near 1, so world z drives the
    // stick's y here.
    EXPECT_NEAR(open.x, 0.0f, 1e-5f);
    EXPECT_NEAR(open.y, 1.0f, 1e-5f);

    Autoplay::Sight blocked = Standing(false);
    // The enemy stands at z 2 on the way to z 20, 0.3 to the positive x side, so the way round it
    // is towards negative x, still at full deflection.
    blocked.enemies = {{{1, 1}, {0.3f, 0, 2}, {}}};
    const glm::vec2 round = hands.Stick(ahead, blocked);
    EXPECT_NEAR(glm::length(round), 1.0f, 1e-4f);
    EXPECT_LT(round.x, -0.3f) << "passes on the side away from the enemy";
}

TEST(InputWriter, TapsAreAQuickDownAndUpEachOtherFrame) {
    Hands hands;
    const Autoplay::Sight sight;
    std::vector<bool> down;
    for (int frame = 0; frame < 4; ++frame) {
        // Called to advance a frame; the stick it returns does not matter. The intent is the same
        // each time, so the alternation has to come from what the writer remembers of the frame
        // before.
        hands.Stick({Intent::Kind::Tap, {}}, sight);
        const Engine::Finger* finger = hands.input.FindFinger(0);
        ASSERT_NE(finger, nullptr);
        EXPECT_EQ(finger->ScreenPosition, Autoplay::InputWriter::TouchPoint);
        down.push_back(finger->Down);
        // A frame is either a press or a release, never both: frames 0 and 2 press, 1 and 3
        // release.
        EXPECT_EQ(finger->Up, !finger->Down);
    }
    EXPECT_EQ(down, (std::vector<bool>{true, false, true, false}));
    // The last tap frame was a release, so no press is left open when the finger disappears.
    hands.Stick({Intent::Kind::Stand, {}}, sight);
    EXPECT_EQ(hands.input.FindFinger(0), nullptr) << "no touch without a tap";
}
