/*
 * Sends posts through Emscripten's fetch and turns its events into WebResponse values. Post builds
 * a Transfer that owns the body and header texts the request points to, and hands fetch its
 * address as user data. Answered, called on success or failure, only stores the response there;
 * Collect later moves the stored ones to Poll's list and closes their fetches. A Transfer must
 * therefore stay at one address until its fetch is closed, which the unique_ptr in `transfers`
 * ensures.
 */
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/web/WebRequests.h"

namespace Engine {

struct WebRequests::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::string body;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerList;  // name, value, …, nullptr, as fetch reads them
    Callback done;
    std::optional<WebResponse> response;  // set once the browser has answered
    bool closing = false;

    // The browser answers from its event loop, between frames; the answer waits for Collect.
    static void Answered(emscripten_fetch_t* fetch) {
        auto& transfer = *static_cast<Transfer*>(fetch->userData);
        // Closing an unfinished fetch makes Emscripten call onerror, so the destructor's own close
        // can arrive here and must leave no response.
        if (transfer.closing) return;
        WebResponse response;
        // Status 0 with an error: no answer (refused, a cross-origin post the peer did not allow,
        // a time-out).
        response.status = fetch->status;
        if (fetch->status == 0) {
            response.error = std::string("No answer: ") +
                             (fetch->statusText[0] ? fetch->statusText : "the request failed");
        } else if (static_cast<std::size_t>(fetch->numBytes) > MaxResponseBytes) {
            // The status is dropped too, so an oversized answer counts as no answer, as it does on
            // the desktop.
            response.status = 0;
            response.error = "The response is larger than " + std::to_string(MaxResponseBytes) + " bytes";
        } else if (fetch->data) {
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        transfer.response = std::move(response);
    }
};

WebRequests::WebRequests() = default;

WebRequests::~WebRequests() {
    for (auto& transfer : transfers) {
        transfer->closing = true;
        emscripten_fetch_close(transfer->fetch);
    }
}

void WebRequests::Post(const std::string& url, std::string body, const Headers& headers, Callback done) {
    if (auto refusal = Refusal(url, headers)) return Reject(std::move(done), std::move(*refusal));
    auto transfer = std::make_unique<Transfer>();
    transfer->body = std::move(body);
    for (const auto& [name, value] : headers) {
        transfer->headerTexts.push_back(name);
        transfer->headerTexts.push_back(value);
    }
    // Pointers are taken only once all texts are in place: a growing vector moves its strings and
    // would leave earlier pointers dangling.
    for (const std::string& text : transfer->headerTexts) transfer->headerList.push_back(text.c_str());
    transfer->headerList.push_back(nullptr);
    transfer->done = std::move(done);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "POST");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.requestHeaders = transfer->headerList.data();
    attributes.requestData = transfer->body.data();
    attributes.requestDataSize = transfer->body.size();
    // The browser connects on its own terms; only the total time-out applies.
    attributes.timeoutMSecs = static_cast<unsigned long>(std::max(timeouts.totalMs, 0L));
    attributes.userData = transfer.get();
    attributes.onsuccess = &Transfer::Answered;
    attributes.onerror = &Transfer::Answered;
    transfer->fetch = emscripten_fetch(&attributes, url.c_str());
    if (!transfer->fetch) return Reject(std::move(transfer->done), "The browser could not start the request");
    transfers.push_back(std::move(transfer));
}

void WebRequests::Collect(std::vector<std::pair<Callback, WebResponse>>& finished) {
    // Unanswered transfers move to the front and answered ones to the back, both in posting order,
    // so the tail can be delivered and erased in one go.
    const auto answered = std::stable_partition(transfers.begin(), transfers.end(),
                                                [](const auto& transfer) { return !transfer->response; });
    for (auto it = answered; it != transfers.end(); ++it) {
        Transfer& transfer = **it;
        finished.emplace_back(std::move(transfer.done), std::move(*transfer.response));
        emscripten_fetch_close(transfer.fetch);
    }
    transfers.erase(answered, transfers.end());
}

}  // namespace Engine
