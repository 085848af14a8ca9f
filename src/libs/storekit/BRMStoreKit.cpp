/*
 * Buys and restores products through the platform store and hands their content to one delegate.
 * Product data has to be loaded before a purchase can start; a failed request is repeated with
 * growing delays. A started purchase marks its product as in progress, and the payment queue later
 * reports its transactions, which are delivered, written to a file of delivered identifiers and
 * then finished, in that order. Finishing clears the mark, so a product can be bought again only
 * from then on. Registered identifiers and the retry delay are held outside the instance, while
 * analytics events accompany the steps along the way.
 */
#include "libs/storekit/BRMStoreKit.h"

#include <mutex>

#include "core/JsonFile.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/SharedInstance.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/storekit/BRMStoreKitAnalytics.h"
#include "libs/storekit/BRMStoreKitAnalyticsHelper.h"
#include "libs/storekit/BRMStoreKitErrorHelper.h"
#include "libs/storekit/BRMStoreKitLogger.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// The delay doubles from the first value to the last: 2, 4, 8, 16, then 32 seconds for every
// further failure in a row.
constexpr double kFirstRetryDelayMs = 2000.0;
constexpr double kMaxRetryDelayMs = 32000.0;
// Enough to cover every transaction a store could still offer again.
constexpr size_t kDeliveredKept = 1000;
// Written into the file of delivered identifiers; loadDelivered does not look at it.
constexpr int kDeliveredFileVersion = 1;

// Kept at file scope so that identifiers can be registered before an instance exists. Repeats are
// allowed here and dropped when a request is built.
std::vector<std::string> gRegisteredProductIds;
double gRetryDelayMs = kFirstRetryDelayMs;

}  // namespace

BRMStoreKit& BRMStoreKit::sharedInstance() { return SharedInstance<BRMStoreKit>::get(); }

// The identifiers and the delay outlive the instance, so dropping it alone would carry them into
// the next one.
void BRMStoreKit::resetSharedInstance() {
    SharedInstance<BRMStoreKit>::reset();
    gRegisteredProductIds.clear();
    gRetryDelayMs = kFirstRetryDelayMs;
}

BRMStoreKit::BRMStoreKit()
    : store_(Platform::shared().store), deliveredFile_(deliveredTransactionsFile()) {
    // The delivered identifiers must be in memory before observing starts: a transaction reported
    // as soon as the observer is added would otherwise look new and be credited again.
    loadDelivered();
    if (store_)
        store_->addObserver(this);
    else
        QM_LOG_ERROR("BRMStoreKit: there is no store; nothing can be bought");
}

// The store was given a plain pointer to this object, so it has to be withdrawn before the object
// goes away.
BRMStoreKit::~BRMStoreKit() {
    if (store_) store_->removeObserver(this);
    // A retry still pending finds the instance gone and does nothing.
}

void BRMStoreKit::registerProductId(const std::string& identifier) { gRegisteredProductIds.push_back(identifier); }

// Adds to the identifiers registered earlier rather than replacing them, then requests the data
// for all of them.
void BRMStoreKit::initializeWithProductsIds(const std::vector<std::string>& identifiers) {
    for (const std::string& id : identifiers) registerProductId(id);
    sharedInstance().requestProductsData();
}

void BRMStoreKit::setTimeout(double) {}

const std::vector<std::string>& BRMStoreKit::registeredProductIds() { return gRegisteredProductIds; }

double BRMStoreKit::productRequestRetryDelay() { return gRetryDelayMs; }

std::filesystem::path BRMStoreKit::deliveredTransactionsFile() {
    return Paths::shared().applicationSupport() / "storekit-delivered.json";
}

// ---- Products ---------------------------------------------------------------

void BRMStoreKit::requestProductsData() {
    // The set removes repeats, so registering an identifier twice still asks for it once.
    std::set<std::string> identifiers(gRegisteredProductIds.begin(), gRegisteredProductIds.end());
    BRM_STORE_KIT_LOG("requesting %d products...", int(identifiers.size()));
    if (!store_) {
        QM_LOG_ERROR("BRMStoreKit: no store to ask for product data");
        return;
    }
    // A request made now replaces a retry still waiting, so activations never pile up retries.
    if (retryTimer_) {
        RunLoop::main().cancel(retryTimer_);
        retryTimer_ = 0;
    }
    // The answer may come after this object is destroyed. The weak pointer to alive_ expires with
    // the object, and the callback tests it before touching any member.
    store_->requestProducts(identifiers, [this, alive = std::weak_ptr<int>(alive_)](const ProductsResult& result) {
        if (!alive.lock()) return;
        if (result.error)
            requestDidFailWithError(result.request, *result.error);
        else
            productsRequestDidReceiveResponse(result.request, result.response);
    });
}

// Replaces the product data as a whole: a product absent from this response can no longer be
// bought or priced, even if an earlier response held it. Success also takes the retry delay back
// to its first value.
void BRMStoreKit::productsRequestDidReceiveResponse(ProductsRequestId, const ProductsResponse& response) {
    std::map<std::string, StoreProduct> products;
    for (const StoreProduct& p : response.products) products[p.identifier] = p;
    products_ = std::move(products);
    for (const std::string& invalid : response.invalidProductIdentifiers)
        BRM_STORE_KIT_LOG("Problem with product id: %s", invalid.c_str());
    if (auto delegate = storeDelegate_) delegate->finishedLoadingProductDataWithInformation(products_);
    gRetryDelayMs = kFirstRetryDelayMs;
}

void BRMStoreKit::requestDidFailWithError(ProductsRequestId, const StoreError& error) {
    BRM_STORE_KIT_LOG("Request products data has failed!");
    QM_LOG_WARN("BRMStoreKit: product data request failed (%s, code %d); retrying in %g s", error.domain.c_str(),
                error.code, gRetryDelayMs / 1000.0);
    // When two overlapping requests both fail, the second failure replaces the first one's timer,
    // so a single retry remains.
    if (retryTimer_) RunLoop::main().cancel(retryTimer_);
    retryTimer_ = RunLoop::main().after(gRetryDelayMs / 1000.0, [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        // Cleared first because this timer has already fired; requestProductsData would otherwise
        // try to cancel it.
        retryTimer_ = 0;
        requestProductsData();
    });
    // Doubled after the timer is set, so the new value applies to the next failure. At 16000 the
    // test passes and gives 32000; at 32000 it fails and the delay stays there.
    if (gRetryDelayMs < kMaxRetryDelayMs) gRetryDelayMs *= 2;
}

// Gives nothing for an empty identifier or a product whose data is not loaded. The price is
// formatted by the product's own locale.
std::optional<std::string> BRMStoreKit::getProductPriceByProductId(const std::string& identifier) const {
    if (identifier.empty()) return std::nullopt;
    auto it = products_.find(identifier);
    if (it == products_.end()) return std::nullopt;
    return it->second.priceLocale.formatPrice(it->second.price);
}

// ---- Purchases --------------------------------------------------------------

void BRMStoreKit::buyProduct(const std::string& identifier) {
    if (buyReturningPurchaseStartedProduct(identifier))
        sendEventWithErrorProductIdTransaction("IAP_01_BuyProduct", nullptr, identifier, nullptr);
}

// The parameters are stored only when the purchase starts, and before the event is sent so that it
// carries them. They stay stored under the product, so its later events carry them too, until
// another call here replaces them.
void BRMStoreKit::buyProductWithAnalyticsParameters(const std::string& identifier, const Value& parameters) {
    if (!buyReturningPurchaseStartedProduct(identifier)) return;
    dictionaryWithAnalyticsParametersForProductIds_[identifier] = parameters;
    sendEventWithErrorProductIdTransaction("IAP_01_BuyProduct", nullptr, identifier, nullptr);
}

// Tests in order for an empty identifier, a purchase already under way and missing product data;
// each of these informs the delegate, if there is one, and returns false. The second is not an
// error and has its own delegate call.
bool BRMStoreKit::buyReturningPurchaseStartedProduct(const std::string& identifier) {
    // This copy keeps the delegate alive through the call, even if it has itself replaced by
    // setStoreDelegate meanwhile.
    auto delegate = storeDelegate_;
    if (identifier.empty()) {
        if (delegate) delegate->purchaseFailedForProductId(identifier, BRMStoreKitErrorHelper::createErrorWrongProductId());
        return false;
    }
    if (currentBeingProcessedPurchases_.count(identifier)) {
        sendEventWithErrorProductIdTransaction("IAP_01_AlreadyProcessing", nullptr, identifier, nullptr);
        if (delegate) delegate->purchaseIsBeingProcessedWithProductId(identifier);
        return false;
    }
    if (products_.count(identifier)) {
        // Marked before the payment is handed over: if the store reported the outcome during that
        // call, marking afterwards would leave a finished product blocked.
        currentBeingProcessedPurchases_.insert(identifier);
        startTransactionWithPayment(Payment{identifier, 1});
        return true;
    }
    sendEventWithErrorProductIdTransaction("IAP_01_ProductNotLoaded", nullptr, identifier, nullptr);
    if (delegate)
        delegate->purchaseFailedForProductId(identifier, BRMStoreKitErrorHelper::createErrorCouldNotLoadProducts());
    return false;
}

void BRMStoreKit::startTransactionWithPayment(const Payment& payment) {
    if (!store_) {
        QM_LOG_ERROR("BRMStoreKit: no store to take the payment for %s", payment.productIdentifier.c_str());
        return;
    }
    store_->addPayment(payment);
}

void BRMStoreKit::restorePurchases() {
    if (!store_) {
        QM_LOG_ERROR("BRMStoreKit: no store to restore purchases from");
        return;
    }
    store_->restoreCompletedTransactions();
}

// ---- Transactions -----------------------------------------------------------

void BRMStoreKit::paymentQueueUpdatedTransactions(const std::vector<StoreTransaction>& transactions) {
    processPaymentQueue(transactions);
}

void BRMStoreKit::processPaymentQueue(const std::vector<StoreTransaction>& transactions) {
    for (const StoreTransaction& t : transactions) {
        const std::string& productId = t.payment.productIdentifier;
        BRM_STORE_KIT_LOG("Processing transaction with id: %s | state : %ld", productId.c_str(), long(t.state));
        switch (t.state) {
        case TransactionState::Purchasing:
            sendEventWithErrorProductIdTransaction("IAP_02_PaymentProcessing", nullptr, productId, &t);
            break;
        case TransactionState::Purchased:
            // A purchased transaction that names an original one is a repeat of an earlier
            // purchase, so it takes the restore path.
            if (t.originalTransaction) {
                sendEventWithErrorProductIdTransaction("IAP_02_PaymentRestore", nullptr, productId, &t);
                processTransactionRestored(t);
            } else {
                sendEventWithErrorProductIdTransaction("IAP_02_PaymentOK", nullptr, productId, &t);
                processTransactionPurchased(t);
            }
            break;
        case TransactionState::Failed: {
            // The store may report a failure without an error; the delegate still receives one.
            StoreError error = t.error.value_or(makeStoreError(StoreErrorCode::Unknown, "The payment failed"));
            sendEventWithErrorProductIdTransaction("IAP_02_PaymentFailed", &error, productId, &t);
            // Finished (and the product free again) before the delegate hears of the
            // failure, so that it may offer the purchase again straight away.
            finishTransactionValidated(t);
            if (auto delegate = storeDelegate_) delegate->purchaseFailedForProductId(productId, error);
            break;
        }
        case TransactionState::Restored:
            sendEventWithErrorProductIdTransaction("IAP_02_PaymentRestore", nullptr, productId, &t);
            processTransactionRestored(t);
            break;
        // Nothing is delivered or finished yet, so the product stays marked as in progress until a
        // later update settles it.
        case TransactionState::Deferred:
            break;
        }
    }
}

void BRMStoreKit::processTransactionPurchased(const StoreTransaction& transaction) {
    BRM_STORE_KIT_LOG("Processing transaction PURCHASED with id: %s", transaction.payment.productIdentifier.c_str());
    deliver(transaction, transaction.payment.productIdentifier);
}

// The product comes from the original transaction when there is one, but the identifier stays that
// of the new one. If T2 restores T1, the delegate gets T1's product with the identifier T2, and T2
// is remembered.
void BRMStoreKit::processTransactionRestored(const StoreTransaction& transaction) {
    const StoreTransaction& original = transaction.originalTransaction ? *transaction.originalTransaction : transaction;
    deliver(transaction, original.payment.productIdentifier);
}

// An identifier already delivered skips the delegate and is only finished. When the delegate
// refuses, the product also stays marked as in progress, because only finishing clears the mark.
void BRMStoreKit::deliver(const StoreTransaction& transaction, const std::string& productId) {
    const std::string& id = transaction.transactionIdentifier;
    if (!arrayOfTransactionIdsGiven_.count(id)) {
        // Refused: the transaction stays in the queue and is offered again later.
        if (!provideContentTransactionId(productId, id)) return;
        // Saved before the transaction is finished: after a crash between the two steps, the store
        // offers it again and the saved identifier prevents a second credit.
        rememberDelivered(id);
    }
    finishTransactionValidated(transaction);
}

bool BRMStoreKit::provideContentTransactionId(const std::string& productId, const std::string& transactionId) {
    auto delegate = storeDelegate_;
    // With no delegate the content counts as refused, so the transaction is left unfinished
    // instead of being lost.
    if (!delegate) return false;
    return delegate->purchaseFinishedSucessfullyForProductIdTransactionId(productId, transactionId);
}

// Reports the outcome, frees the product and removes the transaction from the store's queue. It
// does not check delivery, so a purchased transaction must have been delivered before it gets
// here.
void BRMStoreKit::finishTransactionValidated(const StoreTransaction& transaction) {
    const std::string& productId = transaction.payment.productIdentifier;
    const StoreError* error = transaction.error ? &*transaction.error : nullptr;
    switch (transaction.state) {
    case TransactionState::Failed:
        sendEventWithErrorProductIdTransaction("IAP_04_TransactionFailed", error, productId, &transaction);
        break;
    case TransactionState::Restored:
        sendEventWithErrorProductIdTransaction("IAP_04_TransactionRestored", error, productId, &transaction);
        break;
    case TransactionState::Purchased: {
        sendEventWithErrorProductIdTransaction("IAP_04_TransactionFinishedOK_" + productId, error, productId,
                                               &transaction);
        auto product = products_.find(productId);
        if (product != products_.end()) {
            LarkAnalyticsSession::shared().sendItemPurchasedWithPurchaseValueWithLocalCurrency(
                productId, product->second.price, product->second.priceLocale.currencyCode());
        } else {
            // Offered again at launch, before the product data has arrived: no price to report.
            QM_LOG_WARN("BRMStoreKit: no product data for %s; its purchase value is not reported",
                        productId.c_str());
        }
        break;
    }
    default:
        break;
    }
    // Freed before the store is told, so that anything the store reports in response finds the
    // product available.
    currentBeingProcessedPurchases_.erase(productId);
    if (store_) store_->finishTransaction(transaction.transactionIdentifier);
}

// Finishes a queued transaction without delivering it or recording it as delivered; an unknown
// identifier does nothing. The loop ends at the match, since finishing may change the store's
// list.
void BRMStoreKit::finishTransactionWithId(const std::string& transactionId) {
    if (!store_) return;
    for (const StoreTransaction& t : store_->transactions()) {
        if (t.transactionIdentifier == transactionId) {
            finishTransactionValidated(t);
            return;
        }
    }
}

// ---- Delivered transactions -------------------------------------------------

void BRMStoreKit::rememberDelivered(const std::string& transactionId) {
    if (!arrayOfTransactionIdsGiven_.insert(transactionId).second) return;
    deliveredOrder_.push_back(transactionId);
    while (deliveredOrder_.size() > kDeliveredKept) {
        arrayOfTransactionIdsGiven_.erase(deliveredOrder_.front());
        deliveredOrder_.pop_front();
    }
    saveDelivered();
}

void BRMStoreKit::loadDelivered() {
    // The check returns an empty text to accept the document, or else the reason for rejecting it.
    std::optional<Value> root = readJsonFile(deliveredFile_, "BRMStoreKit", [](const Value& document) {
        return document["transactionIds"].isArray() ? std::string() : std::string("no list of transaction identifiers");
    });
    if (!root) return;
    // Entries that are not text, are empty or are repeated are skipped, which keeps the set and
    // the deque in step.
    for (const Value& id : (*root)["transactionIds"].asArray())
        if (id.isString() && !id.asString().empty() && arrayOfTransactionIdsGiven_.insert(id.asString()).second)
            deliveredOrder_.push_back(id.asString());
}

// Rewrites the whole list, oldest first, so that loading it restores the order in which
// identifiers are dropped.
void BRMStoreKit::saveDelivered() {
    Value ids = Value::array();
    for (const std::string& id : deliveredOrder_) ids.push(id);
    Value root = Value::dictionary();
    root.set("version", kDeliveredFileVersion);
    root.set("transactionIds", std::move(ids));
    writeJsonFile(deliveredFile_, root, "BRMStoreKit");
}

// ---- Analytics --------------------------------------------------------------

void BRMStoreKit::sendEventWithErrorProductIdTransaction(const std::string& name, const StoreError* error,
                                                         const std::string& productId,
                                                         const StoreTransaction* transaction) {
    sendEventWithErrorProductIdTransactionWithParameters(name, error, productId, transaction, Value());
}

// Parameters are merged in layers, a later one replacing an equal key: the error, product and
// transaction, then those stored at purchase, then the caller's, and last the country and
// currency.
void BRMStoreKit::sendEventWithErrorProductIdTransactionWithParameters(const std::string& name,
                                                                       const StoreError* error,
                                                                       const std::string& productId,
                                                                       const StoreTransaction* transaction,
                                                                       const Value& parameters) {
    Value merged = BRMStoreKitAnalyticsHelper::buildAnalyticsParametersWithErrorProductIdTransactionDateTransactionId(
        error, productId, transaction ? transaction->transactionDate : 0,
        transaction ? transaction->transactionIdentifier : std::string());
    auto stored = dictionaryWithAnalyticsParametersForProductIds_.find(productId);
    if (!productId.empty() && stored != dictionaryWithAnalyticsParametersForProductIds_.end())
        for (const auto& [key, value] : stored->second.asDictionary()) merged.set(key, value);
    for (const auto& [key, value] : parameters.asDictionary()) merged.set(key, value);
    if (!products_.empty()) {
        // The first loaded product stands for the whole store, so the country and currency are
        // added even to events about another product or none. Before product data arrives they are
        // left out.
        const PriceLocale& locale = products_.begin()->second.priceLocale;
        if (!locale.identifier().empty()) {
            merged.set("country", locale.countryCode());
            merged.set("currency", locale.currencyCode());
        }
    }
    BRMStoreKitAnalytics::sendEventWithParameters(name, merged);
}

}  // namespace qm
