/*
 * Sends the request and passes its answer to the operation's observers, provided the operation
 * still exists by then.
 */
#include "services/network/Post.h"

#include "platform/web/WebRequests.h"

namespace VornFramework {

Post::Post(std::string url, std::string postData, std::map<std::string, std::string> headers)
    : url(std::move(url)), postData(std::move(postData)), headers(std::move(headers)) {}

Post::Post(std::string url) : Post(std::move(url), "0", {}) {}

Post::~Post() { *alive = false; }

void Post::Process() {
    // std::string already holds the UTF-8 bytes the body is sent as.
    Engine::WebRequests::Current().Post(
        url, postData, headers,
        [this, alive = std::weak_ptr<bool>(alive)](const Engine::WebResponse& response) {
            // `this` may be gone when the answer comes, so the shared flag is checked before any
            // member is touched. After Dispose the operation still lives, and the RaiseOn helpers
            // drop the answer.
            const auto living = alive.lock();
            if (!living || !*living) return;
            if (response.Succeeded()) {
                RaiseOnNext(response.body);
            } else {
                RaiseOnFail({response.Describe()});
            }
        });
}

std::string Post::ToString() const { return "HttpRequest: " + std::string(TypeName) + " - url: " + url; }

}  // namespace VornFramework
