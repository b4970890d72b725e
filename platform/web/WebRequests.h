#pragma once
// HTTP POST requests: libcurl's multi interface on the desktop, the browser's fetch in the
// browser. A runtime service that takes part in the frame: every OnUpdate drives the transfers
// without blocking, and each finished request's callback runs there, on the main thread, never
// inside the Post call that started it.
//
// Only http and https addresses are accepted (redirects are not followed); https peers are
// verified against the system's certificate store (in the browser, the browser's). Every request
// has a connect and a total time-out, and a response body is read up to MaxResponseBytes.
//
// On the desktop libcurl is opened when the first WebRequests is made (the service is made at
// the first Post), so a run that sends nothing never loads it; the constructor throws
// std::runtime_error when it cannot be opened or started.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace Engine {

struct WebResponse {
    // The HTTP status, 0 when no answer came (refused, timed out, rejected before sending).
    long status = 0;
    std::string body;
    // What went wrong on the way, empty when an answer came (whatever its status).
    std::string error;

    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
    // One line for logs and error streams: the transport error or the status.
    std::string Describe() const;
};

struct WebTimeouts {
    long connectMs = 5000;
    long totalMs = 10000;
};

class WebRequests final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::WebRequests; }
    static constexpr std::size_t MaxResponseBytes = 1 << 20;

    using Headers = std::map<std::string, std::string>;
    using Callback = std::function<void(const WebResponse&)>;

    WebRequests();
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    static WebRequests& Current() { return Runtime::Current().Service<WebRequests>(); }

    // Starts a POST of `body` with `headers` to `url`. `done` is called exactly once from a later
    // Poll, unless the service is destroyed first. An address that is not http or https, or a
    // header holding a line break, fails that way rather than being sent.
    void Post(const std::string& url, std::string body, const Headers& headers, Callback done);

    void SetTimeouts(WebTimeouts value) { timeouts = value; }
    std::size_t InFlight() const { return transfers.size() + rejected.size(); }

    // Moves the transfers on and delivers what finished. OnUpdate calls it once per frame.
    void Poll();
    void OnUpdate(float) override { Poll(); }

private:
    // One request in flight; each target defines its own (WebRequestsDesktop.cpp on libcurl,
    // WebRequestsBrowser.cpp on the browser's fetch, where the peer must allow cross-origin posts).
    struct Transfer;

    // Why a request must not be sent, or nothing.
    static std::optional<std::string> Refusal(const std::string& url, const Headers& headers);
    void Reject(Callback done, std::string why);
    // Moves the target's transfers on and adds what finished, with the answer, to `finished`.
    void Collect(std::vector<std::pair<Callback, WebResponse>>& finished);

    void* multi = nullptr;  // the desktop's CURLM*
    WebTimeouts timeouts;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Requests refused before sending, answered at the next Poll like any other.
    std::vector<std::pair<Callback, WebResponse>> rejected;
};

}  // namespace Engine
