#pragma once
#include <string>

#include "core/Value.h"

namespace qm {

// A component that takes the remote configuration's value found under the key
// path it was mapped to (an object, a list, a string or a number, as the
// document has it; the decrypted text for an encrypted field).
class PVBaseRemoteConfigProtocol {
public:
    virtual ~PVBaseRemoteConfigProtocol() = default;
    virtual void setValuesFromKey(const Value& value, const std::string& keyPath) = 0;
};

}  // namespace qm
