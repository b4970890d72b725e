/*
 * Follows a log message to its two outlets, standard error and a replaceable sink, and checks the
 * text that arrives at both. A scoped capture stands in as the sink and collects entries while it
 * lives. The enabled flag and the sink are shared by the whole process, so tests that change them
 * have to put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/log/Log.h"

namespace {

using Engine::Log;
using Engine::LogLevel;
using Engine::ScopedLogCapture;

// Has a type name of its own, so a message's context can be told apart from that of a plain
// object.
class Crate : public Engine::Object {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.Crate")
};

class LogTest : public testing::Test {
protected:
    // Turns logging back on even if a test stopped halfway, since later tests would otherwise run
    // with a silent log.
    void TearDown() override { Log::SetEnabled(true); }
};

TEST_F(LogTest, WritesEveryLevelToSinkAndStderr) {
    struct Case {
        // A call through a function pointer cannot use default arguments, so the cases pass an
        // empty context explicitly.
        void (*write)(std::string_view, std::string_view);
        LogLevel level;
        const char* levelName;
    };
    const Case cases[] = {
        {&Log::Info, LogLevel::Info, "info"},
        {&Log::Warning, LogLevel::Warning, "warning"},
        {&Log::Error, LogLevel::Error, "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelName);
        ScopedLogCapture capture;
        testing::internal::CaptureStderr();
        // Braces must reach the output as text, never be read as a format string.
        c.write("thrown {0} at {}", {});
        const std::string stderrText = testing::internal::GetCapturedStderr();

        EXPECT_EQ(stderrText, std::string("[overhead] [") + c.levelName + "] thrown {0} at {}\n");
        ASSERT_EQ(capture.Entries().size(), 1U);
        EXPECT_EQ(capture.Entries()[0].level, c.level);
        EXPECT_EQ(capture.Entries()[0].message, "thrown {0} at {}");
    }
}

TEST_F(LogTest, DisabledLogWritesNothingAnywhere) {
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::IsEnabled());
    {
        ScopedLogCapture capture;
        testing::internal::CaptureStderr();
        Log::Info("quiet");
        Log::Warning("quiet");
        Log::Error("quiet");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(capture.Entries().empty());
    }

    Log::SetEnabled(true);
    ScopedLogCapture capture;
    testing::internal::CaptureStderr();
    Log::Error("heard");
    // Ends the capture begun above; the text itself is not needed here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1U);
}

TEST_F(LogTest, TheContextIsNamedInTheMessage) {
    Crate crate;
    crate.SetName("Crate (2)");
    Engine::Object plain;

    ScopedLogCapture capture;
    testing::internal::CaptureStderr();
    Log::Warning("Lift refused", crate.LogContext());
    Log::Info("Spawned", plain.LogContext());
    Log::Info("No context");
    Log::Info("Saved", "chapter 2");
    const std::string stderrText = testing::internal::GetCapturedStderr();

    ASSERT_EQ(capture.Entries().size(), 4U);
    // An object's context is its type name followed by its own name in quotes, which stay even
    // when the name is empty. Text given as context is added as it is, and without a context
    // nothing is appended.
    EXPECT_EQ(capture.Entries()[0].message, "Lift refused (context: GameAssets.Scripts.Crate 'Crate (2)')");
    EXPECT_EQ(capture.Entries()[1].message, "Spawned (context: Engine.Object '')");
    EXPECT_EQ(capture.Entries()[2].message, "No context");
    EXPECT_EQ(capture.Entries()[3].message, "Saved (context: chapter 2)");
    EXPECT_NE(stderrText.find("[warning] Lift refused (context: GameAssets.Scripts.Crate 'Crate (2)')\n"),
              std::string::npos);
}

TEST_F(LogTest, CaptureForwardsToAndRestoresThePreviousSink) {
    std::vector<std::string> traced;
    Log::SetSink([&traced](LogLevel, std::string_view message) { traced.emplace_back(message); });
    testing::internal::CaptureStderr();
    {
        ScopedLogCapture capture;
        Log::Info("inside");
        // The capture collects the message and also passes it on, so the earlier sink sees
        // "inside" as well as "after".
        EXPECT_EQ(capture.Entries().size(), 1U);
    }
    Log::Info("after");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(traced, (std::vector<std::string>{"inside", "after"}));
    // The sink refers to a local vector and would outlive it, so it is removed before the test
    // returns.
    Log::SetSink({});
}

TEST_F(LogTest, MessageLoggedFromTheSinkDoesNotReenterIt) {
    int calls = 0;
    Log::SetSink([&calls](LogLevel, std::string_view) {
        ++calls;
        // Logging from within the sink would recurse without end if it were called again. The
        // nested message still goes to standard error, after the first one, because that line is
        // written before the sink runs.
        Log::Error("trace failed");
    });
    testing::internal::CaptureStderr();
    Log::Info("first");
    const std::string stderrText = testing::internal::GetCapturedStderr();
    Log::SetSink({});

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stderrText, "[overhead] [info] first\n[overhead] [error] trace failed\n");
}

}  // namespace
