#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Value.h"
#include "libs/http/HTTPError.h"
#include "platform/Graphics.h"
#include "platform/Http.h"

namespace qm {

// Fetches a file by URL once and keeps it in the documents folder under a given
// name (resources not shipped with the game, such as a late chapter's
// textures). At most two downloads run at once; the others wait in order of
// arrival. Used on the main thread; every completion arrives there.
class BRMDownloadManager {
public:
    using Completion = std::function<void(std::optional<HTTPError> error)>;
    using DataCompletion = std::function<void(std::optional<Value::Data> body, std::optional<HTTPError> error)>;

    static constexpr size_t kMaxConcurrentDownloads = 2;
    static constexpr double kTimeoutSeconds = 60;
    static constexpr size_t kMaxDownloadBytes = size_t(8) << 20;  // a chapter's picture
    static constexpr const char* kErrorStatus = "Request failed with an error status";

    static BRMDownloadManager& getInstace();
    static void resetShared();  // tests: drops the running and waiting downloads silently

    // Without downloading when a file of that name is stored already (the block is then called at once).
    static void downloadWithUrlFileName(const std::string& url, const std::string& fileName);
    static void downloadWithUrlFileNameWithBlock(const std::string& url, const std::string& fileName,
                                                 Completion block);
    static std::optional<std::filesystem::path> filePathForFileName(const std::string& fileName);
    static std::optional<Value> recoverObjectFromFileName(const std::string& fileName);
    static std::optional<Image> recoverImageWithName(const std::string& fileName);

    // Always downloads, then stores the body under the name (what the class operation forwards to).
    void instanceDownloadWithUrlFileNameWithBlock(const std::string& url, const std::string& fileName,
                                                  Completion block);
    // GET of the URL: the body on a 2xx answer, else an error.
    void downloadWithUrlWithBlock(const std::string& url, DataCompletion block);

    size_t runningDownloads() const { return running_.size(); }
    size_t waitingDownloads() const { return waiting_.size(); }

    // The URL loader; by default the platform's.
    void setHttp(std::shared_ptr<Http> http) { http_ = std::move(http); }

    BRMDownloadManager() = default;
    ~BRMDownloadManager();
    BRMDownloadManager(const BRMDownloadManager&) = delete;
    BRMDownloadManager& operator=(const BRMDownloadManager&) = delete;

private:
    struct Waiting {
        std::string url;
        DataCompletion block;
    };
    void startWaiting();
    void finished(Http::RequestId id, Http::Result result);

    std::shared_ptr<Http> http_;
    std::shared_ptr<Http> activeHttp_;  // the loader the running downloads belong to
    std::deque<Waiting> waiting_;
    std::map<Http::RequestId, Waiting> running_;
};

}  // namespace qm
