#include "libs/analytics/LarkAnalyticsSession.h"

#include <memory>

#include "core/Log.h"

namespace qm {
namespace {

std::unique_ptr<LarkAnalyticsSession> gShared;

}  // namespace

LarkAnalyticsSession& LarkAnalyticsSession::shared() {
    if (!gShared) gShared = std::make_unique<LarkAnalyticsSession>();
    return *gShared;
}

void LarkAnalyticsSession::resetShared() { gShared.reset(); }

void LarkAnalyticsSession::tagEventAttributesCustomerValueIncrease(const std::string& name, const Value& attributes,
                                                                   std::optional<double> increase) {
    if (name.empty()) return;
    QM_LOG_DEBUG("LarkAnalyticsSession: %s", name.c_str());
    if (listener_) listener_(name, attributes, increase);
}

void LarkAnalyticsSession::sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(
    const std::string& item, const Value& attributes, double value, const std::string& currency) {
    Value tagged = attributes.isDictionary() ? attributes : Value::dictionary();
    tagged.set("i", item);
    tagged.set("lc", currency);
    tagged.set("v", value);
    tagEventAttributesCustomerValueIncrease("iap", tagged, value);
}

void LarkAnalyticsSession::sendItemPurchasedWithPurchaseValueWithLocalCurrency(const std::string& item, double value,
                                                                              const std::string& currency) {
    sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(item, Value(), value, currency);
}

}  // namespace qm
