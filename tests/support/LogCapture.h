#pragma once
#include <string>
#include <vector>

#include "core/Log.h"

namespace qm::test {

// Keeps the log lines of one level and above while it lives.
class LogCapture {
public:
    explicit LogCapture(LogLevel minimum = LogLevel::Error);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& text) const;

private:
    std::vector<std::string> lines_;
    int sink_;
};

}  // namespace qm::test
