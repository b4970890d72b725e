/*
 * Sends posts through libcurl's multi interface, with the libcurl functions reached through
 * pointers looked up at run time. Post sets up an easy handle and adds it to the set in `multi`;
 * Collect, run by Poll, moves the set on without waiting and turns finished handles into
 * responses. Append gathers the body while multiPerform runs. A Transfer owns its easy handle and
 * header list, and its address is given to curl, so its handle must leave the set before it is
 * destroyed.
 */
#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/DynamicLibrary.h"
#include "platform/web/WebRequests.h"

namespace Engine {

namespace {

// X(field, function) for each libcurl function used here; a new call adds its line here.
#define OVERHEAD_CURL_FUNCTIONS(X)                 \
    X(globalInit, curl_global_init)                \
    X(easyInit, curl_easy_init)                    \
    X(easySetopt, curl_easy_setopt)                \
    X(easyGetinfo, curl_easy_getinfo)              \
    X(easyStrerror, curl_easy_strerror)            \
    X(easyCleanup, curl_easy_cleanup)              \
    X(slistAppend, curl_slist_append)              \
    X(slistFreeAll, curl_slist_free_all)           \
    X(multiInit, curl_multi_init)                  \
    X(multiAddHandle, curl_multi_add_handle)       \
    X(multiRemoveHandle, curl_multi_remove_handle) \
    X(multiPerform, curl_multi_perform)            \
    X(multiInfoRead, curl_multi_info_read)         \
    X(multiCleanup, curl_multi_cleanup)

// The part of libcurl used here. The library is opened when the first WebRequests is made, not
// linked: a run that sends nothing then never maps it nor the TLS, crypto and directory libraries
// it pulls in. It stays open, and started, for the rest of the process.
struct Curl {
// The pointer type comes from curl.h's own declaration, and decltype does not evaluate its
// operand, so no link-time reference to the function arises.
#define OVERHEAD_CURL_POINTER(field, function)    \
    using field##Pointer = decltype(&(function)); \
    field##Pointer field = nullptr;
    OVERHEAD_CURL_FUNCTIONS(OVERHEAD_CURL_POINTER)
#undef OVERHEAD_CURL_POINTER
};

Curl OpenCurl() {
    const DynamicLibrary library("libcurl.so.4");
    Curl curl;
// The function's name becomes the symbol to look up: easyInit is bound to "curl_easy_init".
#define OVERHEAD_CURL_BIND(field, function) library.Bind(#function, curl.field);
    OVERHEAD_CURL_FUNCTIONS(OVERHEAD_CURL_BIND)
#undef OVERHEAD_CURL_BIND
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
    return curl;
}

// Opens and starts libcurl at the first call; a failure throws and the next call tries again.
const Curl& LibCurl() {
    static const Curl curl = OpenCurl();
    return curl;
}

}  // namespace

struct WebRequests::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Callback done;

    // Also runs for a request rejected half-way, when `easy` may still be null, which libcurl
    // accepts. The handle goes first, as it still refers to the list.
    ~Transfer() {
        LibCurl().easyCleanup(easy);
        LibCurl().slistFreeAll(headers);
    }

    static size_t Append(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        // With 1,048,000 bytes held, a piece of 1,000 would make 1,049,000, over the limit of
        // 1,048,576, so none of it is kept. Checking before appending bounds the memory used.
        if (transfer.body.size() + bytes > MaxResponseBytes) {
            transfer.tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        transfer.body.append(data, bytes);
        return bytes;
    }
};

WebRequests::WebRequests() {
    multi = LibCurl().multiInit();
    if (!multi) throw std::runtime_error("libcurl could not create a transfer set");
}

// NOLINTNEXTLINE(bugprone-exception-escape): the constructor opened libcurl, so LibCurl() cannot throw
WebRequests::~WebRequests() {
    const Curl& curl = LibCurl();
    // Handles leave the set before they are cleaned up, and the set is closed last, the order
    // libcurl asks for. Waiting callbacks are dropped uncalled.
    for (auto& transfer : transfers) curl.multiRemoveHandle(static_cast<CURLM*>(multi), transfer->easy);
    transfers.clear();
    curl.multiCleanup(static_cast<CURLM*>(multi));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the browser's Post keeps the body; curl copies it
void WebRequests::Post(const std::string& url, std::string body, const Headers& headers, Callback done) {
    // `done` is captured by reference and stays whole until the handle is in the set, so every
    // early return can still hand it to Reject.
    const auto reject = [&](std::string why) { Reject(std::move(done), std::move(why)); };
    if (auto refusal = Refusal(url, headers)) return reject(std::move(*refusal));
    const Curl& curl = LibCurl();
    auto transfer = std::make_unique<Transfer>();
    for (const auto& [name, value] : headers) {
        transfer->headers = curl.slistAppend(transfer->headers, (name + ": " + value).c_str());
    }
    // curl would otherwise wait for a 100-continue answer before sending a larger body.
    transfer->headers = curl.slistAppend(transfer->headers, "Expect:");

    CURL* easy = curl.easyInit();
    if (!easy) return reject("libcurl could not create a request");
    transfer->easy = easy;
    // easySetopt is variadic and converts nothing, so each number needs the exact type curl reads:
    // long for the plain options, curl_off_t for the LARGE size.
    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl.easySetopt(easy, CURLOPT_POST, 1L);
    // The size is set before the copy: COPYPOSTFIELDS then copies that many bytes, where otherwise
    // it would stop at the first zero byte.
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl.easySetopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    // curl keeps only the pointer to this list, and to the error buffer below, so both live in the
    // Transfer.
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Append);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl.easySetopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl.multiAddHandle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        return reject("libcurl could not start the request");
    }
    transfer->done = std::move(done);
    transfers.push_back(std::move(transfer));
}

void WebRequests::Collect(std::vector<std::pair<Callback, WebResponse>>& finished) {
    if (!transfers.empty()) {
        const Curl& curl = LibCurl();
        auto* set = static_cast<CURLM*>(multi);
        int running = 0;
        curl.multiPerform(set, &running);
        int left = 0;
        while (CURLMsg* message = curl.multiInfoRead(set, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // The result is read out first, because removing the handle invalidates the message.
            const CURLcode result = message->data.result;
            curl.multiRemoveHandle(set, easy);
            const auto it = std::find_if(transfers.begin(), transfers.end(),
                                         [easy](const auto& t) { return t->easy == easy; });
            if (it == transfers.end()) continue;
            Transfer& transfer = **it;
            WebResponse response;
            if (result == CURLE_OK) {
                curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
                response.body = std::move(transfer.body);
            } else if (transfer.tooLarge) {
                // Append's refusal reaches curl as a plain write error, so the flag supplies the
                // real reason.
                response.error = "The response is larger than " + std::to_string(MaxResponseBytes) + " bytes";
            } else {
                response.error = transfer.errorText[0] ? transfer.errorText : curl.easyStrerror(result);
            }
            finished.emplace_back(std::move(transfer.done), std::move(response));
            // Erasing destroys the Transfer and its easy handle, so status, body and callback are
            // taken out before.
            transfers.erase(it);
        }
    }
}

}  // namespace Engine
