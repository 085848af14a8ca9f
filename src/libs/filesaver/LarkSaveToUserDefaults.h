#pragma once
#include "libs/filesaver/LarkSaveProtocol.h"

namespace qm {

// One user-defaults entry per key, written to disk on every save.
// The object must be a property-list value.
class LarkSaveToUserDefaults : public LarkSaveProtocol {
public:
    bool saveObjectWithKey(const Value& object, const std::string& key, std::string* error = nullptr) override;
    std::optional<Value> recoverObjectFromKey(const std::string& key, std::string* error = nullptr) override;
};

}  // namespace qm
