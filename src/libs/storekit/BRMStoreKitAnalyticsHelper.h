#pragma once
#include <optional>
#include <string>

#include "core/Value.h"
#include "platform/Store.h"

namespace qm {

// The parameters of the purchase module's events and the names of the store's error codes.
class BRMStoreKitAnalyticsHelper {
public:
    // "errorCode" and "error" for an error, "productId", "iOSVersion",
    // "transaction_date" (seconds since 1970), "transaction_id" and "vendor_id";
    // each only when there is something to say. A date of 0 or less is no date.
    static Value buildAnalyticsParametersWithErrorProductIdTransactionDateTransactionId(
        const StoreError* error, const std::string& productId, double transactionDate,
        const std::string& transactionId);
    static std::string getStringForTransactionErrorCode(int code);
    // True on devices that report a system older than version 7.
    static bool isBeforeiOS7();
};

}  // namespace qm
