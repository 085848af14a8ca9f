#pragma once

namespace qm {

// The purchase module's switchable log. Its lines are kept out of every output
// whatever the switch says, so nothing about a purchase ever reaches a log file.
class BRMStoreKitLogger {
public:
    static void turnLoggingOn();
    static void turnLoggingOff();
    static bool isLoggingEnabled();
    // Source file, function, line, then the line's own text and values.
    static void logInfo(const char* file, const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
};

}  // namespace qm

#define BRM_STORE_KIT_LOG(...) ::qm::BRMStoreKitLogger::logInfo(__FILE__, __func__, __LINE__, __VA_ARGS__)
