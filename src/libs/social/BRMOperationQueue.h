#pragma once
#include <functional>
#include <memory>
#include <string>

namespace qm {

// A queue that runs the social module's operations one at a time on its own
// thread, and knows while it runs one, so that a completion can go back to the
// queue its caller was on.
class BRMOperationQueue {
    struct Impl;

public:
    explicit BRMOperationQueue(std::string name);
    ~BRMOperationQueue();  // finishes what was added, then joins
    BRMOperationQueue(const BRMOperationQueue&) = delete;
    BRMOperationQueue& operator=(const BRMOperationQueue&) = delete;

    void addOperation(std::function<void()> operation);
    bool isIdle() const;

    // Where a caller runs: one of these queues, else the main run loop.
    class Caller {
    public:
        // Runs the task there: on the main run loop in a later turn, or on the
        // queue (dropped when the queue has gone).
        void run(std::function<void()> task) const;
        bool isMain() const { return main_; }

    private:
        friend class BRMOperationQueue;
        std::weak_ptr<Impl> queue_;
        bool main_ = true;
    };
    // The queue running the calling code.
    static Caller current();

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace qm
