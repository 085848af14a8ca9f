#pragma once
#include <string>

namespace qm {

// The crash-reporting service: started once, first thing at launch, with its key.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void start(const std::string& apiKey) = 0;
};

}  // namespace qm
