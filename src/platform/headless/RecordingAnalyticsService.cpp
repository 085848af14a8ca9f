/*
 * Turns the analytics calls into Call entries that all pass through record(), where the mutex
 * guards the append; the readers take the same mutex.
 */
#include "platform/headless/RecordingAnalyticsService.h"

namespace qm {

void RecordingAnalyticsService::startSession(const std::string& apiKey) {
    record({Call::StartSession, apiKey, Value()});
}

void RecordingAnalyticsService::logEvent(const std::string& name) { record({Call::Event, name, Value()}); }

void RecordingAnalyticsService::logEventWithParameters(const std::string& name, const Value& parameters) {
    record({Call::EventWithParameters, name, parameters});
}

// Returns a copy, because a reference would be read after the lock is released.
std::vector<RecordingAnalyticsService::Call> RecordingAnalyticsService::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingAnalyticsService::eventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    // Session starts are skipped: their text is the API key, not an event name.
    for (const Call& call : calls_)
        if (call.kind != Call::StartSession) names.push_back(call.text);
    return names;
}

void RecordingAnalyticsService::record(Call call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

}  // namespace qm
