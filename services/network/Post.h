#pragma once
// An HTTP POST of a text body. Process sends postData as UTF-8 through the platform's web
// requests; the answer arrives on the main thread in a later frame: a 2xx body is pushed as a
// value and the stream stays open, anything else (no answer, another status) is the stream's
// error. The operation must outlive its request, or be disposed first.

#include <map>
#include <memory>
#include <string>

#include "services/network/NetworkOperation.h"

namespace VornFramework {

class Post final : public NetworkOperation<std::string> {
public:
    static constexpr std::string_view TypeName = "VornFramework.Post";

    Post(std::string url, std::string postData, std::map<std::string, std::string> headers);
    // Posts the one-character body "0" with no headers.
    explicit Post(std::string url);
    ~Post() override;

    void Process() override;
    // "HttpRequest: VornFramework.Post - url: " and the address.
    std::string ToString() const;

    const std::string& Url() const { return url; }
    const std::string& PostData() const { return postData; }
    const std::map<std::string, std::string>& Headers() const { return headers; }

private:
    std::string url;
    std::string postData;
    std::map<std::string, std::string> headers;
    // Tells a request still under way that this operation is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace VornFramework
