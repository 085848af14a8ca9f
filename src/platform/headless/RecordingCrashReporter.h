#pragma once
#include <string>
#include <vector>

#include "platform/CrashReporter.h"

namespace qm {

// No crash reporting headless: the keys it was started with are kept for tests.
class RecordingCrashReporter : public CrashReporter {
public:
    void start(const std::string& apiKey) override { started_.push_back(apiKey); }
    const std::vector<std::string>& started() const { return started_; }

private:
    std::vector<std::string> started_;
};

}  // namespace qm
