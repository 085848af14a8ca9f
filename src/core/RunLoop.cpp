#include "core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <unordered_map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/SharedInstance.h"

namespace qm {
namespace {

// The shortest repeat interval; a zero interval would spin the virtual clock forever.
constexpr double kMinimumInterval = 0.0001;
// Turns in a row at one virtual instant before advance() gives up on a runaway chain.
constexpr int kMaxTurnsPerInstant = 100000;

}  // namespace

struct RunLoop::Impl {
    struct Timer {
        double due = 0;
        uint64_t seq = 0;
        double interval = 0;  // 0: fires once
        std::shared_ptr<std::function<void()>> task;
    };
    // Timers ordered by due time, then by the order they were scheduled in.
    using Key = std::tuple<double, uint64_t, TimerId>;

    std::shared_ptr<Clock> clock;
    std::thread::id mainThread;

    mutable std::mutex mutex;
    std::condition_variable posted;  // signalled on post(), for runUntil
    std::vector<std::function<void()>> tasks;
    std::unordered_map<TimerId, Timer> timers;
    std::set<Key> queue;
    uint64_t nextSeq = 0;
    TimerId nextId = 1;

    TimerId schedule(double delay, double interval, std::function<void()> task) {
        double due = clock->monotonic() + std::max(0.0, delay);
        std::lock_guard lock(mutex);
        TimerId id = nextId++;
        uint64_t seq = nextSeq++;
        timers[id] = Timer{due, seq, interval, std::make_shared<std::function<void()>>(std::move(task))};
        queue.emplace(due, seq, id);
        return id;
    }

    // One pass of the loop at the clock's current time: the tasks posted so far, then
    // the timers due by now that existed when the pass began. Work created during the
    // pass waits for the next one, so a task that schedules itself cannot spin here.
    void turn() {
        std::vector<std::function<void()>> batch;
        uint64_t seqLimit;
        {
            std::lock_guard lock(mutex);
            batch.swap(tasks);
            seqLimit = nextSeq;
        }
        for (auto& task : batch) task();

        double now = clock->monotonic();
        for (;;) {
            std::shared_ptr<std::function<void()>> task;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) break;
                auto [due, seq, id] = *queue.begin();
                if (due > now || seq >= seqLimit) break;
                queue.erase(queue.begin());
                Timer& timer = timers.at(id);
                task = timer.task;
                if (timer.interval > 0) {
                    // Missed repeats are skipped, not fired in a burst.
                    double periods = std::floor((now - due) / timer.interval) + 1;
                    timer.due = due + periods * timer.interval;
                    timer.seq = nextSeq++;
                    queue.emplace(timer.due, timer.seq, id);
                } else {
                    timers.erase(id);
                }
            }
            (*task)();
        }
    }

    bool hasPostedTasks() const {
        std::lock_guard lock(mutex);
        return !tasks.empty();
    }

    // Due time of the earliest timer, if any.
    bool nextDue(double* due) const {
        std::lock_guard lock(mutex);
        if (queue.empty()) return false;
        *due = std::get<0>(*queue.begin());
        return true;
    }

    void clear() {
        std::vector<std::function<void()>> oldTasks;
        std::unordered_map<TimerId, Timer> oldTimers;
        {
            std::lock_guard lock(mutex);
            oldTasks.swap(tasks);
            oldTimers.swap(timers);
            queue.clear();
        }
        // Captured objects are released here, outside the lock.
    }
};

RunLoop::RunLoop(std::shared_ptr<Clock> clock) : impl_(std::make_unique<Impl>()) {
    impl_->clock = clock ? std::move(clock) : Clock::sharedPtr();
    impl_->mainThread = std::this_thread::get_id();
}

// Work still pending is released while the loop is whole: what it captured may reach the loop
// as it goes (a match cancelling its service timer), and finds it empty, not half destroyed.
RunLoop::~RunLoop() { impl_->clear(); }

// Kept past the end of the process: a worker thread left to finish on its own (an HTTP
// transfer or a time query the exit did not wait for) may still post its outcome while the
// statics are destroyed, and must find a whole loop, which simply never runs it.
RunLoop& RunLoop::main() {
    return SharedInstance<RunLoop, true>::get([] { return std::make_unique<RunLoop>(Clock::sharedPtr()); });
}

void RunLoop::resetMain(std::shared_ptr<Clock> clock) {
    // The main loop object stays where it is, so a worker still holding it never
    // sees freed memory; only its clock, thread and pending work are replaced.
    RunLoop& loop = main();
    loop.impl_->clear();
    std::lock_guard lock(loop.impl_->mutex);
    loop.impl_->clock = clock ? std::move(clock) : Clock::sharedPtr();
    loop.impl_->mainThread = std::this_thread::get_id();
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->tasks.push_back(std::move(task));
    }
    impl_->posted.notify_all();
}

TimerId RunLoop::after(double seconds, std::function<void()> task) {
    return impl_->schedule(seconds, 0, std::move(task));
}

TimerId RunLoop::every(double interval, std::function<void()> task) {
    interval = std::max(interval, kMinimumInterval);
    return impl_->schedule(interval, interval, std::move(task));
}

void RunLoop::cancel(TimerId id) {
    std::shared_ptr<std::function<void()>> released;
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return;
    impl_->queue.erase({it->second.due, it->second.seq, id});
    released = std::move(it->second.task);
    impl_->timers.erase(it);
}

bool RunLoop::isScheduled(TimerId id) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->timers.count(id) > 0;
}

void RunLoop::runPending() { impl_->turn(); }

void RunLoop::advance(double seconds) {
    auto* virtualClock = dynamic_cast<VirtualClock*>(impl_->clock.get());
    if (!virtualClock) {
        QM_LOG_ERROR("RunLoop::advance needs a virtual clock; running what is due instead");
        runPending();
        return;
    }
    double target = virtualClock->monotonic() + std::max(0.0, seconds);
    int turnsHere = 0;
    for (;;) {
        impl_->turn();
        double now = virtualClock->monotonic();
        double due;
        bool timerInWindow = impl_->nextDue(&due) && due <= target;
        if (timerInWindow && due > now) {
            virtualClock->advance(due - now);
            turnsHere = 0;
            continue;
        }
        if (!timerInWindow && !impl_->hasPostedTasks()) break;
        // More work at this same instant (a task posted or an immediate timer made by the last pass).
        if (++turnsHere >= kMaxTurnsPerInstant) {
            QM_LOG_ERROR("RunLoop::advance: tasks keep scheduling themselves at %.3f s; moving on", now);
            break;
        }
    }
    double now = virtualClock->monotonic();
    if (target > now) {
        virtualClock->advance(target - now);
        impl_->turn();
    }
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    using namespace std::chrono;
    auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        runPending();
        if (predicate()) return true;
        if (steady_clock::now() >= deadline) return false;
        // Wake as soon as a worker posts; the short cap covers predicates that watch other state.
        std::unique_lock lock(impl_->mutex);
        impl_->posted.wait_until(lock, std::min(deadline, steady_clock::now() + milliseconds(5)),
                                 [this] { return !impl_->tasks.empty(); });
    }
}

bool RunLoop::hasWorkDue() const {
    double due = 0;
    return impl_->hasPostedTasks() || (impl_->nextDue(&due) && due <= impl_->clock->monotonic());
}

Clock& RunLoop::clock() const { return *impl_->clock; }

bool RunLoop::isMainThread() const { return std::this_thread::get_id() == impl_->mainThread; }

}  // namespace qm
