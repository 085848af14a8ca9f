#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace qm {

class Clock;
class VirtualClock;

using TimerId = uint64_t;

// The main thread's loop: posted tasks, delayed calls and repeating timers.
// The app drains it every frame; tests drive it with advance() on a virtual clock.
class RunLoop {
public:
    explicit RunLoop(std::shared_ptr<Clock> clock);
    ~RunLoop();

    static RunLoop& main();
    // Replaces the main loop (tests): a fresh loop on the given clock (nullptr: the shared clock).
    static void resetMain(std::shared_ptr<Clock> clock = nullptr);

    void post(std::function<void()> task);  // any thread
    TimerId after(double seconds, std::function<void()> task);
    TimerId every(double interval, std::function<void()> task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // Runs every posted task and every timer due by the clock's monotonic time.
    void runPending();
    // Virtual clock only: moves the clock forward, firing timers at their due times in order.
    void advance(double seconds);
    // Whether a pass would run something now: a posted task, or a timer due by the clock's time.
    bool hasWorkDue() const;
    // Runs until predicate holds or the real-time timeout passes (tests that wait on worker threads).
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds = 5.0);

    Clock& clock() const;
    bool isMainThread() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
