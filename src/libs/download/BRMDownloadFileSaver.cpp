/*
 * Archives values and writes them under checked names on a background queue, and reads such
 * archives back. A save goes from the static entry through the name check to the queued write, and
 * its outcome, good or bad, reaches the caller through finish(). Reading runs on the caller's
 * thread and does not wait for the queue, so a name saved a moment ago can still read as missing
 * until its write has run.
 */
#include "libs/download/BRMDownloadFileSaver.h"

#include <mutex>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/SharedInstance.h"
#include "libs/download/BRMDownloadUtils.h"

namespace qm {
namespace {

// Even a refusal found at once goes through the main loop, so callers handle one path for every
// outcome. An empty error means the file was written.
void finish(const BRMDownloadFileSaver::Completion& block, std::optional<HTTPError> error) {
    if (!block) return;
    RunLoop::main().post([block, error = std::move(error)] { block(error); });
}

}  // namespace

BRMDownloadFileSaver::BRMDownloadFileSaver() : saveFileQueue_("download-save") {}

BRMDownloadFileSaver& BRMDownloadFileSaver::getInstance() {
    return SharedInstance<BRMDownloadFileSaver>::get([] { return std::make_unique<BRMDownloadFileSaver>(); });
}

void BRMDownloadFileSaver::resetShared() { SharedInstance<BRMDownloadFileSaver>::reset(); }

void BRMDownloadFileSaver::saveFileWithNameWithBlock(const Value& object, const std::string& fileName,
                                                     Completion block) {
    getInstance().instanceSaveFileWithNameWithBlock(object, fileName, std::move(block));
}

void BRMDownloadFileSaver::instanceSaveFileWithNameWithBlock(const Value& object, const std::string& fileName,
                                                             Completion block) {
    if (object.isNull()) {
        finish(block, HTTPError{std::string("Class ") + typeName(object.type()) + " does not conform to NSCoding protocol", 1});
        return;
    }
    std::filesystem::path path = BRMDownloadUtils::getFilePathForFileName(fileName);
    if (path.empty()) {
        finish(block, HTTPError{"Refused the file name \"" + fileName + "\"", 1});
        return;
    }
    saveFileToFilePathWithBlock(object, path, std::move(block));
}

void BRMDownloadFileSaver::saveFileToFilePathWithBlock(const Value& object, const std::filesystem::path& path,
                                                       Completion block) {
    // The job runs after the caller's arguments may be gone, so it holds its own object, path and
    // block.
    saveFileQueue_.async([object, path, block = std::move(block)] {
        std::string bytes = KeyedArchive::archive(object);
        std::string error;
        // An empty archive counts as a failure and is tested first, so nothing is written over a
        // file already there.
        if (bytes.empty() || !atomicWriteFile(path, bytes, &error)) {
            QM_LOG_ERROR("Download: could not save %s: %s", path.c_str(), bytes.empty() ? "no archive" : error.c_str());
            finish(block, HTTPError{"Could not save file to path " + path.string(), 1});
            return;
        }
        finish(block, std::nullopt);
    });
}

std::optional<Value> BRMDownloadFileSaver::recoverObjectWithName(const std::string& fileName) {
    if (!BRMDownloadUtils::isSafeFileName(fileName)) return std::nullopt;
    std::filesystem::path path = BRMDownloadUtils::getFilePathForFileName(fileName);
    std::error_code ec;
    // A missing file or a folder ends here as plain absence, before anything could be moved aside.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::string error;
    std::optional<std::string> bytes = readFile(path, &error);
    std::optional<Value> root;
    if (bytes) root = KeyedArchive::unarchive(*bytes, &error);
    // A failed read and a failed unarchive both leave root empty and land here. With the file
    // moved away, the name is free for a new download.
    if (!root) {
        std::filesystem::path aside = moveAside(path);
        QM_LOG_ERROR("Download: stored file %s is damaged (%s); moved to %s", path.c_str(), error.c_str(),
                     aside.c_str());
    }
    return root;
}

std::optional<Image> BRMDownloadFileSaver::recoverImageWithName(const std::string& fileName) {
    std::optional<Value> object = recoverObjectWithName(fileName);
    return object ? BRMDownloadUtils::convertFileDataToImage(*object) : std::nullopt;
}

void BRMDownloadFileSaver::waitUntilWritten() {
    // Jobs run one at a time, so this empty one returns only after those queued before it.
    saveFileQueue_.sync([] {});
}

}  // namespace qm
