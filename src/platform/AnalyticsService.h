#pragma once
#include <string>

#include "core/Value.h"

namespace qm {

// The outside analytics service the game reports to besides its own (a vendor
// client on the phone): a session started with the service's application key,
// then events by name, with or without parameters. Nothing is read back.
// Called from the main thread and from the analytics queues.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void startSession(const std::string& apiKey) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEventWithParameters(const std::string& name, const Value& parameters) = 0;
};

}  // namespace qm
