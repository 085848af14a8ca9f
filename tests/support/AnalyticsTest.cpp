/*
 * Runs the analytics client against a real SQLite store in a temporary folder and lets tests read
 * back what it wrote. SetUp fixes the time zone, installs the fakes and starts collecting logged
 * errors; TearDown undoes this. Restart and reinstall both let the client go idle before dropping
 * its singletons, and reinstall also changes the data folder. The reading helpers build on one
 * another: a query yields text rows, these are parsed as JSON records, and the event helpers
 * filter those records.
 */
#include "support/AnalyticsTest.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "libs/analytics/EventDataManager.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/analytics/LarkUserRetentionManager.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/RecordingAnalyticsService.h"

namespace qm::test {

void AnalyticsTest::SetUp() {
    VirtualTimeTest::SetUp();
    // Copied before setenv, which may invalidate the pointer from getenv. It stays empty when TZ
    // was not set, so TearDown knows to unset it again.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    UserDefaults::reset();
    device = std::make_shared<FixedDevice>();
    app = std::make_shared<HeadlessApp>();
    secureStore = std::make_shared<MemorySecureStore>();
    service = std::make_shared<RecordingAnalyticsService>();
    Platform platform;
    platform.device = device;
    platform.app = app;
    platform.secureStore = secureStore;
    platform.analyticsService = service;
    Platform::install(platform);
    resetSingletons();
    sink_ = Log::addSink([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors_.push_back(line);
    });
}

void AnalyticsTest::TearDown() {
    // The singletons go while the platform and the error sink are still in place, so errors logged
    // on the way out are still collected.
    resetSingletons();
    Log::removeSink(sink_);
    LarkAnalyticsDatabase::setAttributionPasteboard(nullptr);
    Platform::reset();
    UserDefaults::reset();
    if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    VirtualTimeTest::TearDown();
    oldDataDirs_.clear();
}

void AnalyticsTest::resetSingletons() {
    LarkAnalyticsSession::resetShared();
    GameAnalytics::resetShared();
    GameAnalytics::setListener(nullptr);
    LarkUserRetentionManager::resetShared();
    EventDataManager::resetShared();
    UserDefaults::reset();
}

void AnalyticsTest::settle() {
    // The assertion leaves only this function: after a timeout the test is marked failed, but
    // restart and reinstall still go on to their resets.
    bool idle = RunLoop::main().runUntil([] { return LarkAnalyticsSession::shared().isIdle(); }, 30);
    ASSERT_TRUE(idle) << "the analytics client kept working";
}

void AnalyticsTest::restart() {
    settle();
    resetSingletons();
}

void AnalyticsTest::reinstall() {
    settle();
    resetSingletons();
    // The old folder is moved aside rather than destroyed, so it lasts until TearDown.
    oldDataDirs_.push_back(std::move(dataDir));
    dataDir = std::make_unique<TempDir>();
    Paths::shared().setDataDir(dataDir->path());
    // The reset inside resetSingletons ran while Paths still named the old folder; this one
    // follows the switch.
    UserDefaults::reset();
}

std::vector<std::string> AnalyticsTest::storeColumn(const std::string& sql) const {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    std::string path = LarkAnalyticsDatabase::larkAnalyticsDatabasePath().string();
    // Opening read-only never creates the file, so a store not yet written gives no rows. SQLite
    // usually hands back a handle even when opening fails, hence the close on that path too.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    // When the query does not compile, s stays null: the test fails, the loop is skipped and
    // finalizing null does nothing.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        rows.push_back(text ? text : "NULL");
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

std::optional<std::string> AnalyticsTest::storedIdentifier(const std::string& key) const {
    // Key and value are joined because storeColumn reads only the first column. The "=" belongs to
    // the prefix, so "id" matches "id=7" and returns "7", but does not match "idx=8".
    for (const std::string& row : storeColumn("SELECT key || '=' || value FROM lark_analytics_identifiers"))
        if (row.rfind(key + "=", 0) == 0) return row.substr(key.size() + 1);
    return std::nullopt;
}

std::vector<Value> AnalyticsTest::parsed(const std::vector<std::string>& lines) {
    std::vector<Value> records;
    for (const std::string& line : lines) {
        auto record = parseJson(line);
        EXPECT_TRUE(record && record->isDictionary()) << "not one JSON object: " << line.substr(0, 200);
        // A line that does not parse fails the test and is left out, so the result can be shorter
        // than the input; JSON other than an object also fails but is kept.
        if (record) records.push_back(*record);
    }
    return records;
}

std::vector<Value> AnalyticsTest::storedRecords() const {
    return parsed(storeColumn("SELECT blob_string FROM events ORDER BY event_id"));
}

std::vector<std::string> AnalyticsTest::storedEventNames() const {
    std::vector<std::string> names;
    for (const Value& record : storedRecords())
        if (record["dt"].asString() == "e") names.push_back(record["n"].asString());
    return names;
}

std::optional<Value> AnalyticsTest::lastEvent(const std::string& name) const {
    std::optional<Value> found;
    // Later matches overwrite earlier ones, and the records come in event_id order, so the last
    // one stands.
    for (const Value& record : storedRecords())
        if (record["dt"].asString() == "e" && record["n"].asString() == name) found = record;
    return found;
}

}  // namespace qm::test
