#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"

namespace qm {

// The analytics service for tests: keeps every call in order.
class RecordingAnalyticsService : public AnalyticsService {
public:
    struct Call {
        enum Kind { StartSession, Event, EventWithParameters } kind;
        std::string text;  // the key of a session start, else the event name
        Value parameters;  // null for the calls without
    };

    void startSession(const std::string& apiKey) override;
    void logEvent(const std::string& name) override;
    void logEventWithParameters(const std::string& name, const Value& parameters) override;

    std::vector<Call> calls() const;
    std::vector<std::string> eventNames() const;

private:
    void record(Call call);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

}  // namespace qm
