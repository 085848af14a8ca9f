#include "libs/download/BRMDownloadManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/ImageCodec.h"

namespace qm {

std::optional<Image> BRMDownloadManager::recoverImageWithName(const std::string& fileName) {
    // A stored file is one path component below Documents, never elsewhere.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..")
        return std::nullopt;
    const std::filesystem::path path = Paths::shared().documents() / fileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    auto root = KeyedArchive::unarchive(bytes.str(), &error);
    if (!root || !root->isData()) {
        QM_LOG_ERROR("downloaded file %s holds no data: %s", fileName.c_str(), root ? "another object" : error.c_str());
        return std::nullopt;
    }
    const Value::Data& data = root->asData();
    ImageCodec::Result decoded = ImageCodec::decodeMemory(data);
    if (!decoded.image) QM_LOG_ERROR("downloaded file %s is no image: %s", fileName.c_str(), decoded.error.c_str());
    return decoded.image;
}

}  // namespace qm
