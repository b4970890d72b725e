#include "platform/web/Analytics.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"
#include "platform/log/Log.h"
#include "platform/web/WebRequests.h"

namespace Engine {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Analytics::Analytics() : queue(AnalyticsQueue::InMemory()), clock(SteadySeconds) {}

Analytics::~Analytics() {
    // One last try, so that calls of a run that ends while the file was busy are kept.
    WriteUnwritten();
}

void Analytics::SetQueue(std::unique_ptr<AnalyticsQueue> value) { queue = std::move(value); }

void Analytics::LevelStarted(std::string_view levelName) {
    nlohmann::ordered_json call{{"call", "level_started"}, {"level", levelName}};
    Record(call.dump());
}

void Analytics::LevelFinished(bool completed, float score, std::string_view levelName) {
    nlohmann::ordered_json call{
        {"call", "level_finished"}, {"completed", completed}, {"score", score}, {"level", levelName}};
    Record(call.dump());
}

void Analytics::Record(const std::string& payload) {
    Trace& trace = Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("analytics", nlohmann::json::parse(payload));
    unwritten.push_back(payload);
    WriteUnwritten();
}

void Analytics::WriteUnwritten() {
    while (!unwritten.empty()) {
        try {
            queue->Append(unwritten.front());
        } catch (const std::exception& error) {
            if (!saidUnwritten) {
                saidUnwritten = true;
                Log::Warning(std::string("Analytics calls wait in memory until the queue can be written (") +
                             error.what() + ")");
            }
            return;
        }
        unwritten.pop_front();
    }
    saidUnwritten = false;
}

void Analytics::OnUpdate(float) {
    // Calls kept in memory come after every call on disk; delivery takes them once written.
    WriteUnwritten();
    if (endpoint.empty() || inFlight || clock() < nextAttempt) return;
    Contain("Analytics delivery", [this] { Deliver(); });
}

void Analytics::Deliver() {
    if (delivered) {
        queue->Remove(*delivered);
        delivered.reset();
    }
    const auto oldest = queue->Oldest(1);
    if (oldest.empty()) return;
    const QueuedCall& call = oldest.front();
    // A row that is no longer a JSON object (edited by hand, say) is still delivered, as text, so
    // that it cannot hold up the calls behind it; one that no request can carry (not UTF-8) is
    // set aside with the reason, and the next is delivered.
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(call.payload, nullptr, false);
    if (!body.is_object()) body = {{"raw", call.payload}};
    body["id"] = call.id;
    std::string text;
    try {
        text = body.dump();
    } catch (const nlohmann::json::exception& error) {
        const std::string reason = std::string("it cannot be sent as JSON: ") + error.what();
        queue->SetAside(call.id, reason);
        Log::Warning("The queued analytics call " + std::to_string(call.id) + " was set aside (" + reason +
                     ")");
        return;
    }
    inFlight = true;
    WebRequests::Current().Post(endpoint, std::move(text), {{"Content-Type", "application/json"}},
                                [this, id = call.id](const WebResponse& response) {
                                    inFlight = false;
                                    if (response.Succeeded()) {
                                        Delivered(id);
                                    } else {
                                        Failed(response.Describe());
                                    }
                                });
}

void Analytics::Delivered(int64_t id) {
    failures = 0;
    nextAttempt = 0.0;
    // Removed before the next delivery; a removal that cannot be written yet is tried again then.
    delivered = id;
    Contain("Analytics delivery", [this] {
        queue->Remove(*delivered);
        delivered.reset();
    });
}

void Analytics::Failed(const std::string& why) {
    ++failures;
    // With a base of 1 s the waits run 1, 2, 4, 8, 16, 32 and then 60, as the seventh would be 64.
    // Capping the exponent at 30 keeps the power small however long the failures go on.
    const double wait = std::min(RetryLimit, RetryBase * std::pow(2.0, std::min(failures - 1, 30)));
    nextAttempt = clock() + wait;
    Log::Warning("Analytics delivery failed (" + why + "); " + std::to_string(queue->Count()) +
                 " calls stay queued, next try in " + std::to_string(static_cast<int>(wait)) + " s");
}

}  // namespace Engine
