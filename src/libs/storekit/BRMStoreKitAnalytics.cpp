/*
 * Puts the module's prefix before each event name and passes it on, so that "IAP_01_BuyProduct" is
 * sent as "[BRM_STORE_KIT] IAP_01_BuyProduct"; parameters go through unchanged.
 */
#include "libs/storekit/BRMStoreKitAnalytics.h"

#include "libs/analytics/GameAnalytics.h"

namespace qm {
namespace {

std::string prefixed(const std::string& name) { return "[BRM_STORE_KIT] " + name; }

}  // namespace

void BRMStoreKitAnalytics::sendEvent(const std::string& name) { GameAnalytics::sendEvent(prefixed(name)); }

void BRMStoreKitAnalytics::sendEventWithParameters(const std::string& name, const Value& parameters) {
    GameAnalytics::sendEventWithParameters(prefixed(name), parameters);
}

}  // namespace qm
