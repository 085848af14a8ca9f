#include "support/StoreKitTest.h"

#include "core/RunLoop.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/filesaver/LarkSecureUDID.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/MemorySecureStore.h"
#include "support/StoreTestSupport.h"

namespace qm::test {

bool RecordingStoreDelegate::purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                                                 const std::string& transactionId) {
    // A refused delivery leaves no trace: it is not recorded and the hook does not run.
    if (!acceptDeliveries) return false;
    deliveries.push_back({productId, transactionId});
    // The hook gets a reference into the vector, good only until the next delivery is added.
    if (onDelivery) onDelivery(deliveries.back());
    return true;
}

void RecordingStoreDelegate::purchaseFinishedWithError(const StoreError& error) {
    errors.push_back(error);
    if (onError) onError(error);
}

void RecordingStoreDelegate::purchaseIsBeingProcessedWithProductId(const std::string& productId) {
    beingProcessed.push_back(productId);
}

void RecordingStoreDelegate::finishedLoadingProductDataWithInformation(
    const std::map<std::string, StoreProduct>& products) {
    productLoads.push_back(products.size());
}

void StoreKitTest::SetUp() {
    VirtualTimeTest::SetUp();
    Platform::reset();
    Platform::shared().device = std::make_shared<FixedDevice>();
    Platform::shared().secureStore = std::make_shared<MemorySecureStore>();
    LarkSecureUDID::setVendorIdentifierSource([] { return std::optional<std::string>(kVendorId); });
    GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
        events.push_back({name, parameters});
    });
    // An event is kept only when it comes with an increase, and the amount itself is not recorded.
    LarkAnalyticsSession::shared().setListener(
        [this](const std::string& name, const Value& attributes, std::optional<double> increase) {
            // The facade's events reach the session too; its own are the purchases.
            if (increase) sessionEvents.push_back({name, attributes});
        });
    installStore(std::make_shared<ScriptedStore>(sampleProducts()));
}

void StoreKitTest::TearDown() {
    BRMStoreKit::resetSharedInstance();
    // The listener captures this fixture, so it must not outlive it.
    GameAnalytics::setListener(nullptr);
    LarkAnalyticsSession::resetShared();
    LarkSecureUDID::reset();
    store.reset();
    Platform::reset();
    VirtualTimeTest::TearDown();
}

// Ten rounds are a bound, so an exchange that keeps posting new answers cannot hang the test.
void StoreKitTest::drain() {
    // An answer may lead to another request whose answer is posted in turn.
    for (int round = 0; round < 10; ++round) RunLoop::main().runPending();
}

void StoreKitTest::installStore(std::shared_ptr<ScriptedStore> newStore) {
    // The old module goes before the store changes, so the next use of the module starts on the
    // new store.
    BRMStoreKit::resetSharedInstance();
    store = std::move(newStore);
    Platform::shared().store = store;
}

void StoreKitTest::relaunchModule() {
    BRMStoreKit::resetSharedInstance();
    // The store stays as it is, but the new module instance has to be given the delegate again.
    BRMStoreKit::sharedInstance().setStoreDelegate(delegate);
}

void StoreKitTest::loadProducts() {
    BRMStoreKit& kit = BRMStoreKit::sharedInstance();
    // The delegate is set before the request, so the product load it causes is recorded.
    kit.setStoreDelegate(delegate);
    for (const StoreProduct& p : sampleProducts()) BRMStoreKit::registerProductId(p.identifier);
    kit.requestProductsData();
    drain();
}

std::vector<std::string> StoreKitTest::eventNames() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
}

// Searches from the newest event back and returns null if there is none of that name. The pointer
// leads into the events vector and is good only until another event is recorded.
const StoreKitTest::Event* StoreKitTest::lastEvent(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace qm::test
