#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace qm {
class LocalStore;
}

namespace qm::test {

// A coin pack (consumable) and a gun (owned once) in dollars, and a coin pack in euros.
inline constexpr const char* kCoinPack = "quietmeridian.kelptide.stuffedwallet";
inline constexpr const char* kGun = "quietmeridian.kelptide.gausssniper";
inline constexpr const char* kEuroPack = "quietmeridian.kelptide.pileofmoney";
std::vector<StoreProduct> sampleProducts();

// Keeps every payment-queue update a store delivers, in order.
class RecordingStoreObserver : public StoreObserver {
public:
    void paymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) override;
    void paymentQueueRestoreCompletedTransactionsFinished() override { ++restoresFinished; }
    void paymentQueueRestoreCompletedTransactionsFailedWithError(const StoreError& error) override {
        restoreErrors.push_back(error);
    }

    // The last state seen of each transaction, in the order they first appeared.
    std::vector<StoreTransaction> latest() const;
    std::vector<TransactionState> statesOf(const std::string& transactionIdentifier) const;

    std::vector<StoreTransaction> updates;  // every transaction of every update
    int batches = 0;
    int restoresFinished = 0;
    std::vector<StoreError> restoreErrors;
};

// The sandbox store that asks the player through alerts, as in a window, with
// its queue in `file`; the shop loaded over it (its products come on the run loop).
std::shared_ptr<LocalStore> installAskingSandboxStore(const std::filesystem::path& file);
void removeSandboxStore();

}  // namespace qm::test
