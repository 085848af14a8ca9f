#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/Value.h"

namespace qm {

// The analytics client's session: turns events into stored records. Only the
// event calls are here so far; until the event store is wired in, events are
// logged at debug level and handed to an optional listener.
class LarkAnalyticsSession {
public:
    static LarkAnalyticsSession& shared();
    static LarkAnalyticsSession& sharedLarkAnalyticsSession() { return shared(); }
    static void resetShared();  // tests

    void tagEventAttributesCustomerValueIncrease(const std::string& name, const Value& attributes,
                                                 std::optional<double> increase);
    // Tags "iap" with the attributes plus "i" = item, "lc" = currency and "v" = value,
    // and the value as the customer-value increase.
    void sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(const std::string& item,
                                                                          const Value& attributes, double value,
                                                                          const std::string& currency);
    void sendItemPurchasedWithPurchaseValueWithLocalCurrency(const std::string& item, double value,
                                                            const std::string& currency);

    // Sees every event tagged (tests); nullptr removes it.
    using Listener =
        std::function<void(const std::string& name, const Value& attributes, std::optional<double> increase)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    Listener listener_;
};

}  // namespace qm
