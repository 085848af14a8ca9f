/*
 * Wraps a serial queue and marks its thread while an operation runs. current() reads that mark to
 * build a Caller, and Caller::run uses it later to send a completion back, or posts to the main
 * run loop when there was no mark.
 */
#include "libs/social/BRMOperationQueue.h"

#include "core/RunLoop.h"
#include "core/SerialQueue.h"

namespace qm {

struct BRMOperationQueue::Impl : std::enable_shared_from_this<Impl> {
    explicit Impl(std::string name) : queue(std::move(name)) {}
    void add(std::function<void()> operation);
    SerialQueue queue;
};

namespace {
// Held as void because Impl is private to the class and cannot be named here.
thread_local std::weak_ptr<void> tRunningOwner;
}  // namespace

void BRMOperationQueue::Impl::add(std::function<void()> operation) {
    // Weak, so a waiting operation does not keep Impl alive and end up destroying the queue on its
    // own thread.
    std::weak_ptr<Impl> self = weak_from_this();
    queue.async([self, operation = std::move(operation)] {
        tRunningOwner = self;
        operation();
        tRunningOwner.reset();
    });
}

BRMOperationQueue::BRMOperationQueue(std::string name) : impl_(std::make_shared<Impl>(std::move(name))) {}

BRMOperationQueue::~BRMOperationQueue() {
    // The worker finishes what it holds before the queue goes; operations it adds
    // to itself meanwhile still run.
    std::shared_ptr<Impl> impl = std::move(impl_);
    while (!impl->queue.isIdle()) impl->queue.sync([] {});
}

void BRMOperationQueue::addOperation(std::function<void()> operation) { impl_->add(std::move(operation)); }

bool BRMOperationQueue::isIdle() const { return impl_->queue.isIdle(); }

BRMOperationQueue::Caller BRMOperationQueue::current() {
    Caller caller;
    if (std::shared_ptr<void> running = tRunningOwner.lock()) {
        caller.queue_ = std::static_pointer_cast<Impl>(running);
        caller.main_ = false;
    }
    return caller;
}

void BRMOperationQueue::Caller::run(std::function<void()> task) const {
    if (main_) {
        RunLoop::main().post(std::move(task));
        return;
    }
    // Locking fails once Impl has gone; while the destructor drains the queue it still succeeds.
    if (std::shared_ptr<Impl> queue = queue_.lock()) queue->add(std::move(task));
}

}  // namespace qm
