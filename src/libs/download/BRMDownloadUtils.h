#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/Value.h"
#include "platform/Graphics.h"

namespace qm {

// Where downloaded files live (the documents folder, under their own names) and
// how their contents are read.
class BRMDownloadUtils {
public:
    // A name that stays inside the documents folder: not empty, no path separator,
    // no NUL, no "..", no leading dot.
    static bool isSafeFileName(const std::string& fileName);
    // The documents folder with the name as one path component; empty (and logged)
    // for a name that is not safe.
    static std::filesystem::path getFilePathForFileName(const std::string& fileName);
    // Whether a readable download is stored under the name; a damaged file counts as missing.
    static bool checksIfFileInProject(const std::string& fileName);
    // The image the data hold (PNG or JPEG), or nothing.
    static std::optional<Image> convertFileDataToImage(const Value& data);
};

}  // namespace qm
