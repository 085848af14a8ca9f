#include "support/LogCapture.h"

namespace qm::test {

LogCapture::LogCapture(LogLevel minimum) {
    Log::resetSummaries();  // what earlier tests logged does not shorten this one's lines
    sink_ = Log::addSink([this, minimum](LogLevel level, const std::string& line) {
        if (int(level) >= int(minimum)) lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::removeSink(sink_); }

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace qm::test
