#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/PriceLocale.h"

namespace qm {

// The store's own error codes, as a payment or a product request reports them.
enum class StoreErrorCode : int {
    Unknown = 0,
    ClientInvalid = 1,
    PaymentCancelled = 2,  // the player said no
    PaymentInvalid = 3,
    PaymentNotAllowed = 4,
    StoreProductNotAvailable = 5,
};

// An error as the store reports it: the domain carries the message text.
struct StoreError {
    std::string domain;
    int code = 0;
    bool operator==(const StoreError&) const = default;
};

StoreError makeStoreError(StoreErrorCode code, std::string text);

// One product the store sells, with its price in the storefront's locale.
struct StoreProduct {
    std::string identifier;
    std::string title;
    std::string description;
    double price = 0;
    PriceLocale priceLocale;
    bool consumable = true;  // bought again and again; otherwise owned once and restorable
};

struct ProductsResponse {
    std::vector<StoreProduct> products;
    std::vector<std::string> invalidProductIdentifiers;  // identifiers the store does not sell
};

using ProductsRequestId = uint64_t;

// The outcome of one products request: a response, or the error that stopped it.
struct ProductsResult {
    ProductsRequestId request = 0;
    std::optional<StoreError> error;
    ProductsResponse response;
};

enum class TransactionState { Purchasing, Purchased, Failed, Restored, Deferred };

const char* transactionStateName(TransactionState state);
std::optional<TransactionState> transactionStateFromName(const std::string& name);

struct Payment {
    std::string productIdentifier;
    int quantity = 1;
};

// One payment on its way through the queue. Every transaction has an identifier
// from the moment it is queued; a restored one (or a purchase of something already
// owned) carries the purchase it stands for as its original transaction.
struct StoreTransaction {
    std::string transactionIdentifier;
    TransactionState state = TransactionState::Purchasing;
    Payment payment;
    double transactionDate = 0;  // seconds since 1970
    std::optional<StoreError> error;  // failed ones only
    std::shared_ptr<const StoreTransaction> originalTransaction;
};

// Told of every change in the payment queue, on the main thread.
class StoreObserver {
public:
    virtual ~StoreObserver() = default;
    virtual void paymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) = 0;
    virtual void paymentQueueRestoreCompletedTransactionsFinished() {}
    virtual void paymentQueueRestoreCompletedTransactionsFailedWithError(const StoreError&) {}
};

// The platform's in-app purchase service: product requests and the payment queue.
// Answers arrive later on the main run loop, never inside the call. A transaction
// stays in the queue until it is finished; one left unfinished is offered again to
// every observer that is added (at the next launch, where the store outlives the
// process).
class Store {
public:
    using ProductsHandler = std::function<void(const ProductsResult&)>;
    virtual ~Store() = default;

    virtual ProductsRequestId requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) = 0;

    virtual bool canMakePayments() const = 0;
    // Observers are not owned; remove one before it goes away.
    virtual void addObserver(StoreObserver* observer) = 0;
    virtual void removeObserver(StoreObserver* observer) = 0;
    virtual void addPayment(const Payment& payment) = 0;
    // The unfinished transactions, oldest first.
    virtual std::vector<StoreTransaction> transactions() const = 0;
    // Removes a transaction that is not purchasing any more; false when there is none.
    virtual bool finishTransaction(const std::string& transactionIdentifier) = 0;
    // Queues a restored transaction for every product owned once, then reports the end.
    virtual void restoreCompletedTransactions() = 0;
};

}  // namespace qm
