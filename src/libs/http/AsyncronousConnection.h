#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/SharedInstance.h"
#include "libs/http/AsyncronousConnectionDelegate.h"
#include "platform/Http.h"

namespace qm {

// The process-wide HTTP connection: one request at a time (another is refused at
// once), GET with an entity tag, POST and PUT of JSON, up to four tries, each
// watched for 60 seconds. Used on the main thread.
class AsyncronousConnection {
public:
    static constexpr double kWatchdogSeconds = 60;
    static constexpr double kTimeoutSeconds = 60;
    static constexpr int32_t kMaxRetries = 3;

    static AsyncronousConnection& sharedAsyncronousConnection();
    static AsyncronousConnection* existingConnection();  // nullptr before the first use
    static void resetShared();                           // tests: drops what runs, silently

    ~AsyncronousConnection();
    AsyncronousConnection(const AsyncronousConnection&) = delete;
    AsyncronousConnection& operator=(const AsyncronousConnection&) = delete;

    void httpRequestEtagDelegate(const std::string& url, const std::optional<std::string>& eTag,
                                 AsyncronousConnectionDelegate* delegate);
    void httpRequestDelegate(const std::string& url, AsyncronousConnectionDelegate* delegate);
    void httpRequestPostWithValueDelegate(const std::string& url, const std::string& value,
                                          AsyncronousConnectionDelegate* delegate);
    void httpRequestPutWithValueDelegate(const std::string& url, const std::string& value,
                                         AsyncronousConnectionDelegate* delegate);
    void setDelegate(AsyncronousConnectionDelegate* delegate);  // not owned
    void forgetDelegate(AsyncronousConnectionDelegate* delegate);  // clears it if it is this one

    void doRequest();
    void cancelRequest();
    void connectionFailure();
    void connectionFailureWithStatusCode(int32_t status);
    void complete();

    bool isUploading() const { return isUploading_; }
    bool hasConnection() const { return connection_ != 0; }
    int32_t requestAttempt() const { return requestAttempt_; }
    int32_t responseStatusCode() const { return responseStatusCode_; }

    // The URL loader; by default the platform's.
    void setHttp(std::shared_ptr<Http> http) { http_ = std::move(http); }

private:
    template <class, bool> friend class SharedInstance;
    AsyncronousConnection() = default;

    bool refuseWhenBusy(AsyncronousConnectionDelegate* delegate);
    void startRequest(Http::Request request, AsyncronousConnectionDelegate* delegate);
    void sendJson(const char* method, const std::string& url, const std::string& value,
                  AsyncronousConnectionDelegate* delegate);
    void stopWatchdog();
    void connectionFinished(Http::Result result);
    Http* http() const;

    AsyncronousConnectionDelegate* asyncDelegate_ = nullptr;
    std::shared_ptr<Http> http_;
    Http::RequestId connection_ = 0;
    TimerId watchdog_ = 0;
    bool isUploading_ = false;
    std::optional<Http::Request> currentRequest_;
    std::vector<uint8_t> receivedData_;
    int32_t requestAttempt_ = 0;
    int32_t responseStatusCode_ = 0;
    std::optional<std::string> eTagIfAvailable_;
    std::optional<std::string> responseLocationString_;
};

}  // namespace qm
