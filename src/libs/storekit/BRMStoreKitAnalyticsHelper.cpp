/*
 * Gathers what is known about a purchase into one dictionary for an analytics event. The builder
 * uses the two other methods for the error's name and the system label, and reads the vendor
 * identifier from a shared object. Nothing is kept between calls, and a missing error, text or
 * date simply leaves its key out.
 */
#include "libs/storekit/BRMStoreKitAnalyticsHelper.h"

#include <cstdlib>

#include "libs/filesaver/LarkSecureUDID.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {

Value BRMStoreKitAnalyticsHelper::buildAnalyticsParametersWithErrorProductIdTransactionDateTransactionId(
    const StoreError* error, const std::string& productId, double transactionDate, const std::string& transactionId) {
    Value parameters = Value::dictionary();
    if (error) {
        parameters.set("errorCode", getStringForTransactionErrorCode(error->code));
        parameters.set("error", error->domain);
    }
    if (!productId.empty()) parameters.set("productId", productId);
    parameters.set("iOSVersion", isBeforeiOS7() ? "before_iOS7" : "iOS7+");
    if (transactionDate > 0) parameters.set("transaction_date", transactionDate);
    if (!transactionId.empty()) parameters.set("transaction_id", transactionId);
    std::optional<std::string> vendor = LarkSecureUDID::sharedLarkSecureUDID().uniqueIdentifier();
    if (vendor && !vendor->empty()) parameters.set("vendor_id", *vendor);
    return parameters;
}

// Codes outside 0 to 5, the module's own 900001 to 900003 among them, become "SKErrorWeird"; only
// the "error" text then tells them apart.
std::string BRMStoreKitAnalyticsHelper::getStringForTransactionErrorCode(int code) {
    switch (code) {
    case 0: return "SKErrorUnknown";
    case 1: return "SKErrorClientInvalid";
    case 2: return "SKErrorPaymentCancelled";
    case 3: return "SKErrorPaymentInvalid";
    case 4: return "SKErrorPaymentNotAllowed";
    case 5: return "SKErrorStoreProductNotAvailable";
    default: return "SKErrorWeird";
    }
}

bool BRMStoreKitAnalyticsHelper::isBeforeiOS7() {
    const auto& device = Platform::shared().device;
    if (!device || device->systemVersion().empty()) return false;
    // atoi stops at the first dot: "6.1.3" gives 6 and true, "10.2" gives 10 and false, where
    // comparing the texts would put "10.2" before "7".
    return std::atoi(device->systemVersion().c_str()) < 7;
}

}  // namespace qm
