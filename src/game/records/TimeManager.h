#pragma once
#include <atomic>
#include <memory>

namespace qm {

// A small stopwatch over the device clock (seconds since 2001, no network-time
// correction). Nothing in the game uses it at present.
class TimeManager {
public:
    static TimeManager& sharedTimeManager();
    static void removeTimeManager();
    static void resetTimeManager();

    void start();
    // Elapsed time since start; replaces the previous value rather than adding to it.
    void stop();
    void updateCurTime();
    double curTime() const { return curTime_.load(); }
    void setCurTime(double t) { curTime_.store(t); }

private:
    std::atomic<double> curTime_{0};
    double startTime_ = -1.0;
    double elapsedTimeSinceStart_ = 0;
};

}  // namespace qm
