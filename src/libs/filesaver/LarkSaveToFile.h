#pragma once
#include <filesystem>

#include "libs/filesaver/LarkSaveProtocol.h"

namespace qm {

// One keyed-archive file per key in the documents folder ("KEY.plist").
class LarkSaveToFile : public LarkSaveProtocol {
public:
    // Empty when the key cannot name a file of its own (empty, ".", "..", a '/' or a NUL).
    static std::filesystem::path filePath(const std::string& key);

    bool saveObjectWithKey(const Value& object, const std::string& key, std::string* error = nullptr) override;
    // A file that is no keyed archive is logged and moved aside (KEY.plist.corrupt-TIME).
    std::optional<Value> recoverObjectFromKey(const std::string& key, std::string* error = nullptr) override;
};

}  // namespace qm
