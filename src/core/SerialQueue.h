#pragma once
#include <functional>
#include <memory>
#include <string>

namespace qm {

// One worker thread running tasks in order. Results go back to the main
// thread with RunLoop::main().post(...) or through asyncThen.
class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue();  // finishes queued tasks, then joins; a suspended queue drops its tasks
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    // Runs work on the worker, then completion on the main run loop.
    template <class T>
    void asyncThen(std::function<T()> work, std::function<void(T)> completion);
    void sync(std::function<void()> task);  // blocks until the task ran

    // Queued tasks wait while the queue is suspended. Suspensions count: each
    // suspend() needs its resume(); a resume() without one is refused and logged.
    void suspend();
    void resume();
    bool isSuspended() const;
    bool isIdle() const;  // no task queued or running
    const std::string& name() const { return name_; }

private:
    struct Impl;
    std::string name_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm

#include "core/RunLoop.h"

template <class T>
void qm::SerialQueue::asyncThen(std::function<T()> work, std::function<void(T)> completion) {
    async([work = std::move(work), completion = std::move(completion)]() mutable {
        auto result = std::make_shared<T>(work());
        RunLoop::main().post([completion = std::move(completion), result]() mutable { completion(std::move(*result)); });
    });
}
