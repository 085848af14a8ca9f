#pragma once
#include <filesystem>
#include <string>

#include "platform/CrashReporter.h"

namespace qm {

// Crash reports on the desktop: on a fatal signal (segmentation fault, bus error,
// abort, illegal instruction, arithmetic fault) the game writes "crash.log" in the
// data folder (the signal, the game's version and a backtrace), then dies of the
// signal as it would have. The next start logs the report it finds and keeps it as
// "crash-last.log". Other signals are left alone, and in builds under
// AddressSanitizer no handler is installed (the sanitizer reports crashes itself).
class SignalCrashReporter : public CrashReporter {
public:
    static constexpr const char* kCrashFile = "crash.log";
    static constexpr const char* kSeenFile = "crash-last.log";

    // The data folder by default (Paths' application support folder, read at start).
    explicit SignalCrashReporter(std::string version, std::filesystem::path dataFolder = {});
    void start(const std::string& apiKey) override;
    // Whether start installs the handlers in this build.
    static bool handlesSignals();

private:
    std::filesystem::path folder_;
    std::string version_;
};

}  // namespace qm
