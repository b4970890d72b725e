#pragma once
// The analytics sink: takes the game's level-started and level-finished calls, writes each to
// the trace and to the durable queue, and, when an endpoint is set, delivers the queue to it.
//
// Delivery runs in the frame (a runtime module): one call at a time, oldest first, as a JSON
// POST. A call leaves the queue only after a 2xx answer; any other outcome (no connection, a
// time-out, another status) keeps it, logs a warning and waits before the next try, twice as
// long after every failure in a row (RetryBase up to RetryLimit). A call may therefore reach the
// endpoint twice when the game ends between the answer and the removal; each carries its queue
// number as "id" so that the receiver can drop repeats. A queued call that no request can carry
// is set aside (AnalyticsQueue::SetAside) and the next one is delivered.
//
// Recording never waits for the file: a call whose write fails (the file locked by another
// connection, a full disk) is kept in memory, in order, and written on a later frame; it is lost
// only if the run ends before any write succeeds.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/web/AnalyticsQueue.h"

namespace Engine {

class Analytics final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Analytics; }
    using Clock = std::function<double()>;  // seconds, monotonic

    static constexpr double RetryBase = 1.0;
    static constexpr double RetryLimit = 60.0;

    Analytics();
    ~Analytics() override;

    static Analytics& Current() { return Runtime::Current().Service<Analytics>(); }

    // Replaces the queue (an in-memory one until then). Calls already queued in memory are lost.
    void SetQueue(std::unique_ptr<AnalyticsQueue> value);
    AnalyticsQueue& Queue() { return *queue; }
    // An http or https address; empty (the default) keeps every call queued.
    void SetEndpoint(std::string url) { endpoint = std::move(url); }
    const std::string& Endpoint() const { return endpoint; }
    // The time source of the back-off (tests step it by hand).
    void SetClock(Clock value) { clock = std::move(value); }

    void LevelStarted(std::string_view levelName);
    void LevelFinished(bool completed, float score, std::string_view levelName);

    // Failed deliveries in a row; 0 after a success.
    int FailuresInARow() const { return failures; }

    void OnUpdate(float) override;

private:
    void Record(const std::string& payload);
    // Writes the calls kept in memory, oldest first, up to the first the queue refuses.
    void WriteUnwritten();
    void Deliver();
    void Delivered(int64_t id);
    void Failed(const std::string& why);

    std::unique_ptr<AnalyticsQueue> queue;
    std::string endpoint;
    Clock clock;
    std::deque<std::string> unwritten;
    bool saidUnwritten = false;
    std::optional<int64_t> delivered;  // confirmed, not yet removed from the queue
    bool inFlight = false;
    int failures = 0;
    double nextAttempt = 0.0;
};

}  // namespace Engine
