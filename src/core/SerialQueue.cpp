/*
 * Runs tasks one at a time on a worker thread that sleeps on a condition variable until there is
 * work it may take. Callers and worker share the task list, the suspension count and two flags
 * under one mutex, which is released while a task runs. Destruction sets the stop flag, wakes the
 * worker and joins it.
 */
#include "core/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "core/Log.h"

namespace qm {

struct SerialQueue::Impl {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    bool running = false;
    int suspensions = 0;
    std::thread worker;

    void run() {
        for (;;) {
            // Declared inside the loop so that the task and what it captured are destroyed before
            // the next pass clears running.
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                running = false;
                wake.wait(lock, [this] { return stopping || (!tasks.empty() && suspensions == 0); });
                if (tasks.empty() || suspensions > 0) return;  // stopping and drained (or held back)
                task = std::move(tasks.front());
                tasks.pop_front();
                // Set under the same lock as the pop, so isIdle() cannot miss a task between the
                // two.
                running = true;
            }
            task();
        }
    }
};

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)), impl_(std::make_unique<Impl>()) {
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
    // Thread names show in debuggers and top; the kernel keeps 15 characters.
    pthread_setname_np(impl_->worker.native_handle(), name_.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        // With the list emptied the worker leaves without running these; they are destroyed after
        // the join, outside the lock.
        if (impl_->suspensions > 0) dropped.swap(impl_->tasks);
    }
    impl_->wake.notify_one();
    impl_->worker.join();
}

void SerialQueue::suspend() {
    std::lock_guard lock(impl_->mutex);
    ++impl_->suspensions;
}

void SerialQueue::resume() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->suspensions == 0) {
            QM_LOG_ERROR("SerialQueue %s: resumed without being suspended", name_.c_str());
            return;
        }
        // After two suspensions the first resume leaves 1, and the woken worker goes back to
        // waiting.
        --impl_->suspensions;
    }
    impl_->wake.notify_one();
}

bool SerialQueue::isSuspended() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->suspensions > 0;
}

bool SerialQueue::isIdle() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->tasks.empty() && !impl_->running;
}

void SerialQueue::async(std::function<void()> task) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->tasks.push_back(std::move(task));
    }
    impl_->wake.notify_one();
}

void SerialQueue::sync(std::function<void()> task) {
    // Called from a task of this queue: waiting for ourselves would never end.
    if (std::this_thread::get_id() == impl_->worker.get_id()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    async([&] {
        task();
        // The signal is given with doneMutex held, so sync() cannot return and destroy doneSignal
        // in the middle of it.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

}  // namespace qm
