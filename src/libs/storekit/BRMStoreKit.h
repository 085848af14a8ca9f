#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/SharedInstance.h"
#include "core/Value.h"
#include "libs/storekit/BRMStoreDelegate.h"
#include "platform/Store.h"

namespace qm {

// Sells the game's products through the platform store: keeps the identifiers to
// load and their product data, starts purchases (one at a time per product),
// watches the payment queue, hands the content of each purchased or restored
// transaction to its delegate once per transaction identifier, finishes the
// transactions and reports every step to analytics. Main thread only.
//
// The identifiers already delivered are kept in a file in the data folder, so a
// transaction offered again after a crash (or at the next launch) is finished
// without being credited twice.
class BRMStoreKit : public StoreObserver {
public:
    // Created on first use; it observes the payment queue of Platform's store from then on.
    static BRMStoreKit& sharedInstance();
    // Tests: drops the instance, the registered identifiers and the retry delay.
    static void resetSharedInstance();

    static void registerProductId(const std::string& identifier);
    static void initializeWithProductsIds(const std::vector<std::string>& identifiers);
    static void setTimeout(double seconds);  // accepted and ignored
    static const std::vector<std::string>& registeredProductIds();
    static double productRequestRetryDelay();  // milliseconds until the next retry after a failure

    ~BRMStoreKit() override;
    BRMStoreKit(const BRMStoreKit&) = delete;
    BRMStoreKit& operator=(const BRMStoreKit&) = delete;

    // Set-up and products.
    void setApplicationId(const std::string& applicationId) { applicationId_ = applicationId; }
    const std::string& applicationId() const { return applicationId_; }
    void requestProductsData();
    std::optional<std::string> getProductPriceByProductId(const std::string& identifier) const;
    void setStoreDelegate(std::shared_ptr<BRMStoreDelegate> delegate) { storeDelegate_ = std::move(delegate); }
    std::shared_ptr<BRMStoreDelegate> storeDelegate() const { return storeDelegate_; }
    const std::map<std::string, StoreProduct>& products() const { return products_; }
    void setProducts(std::map<std::string, StoreProduct> products) { products_ = std::move(products); }
    const std::set<std::string>& currentBeingProcessedPurchases() const { return currentBeingProcessedPurchases_; }
    void setCurrentBeingProcessedPurchases(std::set<std::string> identifiers) {
        currentBeingProcessedPurchases_ = std::move(identifiers);
    }

    // Purchases.
    void buyProduct(const std::string& identifier);
    void buyProductWithAnalyticsParameters(const std::string& identifier, const Value& parameters);
    bool buyReturningPurchaseStartedProduct(const std::string& identifier);
    void startTransactionWithPayment(const Payment& payment);
    void restorePurchases();

    // Transactions.
    void paymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) override;
    void processPaymentQueue(const std::vector<StoreTransaction>& transactions);
    void processTransactionPurchased(const StoreTransaction& transaction);
    void processTransactionRestored(const StoreTransaction& transaction);
    bool provideContentTransactionId(const std::string& productId, const std::string& transactionId);
    void finishTransactionValidated(const StoreTransaction& transaction);
    void finishTransactionWithId(const std::string& transactionId);
    bool wasTransactionDelivered(const std::string& transactionId) const {
        return arrayOfTransactionIdsGiven_.count(transactionId) > 0;
    }

    // Product responses.
    void productsRequestDidReceiveResponse(ProductsRequestId request, const ProductsResponse& response);
    void requestDidFailWithError(ProductsRequestId request, const StoreError& error);

    // Analytics: "[BRM_STORE_KIT] NAME" with the parameters of the error, the product
    // and the transaction (each may be absent: nullptr, empty).
    void sendEventWithErrorProductIdTransaction(const std::string& name, const StoreError* error,
                                                const std::string& productId, const StoreTransaction* transaction);
    void sendEventWithErrorProductIdTransactionWithParameters(const std::string& name, const StoreError* error,
                                                              const std::string& productId,
                                                              const StoreTransaction* transaction,
                                                              const Value& parameters);

    static std::filesystem::path deliveredTransactionsFile();  // Paths::applicationSupport()/storekit-delivered.json

private:
    template <class, bool> friend class SharedInstance;
    BRMStoreKit();
    void deliver(const StoreTransaction& transaction, const std::string& productId);
    void rememberDelivered(const std::string& transactionId);
    void loadDelivered();
    void saveDelivered();

    std::shared_ptr<Store> store_;  // the payment queue observed since creation
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string applicationId_;
    std::map<std::string, StoreProduct> products_;
    std::shared_ptr<BRMStoreDelegate> storeDelegate_;
    std::set<std::string> currentBeingProcessedPurchases_;
    std::set<std::string> arrayOfTransactionIdsGiven_;
    std::deque<std::string> deliveredOrder_;  // oldest first, to keep the file bounded
    std::map<std::string, Value> dictionaryWithAnalyticsParametersForProductIds_;
    std::filesystem::path deliveredFile_;
    TimerId retryTimer_ = 0;
};

}  // namespace qm
