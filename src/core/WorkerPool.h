#pragma once
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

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

    // Soon: after what is queued. Now: what a caller is waiting for, ahead of
    // every Soon task still queued (in the order given).
    enum class Urgency { Soon, Now };

    void post(std::function<void()> task, Urgency urgency = Urgency::Soon);

    template <class F>
    auto run(F work, Urgency urgency = Urgency::Soon) -> std::future<std::invoke_result_t<F&>> {
        using T = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        post([task] { (*task)(); }, urgency);
        return result;
    }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
