#include "game/records/TimeManager.h"

#include "core/Clock.h"

namespace qm {
namespace {

std::unique_ptr<TimeManager> instance;

double deviceNow() { return Clock::shared().sinceReferenceDate(); }

}  // namespace

TimeManager& TimeManager::sharedTimeManager() {
    if (!instance) instance = std::make_unique<TimeManager>();
    return *instance;
}

void TimeManager::removeTimeManager() { instance.reset(); }

void TimeManager::resetTimeManager() {
    removeTimeManager();
    sharedTimeManager();
}

void TimeManager::start() { startTime_ = deviceNow(); }

void TimeManager::stop() { elapsedTimeSinceStart_ = deviceNow() - startTime_; }

void TimeManager::updateCurTime() { setCurTime(deviceNow() + elapsedTimeSinceStart_ - startTime_); }

}  // namespace qm
