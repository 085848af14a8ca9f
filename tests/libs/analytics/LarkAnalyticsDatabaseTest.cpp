/*
 * Tests the SQLite store that holds analytics records until they are uploaded. Records are added
 * unstaged, a header row is added for a batch, staging ties the waiting records to that row, the
 * upload body joins headers and records, and a delete clears what was staged. Around this path the
 * tests cover schema upgrades, savepoints, counters, identifiers, damaged files and moving the
 * folder. RawDb opens the same file beside the store to build old schemas or break tables, and
 * ErrorLog collects logged errors. Old stores are built in an inner scope so that their connection
 * closes before the store opens the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/SerialQueue.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "support/TestSupport.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

// A second, raw connection to the store file: builds old stores and looks at rows
// the store's own interface does not show.
class RawDb {
public:
    explicit RawDb(const fs::path& path) {
        // Some tests write the file before any store has made its folder, and SQLite creates a
        // missing file but not a missing folder.
        fs::create_directories(path.parent_path());
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        // SQLite allocates the message, so it must be released with sqlite3_free, which accepts
        // null when there was no error.
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // First column of every row as text ("NULL" for NULL).
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        // A failed prepare leaves s null; the check then gives an empty result instead of stepping
        // a null statement.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // The byte count keeps text after an embedded NUL. The copy is needed because SQLite's
            // pointer is valid only until the next step.
            rows.push_back(text ? std::string(text, size_t(sqlite3_column_bytes(s, 0))) : "NULL");
        }
        // An unfinalized statement would keep sqlite3_close from closing the connection.
        sqlite3_finalize(s);
        return rows;
    }
    // The two record tables, unchanged since the first schema.
    void createRecordTables() {
        // An INTEGER PRIMARY KEY is SQLite's row id itself, so the sequence number is also the
        // row's id.
        exec("CREATE TABLE upload_headers (sequence_number INTEGER PRIMARY KEY, blob_string TEXT)");
        // upload_header stays NULL while a record is unstaged. AUTOINCREMENT never reuses an id,
        // so ordering by event_id gives the order of adding.
        exec("CREATE TABLE events (event_id INTEGER PRIMARY KEY AUTOINCREMENT, upload_header INTEGER, blob_string TEXT NOT NULL)");
    }
    std::string value(const std::string& sql) {
        auto rows = column(sql);
        // No row gives "", while a row holding NULL gives "NULL", so a test can tell the two
        // apart.
        return rows.empty() ? "" : rows.front();
    }

private:
    sqlite3* db_ = nullptr;
};

// Catches the error lines the store logs.
class ErrorLog {
public:
    ErrorLog() {
        // The sink writes to this object, so the destructor has to remove it before lines is gone.
        id_ = Log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLog() { Log::removeSink(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

// Gives the tests the store's path, the list of files it moved aside and a helper that stages a
// batch.
class LarkAnalyticsDatabaseTest : public test::VirtualTimeTest {
protected:
    void TearDown() override {
        // The reader is static and would otherwise carry over into the next test's new store.
        LarkAnalyticsDatabase::setAttributionPasteboard(nullptr);
        test::VirtualTimeTest::TearDown();
    }
    static fs::path dbPath() { return LarkAnalyticsDatabase::larkAnalyticsDatabasePath(); }
    static std::vector<fs::path> setAside() {
        std::vector<fs::path> found;
        // The folder must exist, or the iterator throws; callers open a store first.
        for (const auto& entry : fs::directory_iterator(dbPath().parent_path())) {
            if (entry.path().filename().string().starts_with("larkanalytics.sqlite.corrupt-")) found.push_back(entry.path());
        }
        return found;
    }
    // Adds the records, then a header such as "h2" with a newline, and stages under it. Staging
    // takes every unstaged record, including earlier ones, so an empty list stages just what was
    // already waiting. A failed ASSERT leaves this helper only, not the calling test.
    static void stageBatch(LarkAnalyticsDatabase& db, int number, const std::vector<std::string>& records) {
        for (const auto& r : records) ASSERT_TRUE(db.addEventWithBlobString(r));
        int64_t rowId = 0;
        std::string header = "h";
        header += std::to_string(number);
        header += '\n';
        ASSERT_TRUE(db.addHeaderWithSequenceNumberBlobStringRowId(number, header, &rowId));
        ASSERT_TRUE(db.stageEventsForUpload(rowId));
    }
};

TEST_F(LarkAnalyticsDatabaseTest, NewStoreIsAtTheCurrentVersionInTheSupportFolder) {
    LarkAnalyticsDatabase db;
    ASSERT_TRUE(db.isOpen());
    EXPECT_TRUE(db.isNew());
    EXPECT_EQ(dbPath(), Paths::shared().applicationSupport() / ".larkanalytics" / "larkanalytics.sqlite");
    EXPECT_TRUE(fs::exists(dbPath()));
    EXPECT_EQ(db.schemaVersion(), 12);
    EXPECT_EQ(db.installId(), std::nullopt);  // created at version 3: no install_id column
    EXPECT_FALSE(db.isOptedOut());
    EXPECT_EQ(db.lastSessionStartTimestamp(), 0);
    EXPECT_EQ(db.appKey(), std::nullopt);
    EXPECT_GT(db.databaseSize(), 0u);
    EXPECT_FALSE(db.hasOpenTransaction());

    RawDb raw(dbPath());
    // value() reads one column, so the three numbers are joined into one text. A NULL among them
    // would turn the whole result into NULL.
    EXPECT_EQ(raw.value("SELECT last_upload_number || ',' || last_session_number || ',' || opt_out FROM lark_analytics_info"),
              "0,0,0");
    EXPECT_EQ(raw.value("SELECT count(*) FROM pragma_table_info('lark_analytics_info') WHERE name = 'install_id'"), "0");
    for (const char* table : {"lark_analytics_identifiers", "lark_analytics_amp_rule", "lark_analytics_amp_ruleevent",
                              "lark_analytics_amp_conditions", "lark_analytics_amp_conditions_values"}) {
        EXPECT_EQ(raw.value(std::string("SELECT count(*) FROM sqlite_master WHERE name = '") + table + "'"), "1") << table;
    }
    EXPECT_EQ(raw.value("SELECT count(*) FROM pragma_table_info('lark_analytics_amp_rule') WHERE name = 'devices'"), "1");
}

// Upgrading must run just the steps after the stored version and keep counters, key, dimensions,
// queued close record and events.
TEST_F(LarkAnalyticsDatabaseTest, AVersion6StoreIsUpgradedKeepingItsRows) {
    {
        RawDb raw(dbPath());
        // The schema an older client left: version 3 as created, then steps 4 to 6.
        raw.createRecordTables();
        raw.exec("CREATE TABLE lark_analytics_info (schema_version INTEGER PRIMARY KEY, last_upload_number INTEGER, "
                 "last_session_number INTEGER, opt_out BOOLEAN, last_close_event INTEGER, last_flow_event INTEGER, "
                 "last_session_start REAL, app_key CHAR(64), custom_d0 CHAR(64), custom_d1 CHAR(64), custom_d2 CHAR(64), "
                 "custom_d3 CHAR(64) )");
        // The row starts at version 3 and is set to 6 below, once the columns of steps 4 to 6 are
        // in place.
        raw.exec("INSERT INTO lark_analytics_info (schema_version, last_upload_number, last_session_number, opt_out) VALUES (3, 0, 0, 0)");
        raw.exec("ALTER TABLE lark_analytics_info ADD customer_id CHAR(64)");
        raw.exec("ALTER TABLE lark_analytics_info ADD queued_close_event_blob TEXT");
        // A column a later step adds already exists: that tolerated ALTER must not stop step 11.
        raw.exec("ALTER TABLE lark_analytics_info ADD fb_attribution TEXT");
        // Recognizable values in old columns, each read back after the upgrade.
        raw.exec("UPDATE lark_analytics_info set schema_version = 6, last_upload_number = 4, last_session_number = 7, "
                 "app_key = 'com-old-key', custom_d2 = 'tier', queued_close_event_blob = 'close\n', fb_attribution = 'fb'");
        raw.exec("INSERT INTO events (blob_string) VALUES ('one\n'), ('two\n')");
    }
    LarkAnalyticsDatabase db;
    EXPECT_FALSE(db.isNew());
    EXPECT_EQ(db.schemaVersion(), 12);
    EXPECT_EQ(db.eventCount(), 2);
    EXPECT_EQ(db.appKey(), "com-old-key");
    EXPECT_EQ(db.customDimension(2), "tier");
    EXPECT_EQ(db.facebookAttributionFromDb(), "fb");
    int upload = 0;
    ASSERT_TRUE(db.incrementLastUploadNumber(upload));
    // The stored number was 4, so the next is 5; a reset counter would give 1.
    EXPECT_EQ(upload, 5);
    EXPECT_EQ(db.dequeueCloseEventBlobString(), "close\n");
    // Columns and tables of versions 7 to 12 are there.
    EXPECT_TRUE(db.setCustomDimensionValue(9, "nine"));
    EXPECT_EQ(db.customDimension(9), "nine");
    EXPECT_TRUE(db.setValueForIdentifierValue("dd", "3"));
    RawDb raw(dbPath());
    EXPECT_EQ(raw.value("SELECT count(*) FROM pragma_table_info('lark_analytics_amp_rule') WHERE name = 'conversion_expiration'"), "1");
    // The inner query sorts first, so the rows are joined in the order they were added.
    EXPECT_EQ(raw.value("SELECT group_concat(blob_string, '') FROM (SELECT blob_string FROM events ORDER BY event_id)"), "one\ntwo\n");
}

TEST_F(LarkAnalyticsDatabaseTest, AVersion1StoreGetsAnInstallIdentifier) {
    {
        RawDb raw(dbPath());
        raw.createRecordTables();
        // Version 1 has no app_key column, so the key's round trip below also shows that the
        // upgrade added one.
        raw.exec("CREATE TABLE lark_analytics_info (schema_version INTEGER PRIMARY KEY, last_upload_number INTEGER, "
                 "last_session_number INTEGER, opt_out BOOLEAN, last_close_event INTEGER, last_flow_event INTEGER, "
                 "last_session_start REAL)");
        raw.exec("INSERT INTO lark_analytics_info VALUES (1, 0, 0, 0, NULL, NULL, NULL)");
    }
    LarkAnalyticsDatabase db;
    EXPECT_EQ(db.schemaVersion(), 12);
    auto installId = db.installId();
    ASSERT_TRUE(installId);
    // 32 hexadecimal digits and 4 dashes. A store created new has no such identifier; only this
    // upgrade path makes one.
    EXPECT_EQ(installId->size(), 36u);
    EXPECT_TRUE(db.updateAppKey("com-key"));
    EXPECT_EQ(db.appKey(), "com-key");
}

TEST_F(LarkAnalyticsDatabaseTest, EverythingSurvivesReopening) {
    {
        LarkAnalyticsDatabase db;
        // One staged and one unstaged record, to show that the link to the header survives and not
        // only the text.
        stageBatch(db, 2, {"a\n"});
        ASSERT_TRUE(db.addEventWithBlobString("b\n"));
        ASSERT_TRUE(db.setValueForIdentifierValue("fiu", "F"));
        ASSERT_TRUE(db.setLastSessionStartTimestamp(1700000000.5));
        ASSERT_TRUE(db.incrementLastSessionNumber(nullptr));
        ASSERT_TRUE(db.setOptedOut(true));
    }
    LarkAnalyticsDatabase db;
    EXPECT_FALSE(db.isNew());
    EXPECT_EQ(db.uploadBlobString(), "h2\na\n");
    EXPECT_EQ(db.unstagedEventCount(), 1);
    EXPECT_EQ(db.valueForIdentifier("fiu"), "F");
    // Exact equality is fine here, as a fraction of .5 has an exact binary form and the column is
    // a REAL.
    EXPECT_EQ(db.lastSessionStartTimestamp(), 1700000000.5);
    EXPECT_TRUE(db.isOptedOut());
    int session = 0;
    ASSERT_TRUE(db.incrementLastSessionNumber(&session));
    // One increment was saved before closing, so this one gives 2.
    EXPECT_EQ(session, 2);
}

TEST_F(LarkAnalyticsDatabaseTest, UploadBodyListsEachStagedBatchUnderItsHeaderInOrder) {
    LarkAnalyticsDatabase db;
    EXPECT_EQ(db.uploadBlobString(), "");
    stageBatch(db, 2, {"r1\n", "r2\n", "r3\n"});
    stageBatch(db, 3, {"r4\n", "r5\n"});
    ASSERT_TRUE(db.addEventWithBlobString("later\n"));  // not staged yet: stays out of this body
    // Batches follow their sequence numbers, and records follow the order of adding within each.
    EXPECT_EQ(db.uploadBlobString(), "h2\nr1\nr2\nr3\nh3\nr4\nr5\n");
    EXPECT_EQ(db.unstagedEventCount(), 1);

    ASSERT_TRUE(db.deleteUploadedData());
    EXPECT_EQ(db.uploadBlobString(), "");
    // Only staged records are deleted; "later" remains and goes out under the next header.
    EXPECT_EQ(db.eventCount(), 1);
    stageBatch(db, 4, {});
    EXPECT_EQ(db.uploadBlobString(), "h4\nlater\n");
}

TEST_F(LarkAnalyticsDatabaseTest, SavepointRollbackLeavesNothingAndRefusesForeignNames) {
    LarkAnalyticsDatabase db;
    ASSERT_TRUE(db.beginTransaction("open_session"));
    ASSERT_TRUE(db.addEventWithBlobString("x\n"));
    // Releasing the inner savepoint only merges it into the outer one, so the rollback below
    // undoes this increment too. That is why the counter gives 1 afterwards.
    ASSERT_TRUE(db.incrementLastSessionNumber(nullptr));  // a savepoint inside a savepoint
    EXPECT_TRUE(db.hasOpenTransaction());
    ASSERT_TRUE(db.rollbackTransaction("open_session"));
    EXPECT_FALSE(db.hasOpenTransaction());
    EXPECT_EQ(db.eventCount(), 0);
    int session = 0;
    ASSERT_TRUE(db.incrementLastSessionNumber(&session));
    EXPECT_EQ(session, 1);

    ASSERT_TRUE(db.beginTransaction("stage_upload"));
    ASSERT_TRUE(db.addEventWithBlobString("y\n"));
    ASSERT_TRUE(db.releaseTransaction("stage_upload"));
    EXPECT_EQ(db.eventCount(), 1);

    // A savepoint name is an SQL identifier and cannot be bound as a parameter, so names that are
    // not plain words are refused before they reach a statement.
    for (const char* name : {"", "x; DROP TABLE events", "a b", "\"quoted\""}) {
        EXPECT_FALSE(db.beginTransaction(name)) << name;
        EXPECT_FALSE(db.hasOpenTransaction());
    }
    // Still the one released record: nothing in the refused names was executed.
    EXPECT_EQ(db.eventCount(), 1);
}

TEST_F(LarkAnalyticsDatabaseTest, AFailedStepInsideASavepointUndoesTheWholeOperation) {
    LarkAnalyticsDatabase db;
    stageBatch(db, 2, {"a\n", "b\n"});
    {
        RawDb raw(dbPath());
        // Dropped through the second connection while the store is open; the store meets the
        // missing table when it runs its delete.
        raw.exec("DROP TABLE upload_headers");  // the second delete of the operation fails
    }
    EXPECT_FALSE(db.deleteUploadedData());
    EXPECT_FALSE(db.hasOpenTransaction());
    EXPECT_EQ(db.eventCount(), 2);  // the first delete was undone

    {
        RawDb raw(dbPath());
        // Without the info row there is no counter to raise, so the increments must fail rather
        // than report a number.
        raw.exec("DELETE FROM lark_analytics_info");
    }
    int upload = -1;
    EXPECT_FALSE(db.incrementLastUploadNumber(upload));
    // On failure the caller's variable keeps its value, here the -1 it was given.
    EXPECT_EQ(upload, -1);
    EXPECT_FALSE(db.incrementLastSessionNumber(nullptr));
    EXPECT_FALSE(db.hasOpenTransaction());
}

TEST_F(LarkAnalyticsDatabaseTest, CountersCountFromOne) {
    LarkAnalyticsDatabase db;
    int upload = 0;
    ASSERT_TRUE(db.incrementLastUploadNumber(upload));
    EXPECT_EQ(upload, 1);
    ASSERT_TRUE(db.incrementLastUploadNumber(upload));
    EXPECT_EQ(upload, 2);
    // Sessions and uploads count separately: two uploads have gone by and the first session is
    // still 1.
    int session = 0;
    ASSERT_TRUE(db.incrementLastSessionNumber(&session));
    EXPECT_EQ(session, 1);
}

TEST_F(LarkAnalyticsDatabaseTest, LastCloseAndFlowEventsCanBeTakenBack) {
    LarkAnalyticsDatabase db;
    ASSERT_TRUE(db.addEventWithBlobString("open\n"));
    ASSERT_TRUE(db.addCloseEventWithBlobString("close\n"));
    ASSERT_TRUE(db.addFlowEventWithBlobString("flow\n"));
    ASSERT_TRUE(db.addEventWithBlobString("event\n"));
    // Removes exactly the close and flow records; the ordinary ones before and after them stay.
    ASSERT_TRUE(db.removeLastCloseAndFlowEvents());
    stageBatch(db, 2, {});
    EXPECT_EQ(db.uploadBlobString(), "h2\nopen\nevent\n");
    EXPECT_TRUE(db.removeLastCloseAndFlowEvents());  // already gone: nothing more is removed
    EXPECT_EQ(db.eventCount(), 2);
}

TEST_F(LarkAnalyticsDatabaseTest, QueuedCloseRecordIsHandedOutOnce) {
    LarkAnalyticsDatabase db;
    EXPECT_EQ(db.dequeueCloseEventBlobString(), std::nullopt);
    // Taking from an empty queue leaves the column NULL rather than an empty text. The temporary
    // connection closes at the end of this statement, before the store writes again.
    EXPECT_EQ(RawDb(dbPath()).value("SELECT queued_close_event_blob FROM lark_analytics_info"), "NULL");
    ASSERT_TRUE(db.queueCloseEventWithBlobString("first\n"));
    ASSERT_TRUE(db.queueCloseEventWithBlobString("second\n"));  // replaces
    EXPECT_EQ(db.dequeueCloseEventBlobString(), "second\n");
    // Handing the record out clears it, so a close record cannot be stored twice.
    EXPECT_EQ(db.dequeueCloseEventBlobString(), std::nullopt);
}

TEST_F(LarkAnalyticsDatabaseTest, IdentifiersInsertUpdateDeleteAndSkipEmptyOnes) {
    LarkAnalyticsDatabase db;
    // An empty table gives no map at all, not an empty one.
    EXPECT_EQ(db.identifiers(), std::nullopt);
    ASSERT_TRUE(db.setValueForIdentifierValue("dd", "1"));
    ASSERT_TRUE(db.setValueForIdentifierValue("dd", "2"));
    ASSERT_TRUE(db.setValueForIdentifierValue("sv", "1.00"));
    // An empty value or key reports success but stores nothing, as the map below shows.
    ASSERT_TRUE(db.setValueForIdentifierValue("empty", ""));
    ASSERT_TRUE(db.setValueForIdentifierValue("", "no key"));
    EXPECT_EQ(db.valueForIdentifier("dd"), "2");
    EXPECT_EQ(db.valueForIdentifier("missing"), std::nullopt);
    EXPECT_EQ(db.identifiers(), (std::map<std::string, std::string>{{"dd", "2"}, {"sv", "1.00"}}));
    ASSERT_TRUE(db.deleteIdentifer("sv"));
    EXPECT_EQ(db.identifiers(), (std::map<std::string, std::string>{{"dd", "2"}}));
}

TEST_F(LarkAnalyticsDatabaseTest, CustomDimensionsOnlyForIndexesZeroToNine) {
    LarkAnalyticsDatabase db;
    ASSERT_TRUE(db.setCustomDimensionValue(3, "gold"));
    EXPECT_EQ(db.customDimension(3), "gold");
    // Passing no value clears the dimension.
    ASSERT_TRUE(db.setCustomDimensionValue(3, std::nullopt));
    EXPECT_EQ(db.customDimension(3), std::nullopt);
    // Each index has its own column, custom_d0 to custom_d9. 10 is the first index past the end
    // and -1 the first before the start; both reading and writing refuse them.
    for (int index : {10, -1, 1000}) {
        EXPECT_EQ(db.customDimension(index), std::nullopt) << index;
        EXPECT_FALSE(db.setCustomDimensionValue(index, "x")) << index;
    }
}

TEST_F(LarkAnalyticsDatabaseTest, HostileTextIsStoredAndReadBackUnchanged) {
    // Quotes, SQL fragments, format signs and multi-byte text must come back byte for byte. The
    // entry with a NUL gives its length, 3 + 1 + 6 = 10, because a plain literal would end at the
    // NUL.
    const std::vector<std::string> texts = {
        "it's",
        "say \"hi\"",
        "'); DROP TABLE events; --",
        "\" OR 1=1 --",
        std::string("nul\0inside", 10),
        "back\\slash\nnew line\ttab",
        "\xF0\x9F\x8E\xAF target \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81",
        "%s %n %@",
    };
    LarkAnalyticsDatabase db;
    std::string expected = "h2\n";
    for (const auto& text : texts) {
        ASSERT_TRUE(db.addEventWithBlobString(text));
        // Builds the expected body alongside, so the final comparison covers the contents and the
        // order of all the texts.
        expected += text;
        ASSERT_TRUE(db.setValueForIdentifierValue(text, text));
        EXPECT_EQ(db.valueForIdentifier(text), text);
        ASSERT_TRUE(db.setCustomDimensionValue(0, text));
        EXPECT_EQ(db.customDimension(0), text);
        ASSERT_TRUE(db.updateAppKey(text));
        EXPECT_EQ(db.appKey(), text);
        ASSERT_TRUE(db.queueCloseEventWithBlobString(text));
        EXPECT_EQ(db.dequeueCloseEventBlobString(), text);
        // The same hostile text also serves as the key of a delete, which must match just its own
        // row.
        ASSERT_TRUE(db.deleteIdentifer(text));
        EXPECT_EQ(db.valueForIdentifier(text), std::nullopt);
    }
    stageBatch(db, 2, {});
    EXPECT_EQ(db.uploadBlobString(), expected);
    // No text removed or added a record of its own.
    EXPECT_EQ(db.eventCount(), int(texts.size()));
}

// Each case leaves something at the store's path that SQLite cannot use. Opening must move it
// aside, log an error and begin a usable new store.
TEST_F(LarkAnalyticsDatabaseTest, UnreadableFilesAreMovedAsideForAFreshStore) {
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const std::vector<Case> cases = {
        {"garbage", [] { std::ofstream(dbPath(), std::ios::binary) << "this is not a database at all, just text......"; }},
        {"damaged pages",
         [] {
             {
                 LarkAnalyticsDatabase db;
                 // 200 records of 200 bytes are 40000 bytes of text, enough to fill the pages that
                 // are overwritten next.
                 for (int i = 0; i < 200; ++i) db.addEventWithBlobString(std::string(200, char('a' + i % 26)));
             }
             std::fstream f(dbPath(), std::ios::in | std::ios::out | std::ios::binary);
             // Skips 12288 bytes and overwrites the following 16384, so the file's header stays
             // whole and the damage lies only in later pages.
             f.seekp(4096 * 3);  // whole pages of the events table
             f << std::string(4096 * 4, '\xA5');
         }},
        {"a folder in its place",
         [] { fs::create_directories(dbPath() / "inside"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the store's folder along with the file the previous case set aside, so a count
        // of one holds for each case. The folder is then made again for the damage step.
        LarkAnalyticsDatabase::deleteDatabase();
        fs::create_directories(dbPath().parent_path());
        c.damage();
        // Starts after the damage is done, so it hears only the errors of the opening that
        // follows.
        ErrorLog log;
        LarkAnalyticsDatabase db;
        ASSERT_TRUE(db.isOpen());
        EXPECT_TRUE(db.isNew());
        EXPECT_EQ(db.schemaVersion(), 12);
        EXPECT_TRUE(db.addEventWithBlobString("fresh\n"));
        EXPECT_FALSE(log.lines.empty());
        EXPECT_EQ(setAside().size(), 1u);  // kept for a look, not deleted
    }
}

// A store left in the caches folder must be taken over with its records, not replaced by a new
// one.
TEST_F(LarkAnalyticsDatabaseTest, StoreInTheCachesFolderMovesToTheSupportFolder) {
    {
        LarkAnalyticsDatabase db;
        db.addEventWithBlobString("old\n");
    }
    fs::path legacy = Paths::shared().caches() / ".larkanalytics";
    // The store above is closed by now, so its whole folder can be renamed to the old place.
    fs::rename(LarkAnalyticsDatabase::larkAnalyticsDirectoryPath(), legacy);
    LarkAnalyticsDatabase db;
    EXPECT_FALSE(db.isNew());
    EXPECT_EQ(db.eventCount(), 1);
    // The folder is moved, not copied; a leftover would be a second store.
    EXPECT_FALSE(fs::exists(legacy));
}

TEST_F(LarkAnalyticsDatabaseTest, VacuumOnlyAboveTheLimit) {
    LarkAnalyticsDatabase db;
    // A small store needs no work, and that counts as success.
    EXPECT_TRUE(db.vacuumIfRequired());
    // One transaction around the inserts saves a commit for each of the 600 records.
    ASSERT_TRUE(db.beginTransaction("fill"));
    // About 600000 bytes of text, meant to push the file over the maximum size checked below.
    for (int i = 0; i < 600; ++i) ASSERT_TRUE(db.addEventWithBlobString(std::string(1000, 'x')));
    ASSERT_TRUE(db.releaseTransaction("fill"));
    stageBatch(db, 2, {});
    ASSERT_GT(db.databaseSize(), LarkAnalyticsDatabase::kMaximumSizeBytes);
    ASSERT_TRUE(db.deleteUploadedData());
    // SQLite keeps freed pages in the file for reuse; VACUUM is what gives the space back.
    EXPECT_GT(db.databaseSize(), LarkAnalyticsDatabase::kVacuumSizeBytes);  // deleting alone does not shrink the file
    EXPECT_TRUE(db.vacuumIfRequired());
    EXPECT_LT(db.databaseSize(), LarkAnalyticsDatabase::kVacuumSizeBytes);
}

TEST_F(LarkAnalyticsDatabaseTest, AttributionIsCollectedWhenTheStoreIsNew) {
    LarkAnalyticsDatabase::setAttributionPasteboard([] { return std::optional<std::string>("fb-install"); });
    {
        LarkAnalyticsDatabase db;
        EXPECT_EQ(db.facebookAttributionFromDb(), "fb-install");
        // Cleared so that a second reading of the pasteboard would show: its reader is still set
        // when the store opens again.
        ASSERT_TRUE(db.setFacebookAttribution(std::nullopt));
    }
    LarkAnalyticsDatabase db;  // not new: the pasteboard is not read again
    EXPECT_EQ(db.facebookAttributionFromDb(), std::nullopt);
}

TEST_F(LarkAnalyticsDatabaseTest, ResetEmptiesEverything) {
    LarkAnalyticsDatabase db;
    stageBatch(db, 2, {"a\n"});
    db.setValueForIdentifierValue("dd", "4");
    db.setCustomDimensionValue(1, "x");
    // Raises the counter to 1. After the reset the next session must be 1 again, where a kept
    // counter would give 2.
    db.incrementLastSessionNumber(nullptr);
    ASSERT_TRUE(db.resetAnalyticsData());
    EXPECT_EQ(db.eventCount(), 0);
    EXPECT_EQ(db.uploadBlobString(), "");
    EXPECT_EQ(db.identifiers(), std::nullopt);
    EXPECT_EQ(db.customDimension(1), std::nullopt);
    int session = 0;
    db.incrementLastSessionNumber(&session);
    EXPECT_EQ(session, 1);
}

TEST_F(LarkAnalyticsDatabaseTest, FileFactsAndIdentifiers) {
    LarkAnalyticsDatabase db;
    double created = db.createdTimestamp();
    // Compared with the system's time and not the test's virtual clock, with a wide margin of 300
    // seconds.
    EXPECT_NEAR(created, double(std::time(nullptr)), 300.0);
    std::string a = LarkAnalyticsDatabase::randomUUID(), b = LarkAnalyticsDatabase::randomUUID();
    // Upper-case canonical text of a version-4 UUID.
    const std::string shape = "XXXXXXXX-XXXX-4XXX-VXXX-XXXXXXXXXXXX";
    // Stops on a wrong length, because the loop indexes both texts by the same position.
    ASSERT_EQ(a.size(), shape.size()) << a;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool hex = std::isxdigit((unsigned char)a[i]) && !std::islower((unsigned char)a[i]);
        // In the pattern X stands for an upper-case hexadecimal digit and V for the variant digit
        // 8, 9, A or B. The dashes and the version digit 4 must match as they are.
        bool ok = shape[i] == 'X' ? hex : shape[i] == 'V' ? std::string("89AB").find(a[i]) != std::string::npos : a[i] == shape[i];
        EXPECT_TRUE(ok) << a << " at " << i;
    }
    EXPECT_NE(a, b);
    EXPECT_TRUE(LarkAnalyticsDatabase::deleteDatabase());
    EXPECT_FALSE(fs::exists(LarkAnalyticsDatabase::larkAnalyticsDirectoryPath()));
    // Asked of a store object that is still open: once the file is gone its size reads 0 instead
    // of failing.
    EXPECT_EQ(db.databaseSize(), 0u);
}

// The readers convert between numbers and numeric text, 7 to "7" and "12" to 12. A value of the
// wrong kind, or a missing key, gives 0 or nothing.
TEST_F(LarkAnalyticsDatabaseTest, SafeDictionaryReaders) {
    Value d = Value::Dictionary{{"n", 7}, {"s", "12"}, {"r", 2.5}, {"t", "text"}, {"list", Value::Array{1}},
                                {"dict", Value::Dictionary{{"k", 1}}}};
    EXPECT_EQ(LarkAnalyticsDatabase::safeIntegerValueFromDictionaryForKey(d, "n"), 7);
    EXPECT_EQ(LarkAnalyticsDatabase::safeIntegerValueFromDictionaryForKey(d, "s"), 12);
    EXPECT_EQ(LarkAnalyticsDatabase::safeIntegerValueFromDictionaryForKey(d, "list"), 0);
    EXPECT_EQ(LarkAnalyticsDatabase::safeStringValueFromDictionaryForKey(d, "t"), "text");
    EXPECT_EQ(LarkAnalyticsDatabase::safeStringValueFromDictionaryForKey(d, "n"), "7");
    EXPECT_EQ(LarkAnalyticsDatabase::safeStringValueFromDictionaryForKey(d, "dict"), std::nullopt);
    EXPECT_TRUE(LarkAnalyticsDatabase::safeDictionaryFromDictionaryForKey(d, "dict"));
    EXPECT_FALSE(LarkAnalyticsDatabase::safeDictionaryFromDictionaryForKey(d, "list"));
    EXPECT_TRUE(LarkAnalyticsDatabase::safeListFromDictionaryForKey(d, "list"));
    EXPECT_FALSE(LarkAnalyticsDatabase::safeListFromDictionaryForKey(d, "missing"));
}

TEST_F(LarkAnalyticsDatabaseTest, WorksFromTheOperationsQueueWithResultsOnTheMainLoop) {
    // Shared so that each queued job holds its own reference and the store lives until the last
    // job is done.
    std::shared_ptr<LarkAnalyticsDatabase> db = std::make_shared<LarkAnalyticsDatabase>();
    SerialQueue queue("com.LarkAnalytics.operations");
    // A serial queue runs jobs one by one in the order given, so the 50 records are all stored, in
    // order, before the staging job starts.
    for (int i = 0; i < 50; ++i) queue.async([db, i] { db->addEventWithBlobString(std::to_string(i) + "\n"); });
    std::optional<std::string> body;
    // The first function runs on the queue and returns the body; the second receives it on the
    // main loop.
    queue.asyncThen<std::string>(
        [db] {
            int64_t rowId = 0;
            db->addHeaderWithSequenceNumberBlobStringRowId(2, "h\n", &rowId);
            db->stageEventsForUpload(rowId);
            return db->uploadBlobString();
        },
        [&](std::string text) { body = std::move(text); });
    // The result is delivered only while the main loop runs, so waiting must pump the loop rather
    // than block the thread.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return body.has_value(); }));
    std::string expected = "h\n";
    for (int i = 0; i < 50; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(*body, expected);
}

}  // namespace
}  // namespace qm
