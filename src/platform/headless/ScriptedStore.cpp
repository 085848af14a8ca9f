/*
 * Keeps a payment queue and a list of owned purchases in memory and plays a scripted outcome for
 * each payment. State changes inside the call that causes them, while observers and product
 * handlers are only called from tasks posted to the run loop, so a callback can find the queue
 * already further on than the transaction it is handed. A payment goes from addPayment() through
 * decide() and chooseOutcome() to complete(), and its entry stays queued until finishTransaction()
 * removes it. Non-consumable purchases are also copied to the owned list, which
 * restoreCompletedTransactions() turns into fresh queue entries.
 */
#include "platform/headless/ScriptedStore.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Log.h"

namespace qm {

ScriptedStore::ScriptedStore(std::vector<StoreProduct> catalogue, RunLoop& loop)
    : loop_(loop), catalogue_(std::move(catalogue)) {}

ScriptedStore::~ScriptedStore() = default;

double ScriptedStore::now() const { return loop_.clock().now(); }

// The posted tasks capture the raw store pointer, so each first checks a weak reference to alive_,
// which expires with the store. A task still waiting on the loop then does nothing instead of
// touching a destroyed object.
void ScriptedStore::later(std::function<void()> task) {
    loop_.post([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

// The pointer refers into catalogue_, which is only filled by the constructor, so it stays valid
// as long as the store does. An unknown identifier gives null.
const StoreProduct* ScriptedStore::product(const std::string& identifier) const {
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                           [&](const StoreProduct& p) { return p.identifier == identifier; });
    return it == catalogue_.end() ? nullptr : &*it;
}

void ScriptedStore::failProductRequests(int count, StoreError error) {
    failingRequests_ = count;
    requestError_ = std::move(error);
}

// The result is worked out now and delivered later, so script changes made after the call do not
// affect it. After failProductRequests(2, ...) the next two requests carry the error and no
// products, and the third looks up the catalogue again. An empty identifier set succeeds with an
// empty response.
ProductsRequestId ScriptedStore::requestProducts(const std::set<std::string>& identifiers, ProductsHandler handler) {
    ProductsResult result;
    result.request = nextRequest_++;
    ++productRequests_;
    if (failingRequests_ > 0) {
        --failingRequests_;
        result.error = requestError_;
    } else {
        for (const std::string& id : identifiers) {
            if (const StoreProduct* p = product(id))
                result.response.products.push_back(*p);
            else
                result.response.invalidProductIdentifiers.push_back(id);
        }
    }
    later([handler = std::move(handler), result] {
        if (handler) handler(result);
    });
    return result.request;
}

bool ScriptedStore::isObserving(StoreObserver* observer) const {
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

// Null and repeated registrations are ignored, so an observer hears each update once. Observers
// are held as plain pointers and must be removed before they are destroyed. The waiting
// transactions are copied here, so the newcomer sees them as they stood when it registered.
void ScriptedStore::addObserver(StoreObserver* observer) {
    if (!observer || isObserving(observer)) return;
    observers_.push_back(observer);
    // A new observer hears of every transaction waiting to be finished when it came.
    if (queue_.empty()) return;
    later([this, observer, waiting = queue_] {
        if (isObserving(observer)) observer->paymentQueueUpdatedTransactions(waiting);
    });
}

void ScriptedStore::removeObserver(StoreObserver* observer) { std::erase(observers_, observer); }

void ScriptedStore::notify(std::vector<StoreTransaction> transactions) {
    if (transactions.empty()) return;
    // The transactions are carried by value and keep the state they had when notify() was called,
    // even if the queue moves on before delivery.
    later([this, transactions = std::move(transactions)] {
        // Iterating over a copy lets a callback add or remove observers without invalidating the
        // loop. The isObserving() check then skips an observer that an earlier callback has just
        // removed.
        for (StoreObserver* observer : std::vector<StoreObserver*>(observers_))
            if (isObserving(observer)) observer->paymentQueueUpdatedTransactions(transactions);
    });
}

// The pointer refers into the queue_ vector, so adding or erasing an entry can invalidate it. Code
// that waits for an answer keeps the identifier and looks the entry up again.
StoreTransaction* ScriptedStore::find(const std::string& transactionIdentifier) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const StoreTransaction& t) {
        return t.transactionIdentifier == transactionIdentifier;
    });
    return it == queue_.end() ? nullptr : &*it;
}

// Payments, restored transactions and recorded purchases all draw from this one counter: with the
// default start, a payment gets "1000000001" and whatever comes next "1000000002".
std::string ScriptedStore::newTransactionIdentifier() { return std::to_string(nextTransaction_++); }

// The update for the new entry is posted before decide() runs, because the scripted answer comes
// at once. An approved payment therefore produces two updates, first the transaction as queued,
// then the purchased one.
void ScriptedStore::addPayment(const Payment& payment) {
    payments_.push_back(payment);
    StoreTransaction t;
    t.transactionIdentifier = newTransactionIdentifier();
    t.payment = payment;
    t.transactionDate = now();
    queue_.push_back(t);
    changed();
    notify({t});
    decide(t.transactionIdentifier);
}

void ScriptedStore::decide(const std::string& transactionIdentifier) {
    StoreTransaction* t = find(transactionIdentifier);
    // A decision posted by restoreState() can run after the transaction has left the queue.
    if (!t) return;
    const StoreProduct* p = product(t->payment.productIdentifier);
    // Refusals made here never reach chooseOutcome(), so they use up no queued outcome. When
    // purchases are off, that error wins even if the product is unknown too.
    if (!canMakePayments_ || !p) {
        t->state = TransactionState::Failed;
        t->error = canMakePayments_
                       ? makeStoreError(StoreErrorCode::PaymentInvalid, "This product is not sold here")
                       : makeStoreError(StoreErrorCode::PaymentNotAllowed, "Purchases are turned off");
        changed();
        notify({*t});
        return;
    }
    // An override may answer long after this returns, so the callback holds the identifier rather
    // than the pointer and checks that the store still exists.
    auto answer = [this, alive = std::weak_ptr<int>(alive_), transactionIdentifier](PaymentOutcome outcome) {
        if (alive.lock()) complete(transactionIdentifier, outcome);
    };
    chooseOutcome(*p, answer);
}

// Queued outcomes are used up first, in order, then the default applies. With Cancel and Defer
// queued and Approve as default, the first payment is cancelled, the second deferred and the third
// approved.
void ScriptedStore::chooseOutcome(const StoreProduct&, std::function<void(PaymentOutcome)> answer) {
    PaymentOutcome outcome = defaultOutcome_;
    if (!outcomes_.empty()) {
        outcome = outcomes_.front();
        outcomes_.pop_front();
    }
    answer(outcome);
}

void ScriptedStore::complete(const std::string& transactionIdentifier, PaymentOutcome outcome) {
    StoreTransaction* t = find(transactionIdentifier);
    // Only a transaction still purchasing or deferred can change, so a late or second answer
    // cannot overturn one already settled.
    if (!t || (t->state != TransactionState::Purchasing && t->state != TransactionState::Deferred)) return;
    switch (outcome) {
    // Holding leaves the state as it is and tells nobody; resolve() can end the transaction later.
    case PaymentOutcome::Hold:
        return;
    case PaymentOutcome::Defer:
        t->state = TransactionState::Deferred;
        break;
    case PaymentOutcome::Decline:
        t->state = TransactionState::Failed;
        t->error = makeStoreError(StoreErrorCode::Unknown, "The payment was declined");
        break;
    case PaymentOutcome::Cancel:
        t->state = TransactionState::Failed;
        t->error = makeStoreError(StoreErrorCode::PaymentCancelled, "The player cancelled the payment");
        break;
    case PaymentOutcome::Approve: {
        t->state = TransactionState::Purchased;
        t->transactionDate = now();
        const StoreProduct* p = product(t->payment.productIdentifier);
        // Consumables stay out of owned_, so a restore does not bring them back.
        if (p && !p->consumable) {
            auto owned = std::find_if(owned_.begin(), owned_.end(), [&](const StoreTransaction& o) {
                return o.payment.productIdentifier == p->identifier;
            });
            // Buying something owned already gives it again under the first purchase.
            if (owned != owned_.end())
                t->originalTransaction = std::make_shared<StoreTransaction>(*owned);
            else
                owned_.push_back(*t);
        }
        break;
    }
    }
    // Copied before changed(), a virtual hook, so the update does not depend on the queue entry
    // from here on.
    StoreTransaction update = *t;
    changed();
    notify({update});
}

bool ScriptedStore::resolve(const std::string& transactionIdentifier, PaymentOutcome outcome) {
    StoreTransaction* t = find(transactionIdentifier);
    if (!t || (t->state != TransactionState::Purchasing && t->state != TransactionState::Deferred)) return false;
    complete(transactionIdentifier, outcome);
    return true;
}

bool ScriptedStore::finishTransaction(const std::string& transactionIdentifier) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const StoreTransaction& t) {
        return t.transactionIdentifier == transactionIdentifier;
    });
    if (it == queue_.end()) return false;
    // Only purchasing entries are refused; a deferred one can be finished, after which resolve()
    // returns false for it. The copy in owned_ is separate, so finishing a purchase does not stop
    // it from being restored.
    if (it->state == TransactionState::Purchasing) {
        QM_LOG_WARN("store: transaction %s is still purchasing and cannot be finished", transactionIdentifier.c_str());
        return false;
    }
    queue_.erase(it);
    ++finished_;
    changed();
    return true;
}

void ScriptedStore::restoreCompletedTransactions() {
    // The error stays set once scripted, so later restores fail as well and leave the queue alone.
    if (restoreError_) {
        later([this, error = *restoreError_] {
            for (StoreObserver* observer : std::vector<StoreObserver*>(observers_))
                if (isObserving(observer)) observer->paymentQueueRestoreCompletedTransactionsFailedWithError(error);
        });
        return;
    }
    std::vector<StoreTransaction> restored;
    // Each owned purchase gets a new identifier and links to its original. The entries join the
    // queue and have to be finished like bought ones.
    for (const StoreTransaction& original : owned_) {
        StoreTransaction t;
        t.transactionIdentifier = newTransactionIdentifier();
        t.state = TransactionState::Restored;
        t.payment = original.payment;
        t.transactionDate = now();
        t.originalTransaction = std::make_shared<StoreTransaction>(original);
        queue_.push_back(t);
        restored.push_back(std::move(t));
    }
    if (!restored.empty()) changed();
    notify(std::move(restored));
    // Posted after the update, and sent even when nothing is owned, in which case notify() posts
    // nothing.
    later([this] {
        for (StoreObserver* observer : std::vector<StoreObserver*>(observers_))
            if (isObserving(observer)) observer->paymentQueueRestoreCompletedTransactionsFinished();
    });
}

void ScriptedStore::redeliverUnfinished() { notify(queue_); }

// Only the owned list grows: no observer is told, and the product reaches the queue with the next
// successful restore.
void ScriptedStore::addOwnedProduct(const std::string& productIdentifier) {
    StoreTransaction t;
    t.transactionIdentifier = newTransactionIdentifier();
    t.state = TransactionState::Purchased;
    t.payment.productIdentifier = productIdentifier;
    t.transactionDate = now();
    owned_.push_back(std::move(t));
    changed();
}

// This replaces both lists without calling changed(). The identifier counter is not moved, so it
// has to be set past the kept identifiers, since find() returns the first match.
void ScriptedStore::restoreState(std::vector<StoreTransaction> unfinished, std::vector<StoreTransaction> owned) {
    queue_ = std::move(unfinished);
    owned_ = std::move(owned);
    // Decided on the loop, once whoever made the store has set it up (its dialog).
    for (const StoreTransaction& t : queue_)
        if (t.state == TransactionState::Purchasing) later([this, id = t.transactionIdentifier] { decide(id); });
}

}  // namespace qm
