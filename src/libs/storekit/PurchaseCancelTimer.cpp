/*
 * Arms timers on the main run loop and holds their ids until they fire or are cancelled; one that
 * fires passes the product id of each queued transaction to the handler.
 */
#include "libs/storekit/PurchaseCancelTimer.h"

#include <exception>

#include "core/Log.h"
#include "platform/Platform.h"
#include "platform/Store.h"

namespace qm {

PurchaseCancelTimer::PurchaseCancelTimer(FailureHandler onTimeout) : onTimeout_(std::move(onTimeout)) {}

PurchaseCancelTimer::~PurchaseCancelTimer() { cancelAll(); }

void PurchaseCancelTimer::schedule(double seconds) {
    // The id exists only once after() has returned, yet the callback needs it to remove itself, so
    // both share this holder.
    auto id = std::make_shared<TimerId>(0);
    *id = RunLoop::main().after(seconds, [this, alive = std::weak_ptr<int>(alive_), id] {
        // When the owner is gone the weak pointer no longer locks, and no member may be touched.
        if (!alive.lock()) return;
        // Removed before the handler runs, so pendingCount() no longer counts this timer there.
        std::erase(pending_, *id);
        reportPendingTransactions();
    });
    pending_.push_back(*id);
}

void PurchaseCancelTimer::cancelAll() {
    for (TimerId id : pending_) RunLoop::main().cancel(id);
    pending_.clear();
}

size_t PurchaseCancelTimer::pendingCount() const { return pending_.size(); }

void PurchaseCancelTimer::reportPendingTransactions() {
    const auto& store = Platform::shared().store;
    if (!store || !onTimeout_) return;
    for (const StoreTransaction& t : store->transactions()) {
        try {
            onTimeout_(t.payment.productIdentifier);
        } catch (const std::exception& e) {
            QM_LOG_ERROR("Finish transaction error: %s", e.what());
        } catch (...) {
            QM_LOG_ERROR("Finish transaction error: unknown failure");
        }
    }
}

}  // namespace qm
