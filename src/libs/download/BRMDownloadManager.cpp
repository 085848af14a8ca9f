/*
 * Runs HTTP GETs with a cap on how many are in flight and hands each body to its completion or on
 * to the file saver. A request by name first looks for a stored copy; without one its URL joins
 * waiting_, startWaiting() moves entries to running_ while slots are free, and finished() takes
 * them out, refills the slot and reports. Both containers are used without a lock, so all calls
 * have to stay on one thread.
 */
#include "libs/download/BRMDownloadManager.h"

#include <mutex>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/SharedInstance.h"
#include "libs/download/BRMDownloadFileSaver.h"
#include "libs/download/BRMDownloadUtils.h"
#include "platform/Platform.h"

namespace qm {
BRMDownloadManager& BRMDownloadManager::getInstace() {
    return SharedInstance<BRMDownloadManager>::get([] { return std::make_unique<BRMDownloadManager>(); });
}

void BRMDownloadManager::resetShared() { SharedInstance<BRMDownloadManager>::reset(); }

// The handlers of running requests capture this, so those requests are cancelled before the object
// goes. activeHttp_ is asked rather than http_, which is null under the platform's loader and may
// have been replaced through setHttp().
BRMDownloadManager::~BRMDownloadManager() {
    if (activeHttp_)
        for (const auto& [id, download] : running_) activeHttp_->cancel(id);
}

void BRMDownloadManager::downloadWithUrlFileName(const std::string& url, const std::string& fileName) {
    downloadWithUrlFileNameWithBlock(url, fileName, nullptr);
}

void BRMDownloadManager::downloadWithUrlFileNameWithBlock(const std::string& url, const std::string& fileName,
                                                          Completion block) {
    // This reads and unarchives the stored file, so a damaged copy is moved aside here and then
    // downloaded again. An unsafe name also counts as absent and is refused further down.
    if (BRMDownloadUtils::checksIfFileInProject(fileName)) {
        if (block) block(std::nullopt);
        return;
    }
    getInstace().instanceDownloadWithUrlFileNameWithBlock(url, fileName, std::move(block));
}

std::optional<std::filesystem::path> BRMDownloadManager::filePathForFileName(const std::string& fileName) {
    if (!BRMDownloadUtils::checksIfFileInProject(fileName)) return std::nullopt;
    return BRMDownloadUtils::getFilePathForFileName(fileName);
}

std::optional<Value> BRMDownloadManager::recoverObjectFromFileName(const std::string& fileName) {
    return BRMDownloadFileSaver::recoverObjectWithName(fileName);
}

std::optional<Image> BRMDownloadManager::recoverImageWithName(const std::string& fileName) {
    return BRMDownloadFileSaver::recoverImageWithName(fileName);
}

void BRMDownloadManager::instanceDownloadWithUrlFileNameWithBlock(const std::string& url, const std::string& fileName,
                                                                  Completion block) {
    if (BRMDownloadUtils::getFilePathForFileName(fileName).empty()) {
        // Nothing could be stored under that name: do not fetch it at all.
        if (block) {
            HTTPError error{"Refused the file name \"" + fileName + "\"", 1};
            RunLoop::main().post([block, error] { block(error); });
        }
        return;
    }
    // One block serves two stages. A failed fetch reports here and stores nothing; a good one
    // passes the block to the saver, which calls it after the write, so success means stored and
    // not merely received.
    downloadWithUrlWithBlock(url, [fileName, block](std::optional<Value::Data> body, std::optional<HTTPError> error) {
        if (error || !body) {
            if (block) block(error);
            return;
        }
        BRMDownloadFileSaver::saveFileWithNameWithBlock(Value(std::move(*body)), fileName, block);
    });
}

void BRMDownloadManager::downloadWithUrlWithBlock(const std::string& url, DataCompletion block) {
    waiting_.push_back({url, std::move(block)});
    startWaiting();
}

// Called for each new request and again from finished(), so freed slots are filled from the front
// of the queue. With 2 running and 3 waiting, one completion leaves 2 running and 2 waiting,
// provided the next start succeeds.
void BRMDownloadManager::startWaiting() {
    std::shared_ptr<Http> loader = http_ ? http_ : Platform::shared().http;
    while (running_.size() < kMaxConcurrentDownloads && !waiting_.empty()) {
        // The entry leaves the queue before its start is tried, so a failing one is reported once
        // and the loop still moves on.
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        Http::RequestId id = 0;
        if (loader) {
            Http::Request request;
            request.method = "GET";
            request.url = next.url;
            request.timeoutSeconds = kTimeoutSeconds;
            request.maxBodyBytes = kMaxDownloadBytes;
            Http::Handlers handlers;
            // The id is only known once start() returns; completions come later, on the loop.
            auto idHolder = std::make_shared<Http::RequestId>(0);
            // A loader must not complete inside start(): the holder would still be 0 and the entry
            // not yet in running_, so finished() would drop the result.
            handlers.onComplete = [this, idHolder](Http::Result result) { finished(*idHolder, std::move(result)); };
            id = loader->start(std::move(request), std::move(handlers));
            *idHolder = id;
        }
        // Id 0 means no request, from a missing loader or a refused start. The error is posted
        // rather than called here, so the block cannot change waiting_ in the middle of this loop.
        // No slot is used up.
        if (!id) {
            QM_LOG_ERROR("Download: no connection could be made for \"%s\"", next.url.c_str());
            HTTPError error{"No connection could be made for " + next.url, int(HttpErrorCode::BadURL)};
            if (next.block) RunLoop::main().post([block = std::move(next.block), error] { block(std::nullopt, error); });
            continue;
        }
        activeHttp_ = loader;
        running_.emplace(id, std::move(next));
    }
}

void BRMDownloadManager::finished(Http::RequestId id, Http::Result result) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    // The entry is taken out and the slot refilled before the block runs, so a block that asks for
    // another download finds both containers in a settled state.
    Waiting download = std::move(it->second);
    running_.erase(it);
    startWaiting();

    std::optional<HTTPError> error;
    int status = result.response.status;
    if (result.error) {
        error = HTTPError{result.error->message, result.error->value()};
        QM_LOG_ERROR("Download of %s failed: %s", download.url.c_str(), result.error->message.c_str());
    } else if (status < 200 || status > 299) {
        error = HTTPError{kErrorStatus, status};
        QM_LOG_ERROR("Download of %s failed with status %d", download.url.c_str(), status);
    }
    if (!download.block) return;
    if (error)
        download.block(std::nullopt, error);
    else
        download.block(std::move(result.response.body), std::nullopt);
}

}  // namespace qm
