#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "support/TestSupport.h"

namespace qm {
class FixedDevice;
class HeadlessApp;
class MemorySecureStore;
class RecordingAnalyticsService;
}  // namespace qm

namespace qm::test {

// Virtual time in UTC, a fresh data folder with its user defaults and a real
// analytics store, a device, an app, a secure store in memory and the recording
// analytics service; every analytics singleton starts afresh. Logged errors are kept.
class AnalyticsTest : public VirtualTimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main loop until the analytics client has nothing left to do.
    void settle();
    // A new installation on the same device: a fresh data folder and fresh
    // singletons; the secure store stays.
    void reinstall();
    // The process ends and starts again: fresh singletons, same folders.
    void restart();

    // The first column of every row of a query on the store file.
    std::vector<std::string> storeColumn(const std::string& sql) const;
    std::optional<std::string> storedIdentifier(const std::string& key) const;
    static std::vector<Value> parsed(const std::vector<std::string>& lines);
    // Every record in the store, oldest first, parsed.
    std::vector<Value> storedRecords() const;
    std::vector<std::string> storedEventNames() const;  // "n" of the event records
    std::optional<Value> lastEvent(const std::string& name) const;
    const std::vector<std::string>& loggedErrors() const { return errors_; }

    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<HeadlessApp> app;
    std::shared_ptr<MemorySecureStore> secureStore;
    std::shared_ptr<RecordingAnalyticsService> service;

private:
    void resetSingletons();

    std::vector<std::unique_ptr<TempDir>> oldDataDirs_;
    std::vector<std::string> errors_;
    int sink_ = -1;
    std::optional<std::string> savedTz_;
};

}  // namespace qm::test
