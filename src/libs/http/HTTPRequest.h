#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "libs/http/HTTPError.h"
#include "platform/Http.h"

namespace qm {

// One GET with a completion block, used from the main thread. Transport failures
// and 503 answers are tried again, up to three retries after the first try; each
// try is watched for 90 seconds. The request keeps itself alive until it ends.
class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    using Completion = std::function<void(std::optional<std::vector<uint8_t>> data, std::optional<HTTPError> error)>;

    static constexpr double kWatchdogSeconds = 90;
    static constexpr double kTimeoutSeconds = 60;
    static constexpr int32_t kMaxRetries = 3;
    static constexpr int32_t kNoConnectionStatus = -1009;
    static constexpr const char* kProblemConnection = "Problem connection";
    static constexpr const char* kExceededRetries = "Exceeded the max number of retries";
    static constexpr const char* kErrorStatus = "Server answered with an error status";

    static std::shared_ptr<HTTPRequest> init();

    void httpRequestWithCompletionHandler(const std::string& url, Completion block);
    // Percent-escapes (UTF-8) what may not stand in a URL; escapes already there stay as they are.
    static std::string escape(const std::string& text);
    std::string getRequestUrl() const;

    void doRequest();
    void cancelRequest();
    void connectionFailureShouldRetry(bool shouldRetry);
    void complete();

    bool isUploading() const { return isUploading_; }
    bool hasConnection() const { return connection_ != 0; }
    int32_t responseStatusCode() const { return responseStatusCode_; }
    int32_t requestAttempt() const { return requestAttempt_; }

    // The URL loader; by default the platform's.
    void setHttp(std::shared_ptr<Http> http) { http_ = std::move(http); }

    ~HTTPRequest();

private:
    HTTPRequest() = default;

    void connectionFinished(Http::Result result);
    void callBlock(std::optional<std::vector<uint8_t>> data, std::optional<HTTPError> error);
    void stopWatchdog();
    std::shared_ptr<Http> http() const;

    Completion blockToReturn_;
    bool blockCalled_ = false;
    std::shared_ptr<Http> http_;
    std::shared_ptr<Http> activeHttp_;  // the loader the open connection belongs to
    Http::RequestId connection_ = 0;
    TimerId watchdog_ = 0;
    bool isUploading_ = false;
    int32_t responseStatusCode_ = kNoConnectionStatus;
    std::optional<Http::Request> currentRequest_;
    std::vector<uint8_t> receivedData_;
    int32_t requestAttempt_ = 0;
};

}  // namespace qm
