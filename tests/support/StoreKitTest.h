#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "libs/storekit/BRMStoreDelegate.h"
#include "platform/headless/ScriptedStore.h"
#include "support/TestSupport.h"

namespace qm::test {

// The shop's side of the purchase module: records what it is told and answers
// deliveries as told.
class RecordingStoreDelegate : public BRMStoreDelegate {
public:
    struct Delivery {
        std::string productId;
        std::string transactionId;
    };
    bool purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                             const std::string& transactionId) override;
    void purchaseFinishedWithError(const StoreError& error) override;
    void purchaseIsBeingProcessedWithProductId(const std::string& productId) override;
    void finishedLoadingProductDataWithInformation(const std::map<std::string, StoreProduct>& products) override;

    bool acceptDeliveries = true;
    std::function<void(const Delivery&)> onDelivery;
    std::function<void(const StoreError&)> onError;
    std::vector<Delivery> deliveries;
    std::vector<StoreError> errors;
    std::vector<std::string> beingProcessed;
    std::vector<size_t> productLoads;  // the number of products of each delivery of product data
};

// Virtual time with a scripted store installed as the platform's, a fixed device,
// a fixed vendor identifier, and every analytics event recorded. Each test gets a
// fresh purchase module.
class StoreKitTest : public VirtualTimeTest {
protected:
    struct Event {
        std::string name;
        Value parameters;
    };
    static constexpr const char* kVendorId = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";

    void SetUp() override;
    void TearDown() override;
    void drain();
    // Installs a store (keeping the data folder) and drops the module, as a new launch would.
    void installStore(std::shared_ptr<ScriptedStore> store);
    void relaunchModule();
    // Registers the sample products and loads their data.
    void loadProducts();

    std::vector<std::string> eventNames() const;
    const Event* lastEvent(const std::string& name) const;

    std::shared_ptr<ScriptedStore> store;
    std::shared_ptr<RecordingStoreDelegate> delegate = std::make_shared<RecordingStoreDelegate>();
    std::vector<Event> events;
    std::vector<Event> sessionEvents;  // the analytics session's own ("iap")
};

}  // namespace qm::test
