#pragma once
#include <string>

#include "core/Value.h"

namespace qm {

// Hears about one-to-one and custom messages; every operation is optional.
class MessageDelegate {
public:
    virtual ~MessageDelegate() = default;
    virtual void newMessageReceived(const Value& /*message*/) {}
    virtual void newMessageSent(const Value& /*message*/) {}
    virtual void newCustomMessageSent(const Value& /*message*/) {}
    virtual void newCustomMessageReceivedWithType(const Value& /*message*/, const std::string& /*kind*/) {}
};

}  // namespace qm
