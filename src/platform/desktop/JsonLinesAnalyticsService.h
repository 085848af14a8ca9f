#pragma once
#include <filesystem>
#include <mutex>

#include "platform/AnalyticsService.h"

namespace qm {

// The analytics service's stand-in on the desktop: every call is appended as one
// JSON line to a file in the data folder (by default
// <application support>/analytics-service.jsonl), so a run can be read afterwards.
// The service key itself is not written.
class JsonLinesAnalyticsService : public AnalyticsService {
public:
    JsonLinesAnalyticsService();  // the default file
    explicit JsonLinesAnalyticsService(std::filesystem::path file);

    void startSession(const std::string& apiKey) override;
    void logEvent(const std::string& name) override;
    void logEventWithParameters(const std::string& name, const Value& parameters) override;

    const std::filesystem::path& file() const { return file_; }
    static std::filesystem::path defaultFile();

private:
    void append(Value line);

    std::filesystem::path file_;
    std::mutex mutex_;
    bool failureLogged_ = false;
};

}  // namespace qm
