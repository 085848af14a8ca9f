/*
 * Gives store tests a fixed set of products, an observer that logs transaction updates and a
 * sandbox store wired to the shop. The observer appends to one flat list, and its queries work out
 * their answers from that list at each call. Installing and removing the sandbox store change
 * shared objects, so a test should pair them.
 */
#include "support/StoreTestSupport.h"

#include "game/shell/AlertPrompts.h"
#include "game/shop/ShopManager.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/Platform.h"
#include "platform/StoreCatalogue.h"
#include "platform/desktop/LocalStore.h"

#include <algorithm>

namespace qm::test {

std::vector<StoreProduct> sampleProducts() {
    return {
        {kCoinPack, "Stuffed Wallet", "A handful of coins", 0.99, PriceLocale("en_US"), true},
        {kGun, "Super Rifle", "Locates foes", 2.99, PriceLocale("en_US"), false},
        {kEuroPack, "Pile of Money", "A pile of coins", 1.99, PriceLocale("de_DE"), true},
    };
}

void RecordingStoreObserver::paymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) {
    ++batches;
    updates.insert(updates.end(), transactions.begin(), transactions.end());
}

// A later update overwrites the entry with the same identifier in place. Updates A1, B1, A2 give
// A2, B1: A keeps its first position but shows its last state.
std::vector<StoreTransaction> RecordingStoreObserver::latest() const {
    std::vector<StoreTransaction> out;
    for (const StoreTransaction& t : updates) {
        auto it = std::find_if(out.begin(), out.end(), [&](const StoreTransaction& o) {
            return o.transactionIdentifier == t.transactionIdentifier;
        });
        if (it == out.end())
            out.push_back(t);
        else
            *it = t;
    }
    return out;
}

// Repeated states are kept, and an unknown identifier gives an empty list.
std::vector<TransactionState> RecordingStoreObserver::statesOf(const std::string& transactionIdentifier) const {
    std::vector<TransactionState> states;
    for (const StoreTransaction& t : updates)
        if (t.transactionIdentifier == transactionIdentifier) states.push_back(t.state);
    return states;
}

std::shared_ptr<LocalStore> installAskingSandboxStore(const std::filesystem::path& file) {
    auto store = std::make_shared<LocalStore>(StoreCatalogue::loadDefault(), file);
    store->setPolicy(LocalStore::Policy::Ask);
    // The old module is dropped before the store changes, and the shop loads last, once both the
    // store and the prompts are there.
    BRMStoreKit::resetSharedInstance();
    Platform::shared().store = store;
    AlertPrompts::install(Platform::shared());
    ShopManager::sharedShopManager().load();
    return store;
}

void removeSandboxStore() {
    AlertPrompts::uninstall(Platform::shared());
    BRMStoreKit::resetSharedInstance();
}

}  // namespace qm::test
