#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/RunLoop.h"
#include "platform/Store.h"

namespace qm {

// What becomes of one payment: bought, refused by the store, cancelled by the
// player, waiting for someone else's approval, or held purchasing until resolved.
enum class PaymentOutcome { Approve, Decline, Cancel, Defer, Hold };

// A store kept in memory whose payments end as the test scripts them (approved
// unless told otherwise). Answers and queue updates arrive on the run loop, as
// the real store's do; the loop must outlive the store.
class ScriptedStore : public Store {
public:
    explicit ScriptedStore(std::vector<StoreProduct> catalogue = {}, RunLoop& loop = RunLoop::main());
    ~ScriptedStore() override;
    ScriptedStore(const ScriptedStore&) = delete;
    ScriptedStore& operator=(const ScriptedStore&) = delete;

    ProductsRequestId requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) override;
    bool canMakePayments() const override { return canMakePayments_; }
    void addObserver(StoreObserver* observer) override;
    void removeObserver(StoreObserver* observer) override;
    void addPayment(const Payment& payment) override;
    std::vector<StoreTransaction> transactions() const override { return queue_; }
    bool finishTransaction(const std::string& transactionIdentifier) override;
    void restoreCompletedTransactions() override;

    // The script.
    const std::vector<StoreProduct>& catalogue() const { return catalogue_; }
    const StoreProduct* product(const std::string& identifier) const;
    void setDefaultOutcome(PaymentOutcome outcome) { defaultOutcome_ = outcome; }
    void queueOutcome(PaymentOutcome outcome) { outcomes_.push_back(outcome); }  // the next payments, in order
    // Where the transaction identifiers count from (1000000001 unless set).
    void setNextTransactionIdentifier(uint64_t next) { nextTransaction_ = next; }
    void failProductRequests(int count, StoreError error = makeStoreError(StoreErrorCode::Unknown,
                                                                          "Cannot connect to the store"));
    void failRestores(StoreError error) { restoreError_ = std::move(error); }
    void setCanMakePayments(bool can) { canMakePayments_ = can; }
    // Ends a held or deferred transaction; false when none is waiting under that identifier.
    bool resolve(const std::string& transactionIdentifier, PaymentOutcome outcome);
    // The queue offers every unfinished transaction to its observers again.
    void redeliverUnfinished();
    // Records an earlier purchase of a product owned once, for restores.
    void addOwnedProduct(const std::string& productIdentifier);

    const std::vector<Payment>& payments() const { return payments_; }  // every payment added
    int productRequestCount() const { return productRequests_; }
    int finishedCount() const { return finished_; }
    const std::vector<StoreTransaction>& ownedPurchases() const { return owned_; }

protected:
    // Decides a payment (the script here; the desktop store asks its policy). The
    // answer may come later.
    virtual void chooseOutcome(const StoreProduct& product, std::function<void(PaymentOutcome)> answer);
    virtual std::string newTransactionIdentifier();
    // Called after every change of the unfinished transactions or the owned purchases.
    virtual void changed() {}
    // For backends that keep the queue beyond the process: puts back what was kept.
    // Transactions still purchasing are decided again, on the loop.
    void restoreState(std::vector<StoreTransaction> unfinished, std::vector<StoreTransaction> owned);
    double now() const;

private:
    void decide(const std::string& transactionIdentifier);
    void complete(const std::string& transactionIdentifier, PaymentOutcome outcome);
    StoreTransaction* find(const std::string& transactionIdentifier);
    // Runs a task on the loop unless the store is gone by then.
    void later(std::function<void()> task);
    // Tells every observer still registered when the update is delivered.
    void notify(std::vector<StoreTransaction> transactions);
    bool isObserving(StoreObserver* observer) const;

    RunLoop& loop_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<StoreProduct> catalogue_;
    std::vector<StoreObserver*> observers_;
    std::vector<StoreTransaction> queue_;
    std::vector<StoreTransaction> owned_;
    std::vector<Payment> payments_;
    std::deque<PaymentOutcome> outcomes_;
    PaymentOutcome defaultOutcome_ = PaymentOutcome::Approve;
    int failingRequests_ = 0;
    StoreError requestError_;
    std::optional<StoreError> restoreError_;
    bool canMakePayments_ = true;
    ProductsRequestId nextRequest_ = 1;
    uint64_t nextTransaction_ = 1000000001;
    int productRequests_ = 0;
    int finished_ = 0;
};

}  // namespace qm
