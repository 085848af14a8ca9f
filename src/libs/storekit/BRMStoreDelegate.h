#pragma once
#include <map>
#include <string>

#include "platform/Store.h"

namespace qm {

// What the purchase module tells its client (the shop): content to deliver,
// failures, a purchase already under way and the product data. The last three are
// optional.
class BRMStoreDelegate {
public:
    virtual ~BRMStoreDelegate() = default;
    // Deliver the content; true once it is delivered (and saved).
    virtual bool purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                                     const std::string& transactionId) = 0;
    virtual void purchaseFinishedWithError(const StoreError& error) = 0;
    // The same failure with the product it ended (empty when none was named), for a client that
    // tells several purchases apart; by default only the error is passed on.
    virtual void purchaseFailedForProductId(const std::string& productId, const StoreError& error) {
        (void)productId;
        purchaseFinishedWithError(error);
    }
    virtual void purchaseIsBeingProcessedWithProductId(const std::string&) {}
    virtual void finishedLoadingProductDataWithInformation(const std::map<std::string, StoreProduct>&) {}
};

}  // namespace qm
