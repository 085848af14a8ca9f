#pragma once
#include <optional>
#include <string>

#include "core/Value.h"

namespace qm {

// Where a file saver keeps its objects: one stored object per key.
// A save reports whether it reached storage; a failed write is never a success.
class LarkSaveProtocol {
public:
    virtual ~LarkSaveProtocol() = default;
    virtual bool saveObjectWithKey(const Value& object, const std::string& key, std::string* error = nullptr) = 0;
    // Nothing when the key holds nothing or what it holds cannot be read.
    virtual std::optional<Value> recoverObjectFromKey(const std::string& key, std::string* error = nullptr) = 0;
};

}  // namespace qm
