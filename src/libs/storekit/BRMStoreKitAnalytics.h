#pragma once
#include <string>

#include "core/Value.h"

namespace qm {

// Sends the purchase module's events to the analytics facade as "[BRM_STORE_KIT] NAME".
class BRMStoreKitAnalytics {
public:
    static void sendEvent(const std::string& name);
    static void sendEventWithParameters(const std::string& name, const Value& parameters);
};

}  // namespace qm
