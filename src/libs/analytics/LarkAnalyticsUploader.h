#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/Http.h"

namespace qm {

class LarkAnalyticsSession;

// Delivers the staged analytics batches to the collection service as one gzip
// POST, and the install attribution once. Runs on the session's operations
// queue; the request itself goes out through the platform's URL loading and
// its answer is handled back on that queue. Data is deleted from the store
// only once the service has accepted it.
class LarkAnalyticsUploader {
public:
    using Callback = std::function<void(const Value& result)>;

    static constexpr double kTimeoutSeconds = 60;
    static constexpr size_t kDeflateStep = 16384;
    static constexpr const char* kResponseBodyKey = "larkAnalytics.key.responseBody";
    static constexpr const char* kUploadPath = "/api/v2/applications/%s/uploads";
    static constexpr const char* kAttributionPath = "/fb_install/";

    explicit LarkAnalyticsUploader(LarkAnalyticsSession& session) : session_(session) {}

    void uploaderWithApplicationKeyUseHTTPSInstallIdLibraryVersionResultTargetCallback(
        const std::string& applicationKey, bool useHTTPS, const std::string& installId,
        const std::string& libraryVersion, Callback callback);
    void uploaderWithApplicationKeyUseHTTPSInstallIdLibraryVersion(const std::string& applicationKey, bool useHTTPS,
                                                                    const std::string& installId,
                                                                    const std::string& libraryVersion) {
        uploaderWithApplicationKeyUseHTTPSInstallIdLibraryVersionResultTargetCallback(applicationKey, useHTTPS,
                                                                                      installId, libraryVersion, {});
    }
    void uploaderAttributionWithApplicationKeyAttributionInstallIdAdvertisingIdentifier(
        const std::string& applicationKey, const std::optional<std::string>& attribution,
        const std::optional<std::string>& installId, const std::optional<std::string>& advertisingIdentifier);

    Http::Request createRequestWithURLInstallIdLibraryVersionRequestData(const std::string& url,
                                                                        const std::string& installId,
                                                                        const std::string& libraryVersion,
                                                                        const std::vector<uint8_t>& body) const;
    // One complete gzip stream; empty input stays empty; nothing when zlib refuses.
    static std::optional<std::vector<uint8_t>> gzipDeflatedDataWithData(std::string_view bytes);
    static std::string uploadTimeStamp();
    void finishUpload();

    bool isUploading() const { return isUploading_; }
    void setIsUploading(bool value) { isUploading_ = value; }

    // Where the batches go: the stored key as the host's first label in front of
    // the service host (a setting), the caller's key in the path. Nothing when
    // the stored key is no plain host label.
    static std::optional<std::string> uploadURL(const std::optional<std::string>& storedKey,
                                                const std::string& applicationKey, bool useHTTPS);
    static std::string attributionURL(const std::string& applicationKey, bool useHTTPS);
    static std::string attributionBody(const std::string& attribution, double storeCreated,
                                       const std::optional<std::string>& advertisingIdentifier,
                                       const std::optional<std::string>& installId);
    static std::string percentEscape(std::string_view text);  // everything but the unreserved characters

private:
    // Sends on the main loop; the answer comes back on the operations queue.
    void send(Http::Request request, std::function<void(const Http::Result&)> answered);
    void uploadAnswered(const Http::Result& result, const Callback& callback);

    LarkAnalyticsSession& session_;
    std::atomic<bool> isUploading_{false};
    std::atomic<bool> attributionUploading_{false};  // one attribution request at a time
};

}  // namespace qm
