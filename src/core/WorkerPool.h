#pragma once
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <vector>

namespace qm {

// A few worker threads for independent pieces of work that the main thread
// would otherwise do one after another (decoding pictures, parsing files). The
// threads start with the first task. Work still queued when the pool goes is
// dropped (its future reports a broken promise); the tasks already running are
// finished and joined, so nothing runs past the pool.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: as many threads as cores, at most eight.
    static WorkerPool& shared();
    unsigned size() const;  // the threads it runs at most

    // Soon: after what is queued. Now: what a caller is waiting for, ahead of
    // every Soon task still queued (in the order given).
    enum class Urgency { Soon, Now };

    void post(std::function<void()> task, Urgency urgency = Urgency::Soon);
    // Every task queued at once, in order: the caller wakes the threads once for
    // the lot instead of once a task (a wake-up costs the poster some microseconds).
    void post(std::vector<std::function<void()>> tasks, Urgency urgency = Urgency::Soon);

    template <class F>
    auto run(F work, Urgency urgency = Urgency::Soon) -> std::future<std::invoke_result_t<F&>> {
        using T = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        post([task] { (*task)(); }, urgency);
        return result;
    }

    // One result for each piece of work, queued at once.
    template <class F>
    auto runEach(std::vector<F> works, Urgency urgency = Urgency::Soon)
        -> std::vector<std::future<std::invoke_result_t<F&>>> {
        using T = std::invoke_result_t<F&>;
        std::vector<std::future<T>> results;
        std::vector<std::function<void()>> tasks;
        results.reserve(works.size());
        tasks.reserve(works.size());
        for (F& work : works) {
            auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
            results.push_back(task->get_future());
            tasks.push_back([task] { (*task)(); });
        }
        post(std::move(tasks), urgency);
        return results;
    }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
