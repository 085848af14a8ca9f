/*
 * Maps a download's name to its path, tells whether a readable copy is stored, and decodes stored
 * pictures.
 */
#include "libs/download/BRMDownloadUtils.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "libs/download/BRMDownloadFileSaver.h"
#include "platform/ImageCodec.h"

namespace qm {

bool BRMDownloadUtils::isSafeFileName(const std::string& fileName) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the
    // string would end before it.
    return !fileName.empty() && fileName.front() != '.' && fileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           fileName.find("..") == std::string::npos;
}

std::filesystem::path BRMDownloadUtils::getFilePathForFileName(const std::string& fileName) {
    if (!isSafeFileName(fileName)) {
        QM_LOG_ERROR("Download: refused the file name \"%s\": it could leave the documents folder", fileName.c_str());
        return {};
    }
    return Paths::shared().documents() / fileName;
}

bool BRMDownloadUtils::checksIfFileInProject(const std::string& fileName) {
    // A full read and unarchive, not a mere existence test, so its cost grows with the file.
    return BRMDownloadFileSaver::recoverObjectWithName(fileName).has_value();
}

std::optional<Image> BRMDownloadUtils::convertFileDataToImage(const Value& data) {
    // An archive root that is not data, or is empty, never reaches the decoder.
    if (!data.isData() || data.asData().empty()) return std::nullopt;
    ImageCodec::Result decoded = ImageCodec::decodeMemory(data.asData());
    return decoded.image;
}

}  // namespace qm
