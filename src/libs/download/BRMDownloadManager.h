#pragma once
#include <optional>
#include <string>

#include "platform/Graphics.h"

namespace qm {

// Files fetched once by URL and kept in the documents folder under a file
// name, each stored as a keyed archive whose root is the downloaded body. For
// now only the read-back of stored images; fetching comes with the downloads.
class BRMDownloadManager {
public:
    // The image stored under the file name; nothing when none is stored or its
    // data are no image (logged).
    static std::optional<Image> recoverImageWithName(const std::string& fileName);
};

}  // namespace qm
