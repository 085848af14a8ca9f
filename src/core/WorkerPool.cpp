/*
 * Runs posted tasks on threads that post starts as work arrives, up to a fixed size. One mutex
 * guards both queues, the thread list and the stopping flag, and tasks run outside it so they may
 * post more. Once the destructor sets stopping, queued tasks are dropped and each thread leaves
 * its loop after the task in hand.
 */
#include "core/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

struct WorkerPool::Impl {
    unsigned size;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> urgent, tasks;
    std::vector<std::thread> threads;
    bool stopping = false;

    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                // The predicate covers work queued before this thread began to wait, so an earlier
                // notify is not lost.
                wake.wait(lock, [this] { return stopping || !urgent.empty() || !tasks.empty(); });
                if (stopping) return;
                auto& from = urgent.empty() ? tasks : urgent;
                task = std::move(from.front());
                from.pop_front();
            }
            task();
        }
    }
};

WorkerPool::WorkerPool(unsigned threads) : impl_(std::make_unique<Impl>()) { impl_->size = std::max(1u, threads); }

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> dropped, droppedUrgent;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        dropped.swap(impl_->tasks);
        droppedUrgent.swap(impl_->urgent);
    }
    impl_->wake.notify_all();
    // Destroyed before the join, outside the lock: their futures hear of it at once,
    // and a running task that waits for one of them can end.
    dropped.clear();
    droppedUrgent.clear();
    for (auto& t : impl_->threads) t.join();
}

unsigned WorkerPool::size() const { return impl_->size; }

WorkerPool& WorkerPool::shared() {
    // hardware_concurrency may return 0, which the inner max raises to 2.
    static WorkerPool pool(std::min(8u, std::max(2u, std::thread::hardware_concurrency())));
    return pool;
}

void WorkerPool::post(std::function<void()> task, Urgency urgency) {
    std::vector<std::function<void()>> one;
    one.push_back(std::move(task));
    post(std::move(one), urgency);
}

void WorkerPool::post(std::vector<std::function<void()>> tasks, Urgency urgency) {
    if (tasks.empty()) return;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return;
        auto& queue = urgency == Urgency::Now ? impl_->urgent : impl_->tasks;
        for (auto& task : tasks) queue.push_back(std::move(task));
        // One more thread per task up to the cap, idle ones not counted: size 4, one thread and
        // two tasks give 3. Moving the tasks out left the vector's length unchanged.
        const size_t wanted = std::min<size_t>(impl_->size, impl_->threads.size() + tasks.size());
        while (impl_->threads.size() < wanted) impl_->threads.emplace_back([this] { impl_->work(); });
    }
    if (tasks.size() == 1)
        impl_->wake.notify_one();
    else
        impl_->wake.notify_all();
}

}  // namespace qm
