/*
 * Holds the part of the request service that both transports share: checking a request before it
 * is sent, queuing refusals and delivering answers. A refused request goes through Reject into
 * `rejected`; Poll puts those first, lets Collect add finished transfers, then runs the callbacks.
 */
#include "platform/web/WebRequests.h"

#include <string_view>

#include "platform/core/Errors.h"
#include "platform/web/HttpAddress.h"

namespace Engine {

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string WebResponse::Describe() const {
    if (!error.empty()) return error;
    return "HTTP status " + std::to_string(status);
}

std::optional<std::string> WebRequests::Refusal(const std::string& url, const Headers& headers) {
    if (const auto problem = HttpAddressProblem(url))
        return "Only http and https addresses can be requested: " + *problem;
    for (const auto& [name, value] : headers) {
        // A line break would start a header line of its own, and a name "A:B" would be read as
        // header "A".
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            return "A request header name or value holds a line break or a colon in its name";
        }
    }
    return std::nullopt;
}

void WebRequests::Reject(Callback done, std::string why) {
    WebResponse response;
    response.error = std::move(why);
    rejected.emplace_back(std::move(done), std::move(response));
}

void WebRequests::Poll() {
    // Taking the queue out first means a refusal raised by a callback waits for the next Poll.
    std::vector<std::pair<Callback, WebResponse>> finished = std::move(rejected);
    rejected.clear();
    Collect(finished);
    // Bookkeeping is complete before any callback runs, so a callback may post again.
    for (auto& [done, response] : finished) {
        if (done) Contain("WebRequests callback", [&done = done, &response = response] { done(response); });
    }
}

}  // namespace Engine
