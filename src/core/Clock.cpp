/*
 * Keeps one replaceable clock for the whole process behind a mutex, and reads real time from the
 * system and steady clocks.
 */
#include "core/Clock.h"

#include <chrono>
#include <mutex>

namespace qm {
namespace {

std::mutex clockMutex;
std::shared_ptr<Clock>& sharedSlot() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double RealClock::monotonic() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Clock& Clock::shared() { return *sharedPtr(); }

// The pointer is copied under the lock, so a caller who keeps it still has a live clock after
// setShared has swapped the slot.
std::shared_ptr<Clock> Clock::sharedPtr() {
    std::lock_guard lock(clockMutex);
    return sharedSlot();
}

void Clock::setShared(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex);
    sharedSlot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

}  // namespace qm
