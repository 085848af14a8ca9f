#pragma once
#include "platform/Store.h"

namespace qm {

// The purchase module's own errors (codes 900001 to 900003, the text in the
// domain) and the questions the shop asks of any purchase error.
class BRMStoreKitErrorHelper {
public:
    static constexpr int kAlreadyProcessingCode = 900001;
    static constexpr int kCouldNotLoadProductsCode = 900002;
    static constexpr int kWrongProductIdCode = 900003;

    static StoreError createErrorCouldNotLoadProducts();
    static StoreError createErrorWrongProductId();
    // Each is true only when both the code and the text match.
    static bool isAlreadyProcessingError(const StoreError& error);
    static bool isErrorCouldNotLoadProducts(const StoreError& error);
    static bool isErrorWrongProductId(const StoreError& error);

    static bool didUserCancelledPurchase(const StoreError& error);        // the store's cancel code
    static bool didUserConfirmButErrorHappened(const StoreError& error);  // every other code
};

}  // namespace qm
