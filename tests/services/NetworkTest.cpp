/*
 * Runs the network code against a small server on this machine: analytics delivery with its queue,
 * retries and back-off, and the reactive Post request. Calls are first queued and then sent while
 * frames run, so a test records a call, runs frames until a condition holds and inspects the
 * server's requests and the queue. Back-off time comes from a clock that the test moves by hand,
 * while the network runs in real time. Further tests cover a locked queue file, the late opening
 * of libcurl, the log set-up and the server helper itself.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/web/Analytics.h"
#include "platform/web/WebRequests.h"
#include "services/logging/LogController.h"
#include "services/network/Post.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Engine::Analytics;
using Engine::Runtime;
using nlohmann::json;

// Runs frames (each one polls the requests) until `done` or about five seconds have passed.
template <typename F>
bool RunUntil(Runtime& runtime, F done) {
    // 500 rounds of 10 milliseconds make the five seconds; the time the frames take comes on top.
    for (int i = 0; i < 500 && !done(); ++i) {
        runtime.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, so a condition met by the very last frame still counts. The condition may
    // therefore be called several times and should not change anything.
    return done();
}

// A runtime whose analytics talk to a loopback server under a clock set by hand. The clock
// function captures this object's address, so a Delivery must not be copied or moved.
struct Delivery {
    Runtime runtime;
    LoopbackServer server;
    Analytics& analytics = runtime.Service<Analytics>();
    double now = 0.0;

    Delivery() {
        // Short limits, so that the silent server is given up on well within the time RunUntil
        // allows.
        runtime.Service<Engine::WebRequests>().SetTimeouts({500, 500});
        analytics.SetClock([this] { return now; });
        analytics.SetEndpoint(server.Url());
    }
};

TEST(AnalyticsDeliveryTest, A2xxRemovesTheCallAndEveryFailureKeepsItForALaterTry) {
    struct Case {
        const char* name;
        LoopbackServer::Mode mode;
        int status;
    };
    const Case failures[] = {{"500", LoopbackServer::Mode::Status, 500},
                             {"garbage", LoopbackServer::Mode::Garbage, 0},
                             {"no answer within the time-out", LoopbackServer::Mode::Silent, 0}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        Delivery d;
        d.server.Answer(c.mode, c.status);
        d.analytics.LevelFinished(true, 120.0f, "Level3");
        // Waiting for exactly 1 is sound because the clock stands still: no second try can start
        // and push the count past it.
        ASSERT_TRUE(RunUntil(d.runtime, [&] { return d.analytics.FailuresInARow() == 1; }));
        EXPECT_EQ(d.analytics.Queue().Count(), 1u);
        // From here on the server would accept the call, so what holds it back in the next frames
        // is the back-off alone.
        d.server.Answer(LoopbackServer::Mode::Status, 200);
        d.runtime.RunFrames(5);  // waiting out the back-off
        EXPECT_EQ(d.server.Requests().size(), 1u);
        // The first wait is one RetryBase long, so this step makes the retry due.
        d.now += Analytics::RetryBase;
        ASSERT_TRUE(RunUntil(d.runtime, [&] { return d.analytics.Queue().Count() == 0; }))
            << d.server.Requests().size() << " requests, " << d.analytics.FailuresInARow() << " failures";
        // The last request is the retry. Comparing parsed JSON ignores key order, and the id of 1
        // shows that the same queue entry was sent again.
        const auto sent = json::parse(LoopbackServer::Body(d.server.Requests().back()));
        EXPECT_EQ(sent, (json{{"call", "level_finished"},
                              {"completed", true},
                              {"score", 120.0},
                              {"level", "Level3"},
                              {"id", 1}}));
        EXPECT_EQ(d.analytics.FailuresInARow(), 0);
    }
}

TEST(AnalyticsDeliveryTest, AGarbledQueueEntryIsDeliveredAsTextAndDoesNotHoldUpTheNext) {
    Delivery d;
    // Put straight into the queue, past the methods that build proper calls, to stand for a
    // damaged entry. It is wrapped as the value of raw, so the request body is still valid JSON.
    d.analytics.Queue().Append("{not json");
    d.analytics.LevelStarted("Level0");
    ASSERT_TRUE(RunUntil(d.runtime, [&] { return d.analytics.Queue().Count() == 0; }));
    const auto requests = d.server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(json::parse(LoopbackServer::Body(requests[0])), (json{{"raw", "{not json"}, {"id", 1}}));
    EXPECT_EQ(json::parse(LoopbackServer::Body(requests[1]))["level"], "Level0");
}

TEST(AnalyticsDeliveryTest, AQueuedCallNoRequestCanCarryIsSetAsideAndTheNextIsDelivered) {
    Delivery d;
    // The bytes FF and FE do not occur in UTF-8, which JSON text requires, so not even the raw
    // wrapping can carry this entry.
    d.analytics.Queue().Append("{\"level\": \"Level\xff\xfe\"}");
    d.analytics.LevelStarted("Level0");
    ASSERT_TRUE(RunUntil(d.runtime, [&] { return d.analytics.Queue().Count() == 0; }));
    const auto requests = d.server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(json::parse(LoopbackServer::Body(requests[0]))["level"], "Level0");
    // Set aside is not deleted: the entry has left the count of waiting calls but is still counted
    // here.
    EXPECT_EQ(d.analytics.Queue().SetAsideCount(), 1u);
}

// Another connection holding the file's write lock (the preferences mid-commit, a second copy of
// the game) neither stalls the frame nor loses the call: it is written once the lock is free.
TEST(AnalyticsQueueTest, ACallThatCannotBeWrittenYetWaitsInMemoryAndIsWrittenLater) {
    // The process id keeps runs at the same time apart; the folder is cleared first in case an
    // earlier process with this id left one behind.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("overhead-queue-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Runtime runtime;
    Engine::SqlitePreferences prefs(dir);
    Analytics& analytics = runtime.Service<Analytics>();
    // The queue uses the same database file as the preferences, which is what lets a batch of one
    // block the other.
    analytics.SetQueue(std::make_unique<Engine::AnalyticsQueue>(prefs.FilePath()));
    {
        // Holds the write lock until the closing brace. The write that follows makes the batch a
        // real one.
        Engine::Preferences::Batch holdsTheLock(prefs);
        prefs.SetInt("level", 1);
        EXPECT_NO_THROW(analytics.LevelStarted("Level0"));
        EXPECT_NO_THROW(analytics.LevelFinished(true, 5.0f, "Level0"));
        runtime.RunFrame();
        // Neither call has reached the file, and recording them did not throw; they wait in memory
        // in the order they were made.
        EXPECT_EQ(analytics.Queue().Count(), 0u);
    }
    // With the lock free, one frame is enough to write both calls, in their first order.
    runtime.RunFrame();
    const auto calls = analytics.Queue().All();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(json::parse(calls[0].payload)["call"], "level_started");
    EXPECT_EQ(json::parse(calls[1].payload)["call"], "level_finished");
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsDeliveryTest, ARefusedConnectionKeepsTheQueueAndBacksOffLongerEachTime) {
    Runtime runtime;
    Analytics& analytics = runtime.Service<Analytics>();
    double now = 0.0;
    analytics.SetClock([&] { return now; });
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = std::stoi(gone.Url().substr(17));
    }
    analytics.SetEndpoint("http://127.0.0.1:" + std::to_string(closedPort) + "/events");
    analytics.LevelStarted("Level0");
    analytics.LevelStarted("Level1");
    ASSERT_TRUE(RunUntil(runtime, [&] { return analytics.FailuresInARow() == 1; }));
    now += Analytics::RetryBase;
    ASSERT_TRUE(RunUntil(runtime, [&] { return analytics.FailuresInARow() == 2; }));
    // The second wait is two RetryBase long. After one of them no third try may start, so the
    // count stays at 2 and both calls stay queued.
    now += Analytics::RetryBase;  // half of the second wait
    runtime.RunFrames(10);
    EXPECT_EQ(analytics.FailuresInARow(), 2);
    EXPECT_EQ(analytics.Queue().Count(), 2u);
}

// A run that sends nothing must not map libcurl and the TLS and crypto libraries it brings. The
// check runs in a fresh process, since another test of this program may have sent already.
TEST(WebRequestsDeathTest, LibcurlIsOpenedOnlyOnceARequestIsToBeMade) {
    // The threadsafe style starts the test program anew for the child instead of only forking it,
    // so libraries loaded by earlier tests are not there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so asking does not itself
    // open it.
    const auto curlIsOpen = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
    EXPECT_EXIT(
        {
            Runtime runtime;
            runtime.Service<Analytics>().LevelFinished(true, 1.0f, "Level1");
            runtime.RunFrames(3);
            const bool openWhileSilent = curlIsOpen();
            runtime.Service<Engine::WebRequests>();
            // Straight out, without the leak check: the runtime is still alive here.
            std::_Exit(!openWhileSilent && curlIsOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PostTest, SendsItsBodyAndHeadersAndReportsTheAnswerAsAValueOrAnError) {
    Runtime runtime;
    LoopbackServer server;
    std::vector<std::string> heard;
    // Subscribes before processing, so that no answer can arrive unheard. The three callbacks
    // write to one list, which shows their order and whether the stream ended.
    const auto observe = [&](VornFramework::Post& post) {
        post.Subscribe({[&](const std::string& body) { heard.push_back("next " + body); },
                        [&](const VornFramework::NetworkError& e) { heard.push_back("error " + e.message); },
                        [&] { heard.push_back("end"); }});
        post.Process();
    };
    VornFramework::Post plain(server.Url());
    EXPECT_EQ(plain.ToString(), "HttpRequest: VornFramework.Post - url: " + server.Url());
    observe(plain);
    ASSERT_TRUE(RunUntil(runtime, [&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"next ok"});  // the stream stays open
    const std::string request = server.Requests().at(0);
    // No body was given, so the default of a single 0 is sent, with a matching length of 1. The
    // next request passes an empty text and must send nothing instead.
    EXPECT_EQ(LoopbackServer::Body(request), "0");
    EXPECT_NE(request.find("Content-Length: 1\r\n"), std::string::npos);

    heard.clear();
    server.Answer(LoopbackServer::Mode::Status, 500);
    VornFramework::Post failing(server.Url(), "", {{"X-Game", "overhead"}});
    observe(failing);
    ASSERT_TRUE(RunUntil(runtime, [&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"error HTTP status 500"});
    // The same server answers both requests, so the second one is at index 1.
    EXPECT_EQ(LoopbackServer::Body(server.Requests().at(1)), "");
    EXPECT_NE(server.Requests().at(1).find("X-Game: overhead\r\n"), std::string::npos);

    heard.clear();
    VornFramework::Post notWeb("file:///etc/passwd");
    observe(notWeb);
    // The scheme is refused without any network traffic, so a single frame will do where the
    // others have to wait.
    runtime.RunFrame();
    EXPECT_EQ(
        heard,
        std::vector<std::string>{
            "error Only http and https addresses can be requested: expected an http:// or https:// address"});
}

TEST(LogControllerTest, WritesItsLineThenNothingElseIsLogged) {
    // Opened before the set-up, so that its one line is caught.
    Engine::ScopedLogCapture log;
    VornFramework::LogController::SetupLogging();
    Engine::Log::Warning("after the set-up");
    // The switch is shared by the whole program, so it goes back on for later tests. This comes
    // before the assertions, because a failing ASSERT leaves the test at once.
    Engine::Log::SetEnabled(true);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Setting up logs");
}

// With no descriptor to spare the server cannot listen; it must say so rather than stand at port
// 0, where every request of the test would fail for a reason the test does not name.
TEST(LoopbackServerTest, ThrowsWhenItCannotOpenItsSocket) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    // Lowers just the soft limit. Descriptors already open keep working, new ones are refused, and
    // with the hard limit unchanged the old value can be restored without special rights.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    // An EXPECT and not an ASSERT, so the limit below is restored even when this check fails.
    EXPECT_THROW(LoopbackServer{}, std::runtime_error);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
}

}  // namespace
