/*
 * Times a span on the device clock: start() stores the present moment, which stop() and
 * updateCurTime() subtract from their own readings, so start() has to come first.
 */
#include "game/records/TimeManager.h"

#include "core/Clock.h"
#include "core/SharedInstance.h"

namespace qm {
namespace {

double deviceNow() { return Clock::shared().sinceReferenceDate(); }

}  // namespace

TimeManager& TimeManager::sharedTimeManager() {
    return SharedInstance<TimeManager>::get([] { return std::make_unique<TimeManager>(); });
}

void TimeManager::removeTimeManager() { SharedInstance<TimeManager>::reset(); }

// Builds the replacement at once instead of leaving that to the next access.
void TimeManager::resetTimeManager() {
    removeTimeManager();
    sharedTimeManager();
}

void TimeManager::start() { startTime_ = deviceNow(); }

void TimeManager::stop() { elapsedTimeSinceStart_ = deviceNow() - startTime_; }

void TimeManager::updateCurTime() { setCurTime(deviceNow() + elapsedTimeSinceStart_ - startTime_); }

}  // namespace qm
