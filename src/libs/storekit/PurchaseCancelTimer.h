#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RunLoop.h"

namespace qm {

// The shop's guard against a store that never answers: armed when a purchase
// starts, it reports, 120 s later, every transaction still in the payment queue
// as failed to the screen that waits (the queue itself is left alone). Several
// may be pending after several starts; the next outcome of any purchase cancels
// them all. Runs on the main run loop.
class PurchaseCancelTimer {
public:
    static constexpr double kCancelDelaySeconds = 120.0;
    using FailureHandler = std::function<void(const std::string& productId)>;

    explicit PurchaseCancelTimer(FailureHandler onTimeout);
    ~PurchaseCancelTimer();
    PurchaseCancelTimer(const PurchaseCancelTimer&) = delete;
    PurchaseCancelTimer& operator=(const PurchaseCancelTimer&) = delete;

    void schedule(double seconds = kCancelDelaySeconds);
    void cancelAll();
    size_t pendingCount() const;

    // What a timeout does: the handler hears of each transaction still in the
    // platform store's queue, oldest first. A handler that throws is logged and the
    // walk goes on.
    void reportPendingTransactions();

private:
    FailureHandler onTimeout_;
    std::vector<TimerId> pending_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qm
