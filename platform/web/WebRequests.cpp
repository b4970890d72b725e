#include "platform/web/WebRequests.h"
#include "platform/web/HttpAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "platform/core/Errors.h"

namespace Engine {

struct WebRequests::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Callback done;

    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t Append(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        if (transfer.body.size() + bytes > MaxResponseBytes) {
            transfer.tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        transfer.body.append(data, bytes);
        return bytes;
    }
};

namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
    });
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string WebResponse::Describe() const {
    if (!error.empty()) return error;
    return "HTTP status " + std::to_string(status);
}

WebRequests::WebRequests() {
    InitialiseCurlOnce();
    multi = curl_multi_init();
    if (!multi) throw std::runtime_error("libcurl could not create a transfer set");
}

WebRequests::~WebRequests() {
    for (auto& transfer : transfers) curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer->easy);
    transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

void WebRequests::Post(const std::string& url, std::string body, const Headers& headers, Callback done) {
    const auto reject = [&](std::string why) {
        WebResponse response;
        response.error = std::move(why);
        rejected.emplace_back(std::move(done), std::move(response));
    };
    if (const auto problem = HttpAddressProblem(url)) return reject("Only http and https addresses can be requested: " + *problem);
    for (const auto& [name, value] : headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
            return reject("A request header name or value holds a line break or a colon in its name");
        }
    }
    auto transfer = std::make_unique<Transfer>();
    for (const auto& [name, value] : headers) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    // curl would otherwise wait for a 100-continue answer before sending a larger body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    CURL* easy = curl_easy_init();
    if (!easy) return reject("libcurl could not create a request");
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        return reject("libcurl could not start the request");
    }
    transfer->done = std::move(done);
    transfers.push_back(std::move(transfer));
}

void WebRequests::Poll() {
    std::vector<std::pair<Callback, WebResponse>> finished = std::move(rejected);
    rejected.clear();
    if (!transfers.empty()) {
        auto* set = static_cast<CURLM*>(multi);
        int running = 0;
        curl_multi_perform(set, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(set, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(set, easy);
            const auto it = std::find_if(transfers.begin(), transfers.end(),
                                         [easy](const auto& t) { return t->easy == easy; });
            if (it == transfers.end()) continue;
            Transfer& transfer = **it;
            WebResponse response;
            if (result == CURLE_OK) {
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(transfer.body);
            } else if (transfer.tooLarge) {
                response.error = "The response is larger than " + std::to_string(MaxResponseBytes) + " bytes";
            } else {
                response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
            }
            finished.emplace_back(std::move(transfer.done), std::move(response));
            transfers.erase(it);
        }
    }
    // Bookkeeping is complete before any callback runs, so a callback may post again.
    for (auto& [done, response] : finished) {
        if (done) Contain("WebRequests callback", [&] { done(response); });
    }
}

}  // namespace Engine
