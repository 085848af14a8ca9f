/*
 * Keeps an atomic on/off switch that threads can flip and read without a lock, while the log call
 * itself discards its arguments.
 */
#include "libs/storekit/BRMStoreKitLogger.h"

#include <atomic>

namespace qm {
namespace {

std::atomic<bool> gLoggingEnabled{false};

}  // namespace

void BRMStoreKitLogger::turnLoggingOn() { gLoggingEnabled = true; }

void BRMStoreKitLogger::turnLoggingOff() { gLoggingEnabled = false; }

bool BRMStoreKitLogger::isLoggingEnabled() { return gLoggingEnabled; }

void BRMStoreKitLogger::logInfo(const char*, const char*, int, const char*, ...) {}

}  // namespace qm
