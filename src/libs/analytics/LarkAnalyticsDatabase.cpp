/*
 * Stores analytics records in one SQLite file until they are uploaded, along with session
 * counters, user identifiers and settings kept in a single info row. Opening brings over an older
 * folder, checks the file, replaces an unreadable one and upgrades the schema step by step.
 * Records are added without a header, tied to one by stageEventsForUpload, joined by
 * uploadBlobString and removed by deleteUploadedData after delivery. Changes that belong together
 * run in a named savepoint. If the store could not be opened, db_ is null and the queries end
 * quietly with false, 0, an empty text or no value.
 */
#include "libs/analytics/LarkAnalyticsDatabase.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <variant>
#include <vector>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace qm {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFolderName = ".larkanalytics";
constexpr const char* kFileBaseName = "larkanalytics";

// One bound parameter: NULL, an integer, a real or a text.
using Param = std::variant<std::monostate, int64_t, double, std::string_view>;

// The result only points into text, so the caller's string must live until a Statement has bound
// it. Absent text becomes NULL, while an empty string stays an empty text.
Param textOrNull(const std::optional<std::string>& text) {
    if (!text) return std::monostate{};
    return std::string_view(*text);
}

// A prepared statement with its parameters bound, finalised when it goes.
class Statement {
public:
    // SQLite numbers parameters from 1. Binding stops at the first failure and step then reports
    // that code, so a half-bound statement never runs. Texts are copied because of
    // SQLITE_TRANSIENT, so the views need not outlive the constructor.
    Statement(sqlite3* db, std::string_view sql, std::initializer_list<Param> params = {}) {
        if (!db) return;
        rc_ = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, nullptr);
        if (rc_ != SQLITE_OK) return;
        int index = 1;
        for (const Param& p : params) {
            if (const auto* i = std::get_if<int64_t>(&p)) rc_ = sqlite3_bind_int64(stmt_, index, *i);
            else if (const auto* d = std::get_if<double>(&p)) rc_ = sqlite3_bind_double(stmt_, index, *d);
            else if (const auto* s = std::get_if<std::string_view>(&p))
                rc_ = sqlite3_bind_text64(stmt_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            else rc_ = sqlite3_bind_null(stmt_, index);
            if (rc_ != SQLITE_OK) return;
            ++index;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_ROW, SQLITE_DONE or the error of the preparation, binding or step.
    int step() {
        // A failed preparation or binding gives its own code. SQLITE_MISUSE stands for a null
        // connection and for SQL with no statement in it, where preparation succeeds but stmt_
        // stays null.
        if (!stmt_ || rc_ != SQLITE_OK) return rc_ == SQLITE_OK ? SQLITE_MISUSE : rc_;
        return sqlite3_step(stmt_);
    }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // Text with its exact bytes (NUL included); nothing for NULL.
    std::optional<std::string> text(int column) const {
        if (isNull(column)) return std::nullopt;
        // The text is fetched before its byte count, as sqlite3_column_text may convert the value
        // and sqlite3_column_bytes then measures the result. It is copied because the pointer
        // lasts only until the next step or the finalising.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(stmt_, column)));
    }
    int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_MISUSE;
};

// True only for a statement that runs to its end without giving a row, so a SELECT that finds
// something counts as failure. An UPDATE or DELETE that matches no row still succeeds.
bool run(sqlite3* db, std::string_view sql, std::initializer_list<Param> params = {}) {
    Statement s(db, sql, params);
    return s.step() == SQLITE_DONE;
}

// Reads the first column of the first row. No row, a NULL and an error all give no value, so
// callers cannot tell them apart.
std::optional<std::string> queryText(sqlite3* db, std::string_view sql, std::initializer_list<Param> params = {}) {
    Statement s(db, sql, params);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.text(0);
}

std::optional<int64_t> queryInteger(sqlite3* db, std::string_view sql) {
    Statement s(db, sql);
    if (s.step() != SQLITE_ROW || s.isNull(0)) return std::nullopt;
    return s.integer(0);
}

// Savepoint names go into SQL as identifiers, which cannot be bound: only our own
// plain words are accepted.
bool isPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

// A schema step: groups of statements run inside BEGIN ... COMMIT/ROLLBACK.
// A tolerated group runs every statement and ignores the results (a column that
// exists already fails harmlessly); a chained group stops at its first failure,
// and the chain marked deciding settles whether the step commits.
struct SchemaStatement {
    const char* sql;
    bool bindsNewInstallId = false;
};
struct SchemaGroup {
    enum Kind { Tolerated, Chained, Deciding } kind;
    std::vector<SchemaStatement> statements;
};
using SchemaStep = std::vector<SchemaGroup>;

SchemaGroup decidingUpdate(const char* sql) { return {SchemaGroup::Deciding, {{sql}}}; }

// The row inserted here starts at version 3, so a new store goes on through the upgrades from 4 in
// init. Later statements read and change this one row, which is why their UPDATEs need no WHERE.
const SchemaStep kCreateSchema = {
    {SchemaGroup::Deciding,
     {{"CREATE TABLE upload_headers (sequence_number INTEGER PRIMARY KEY, blob_string TEXT)"},
      {"CREATE TABLE events (event_id INTEGER PRIMARY KEY AUTOINCREMENT, upload_header INTEGER, blob_string "
       "TEXT NOT NULL)"},
      {"CREATE TABLE lark_analytics_info (schema_version INTEGER PRIMARY KEY, last_upload_number INTEGER, "
       "last_session_number INTEGER, opt_out BOOLEAN, last_close_event INTEGER, last_flow_event INTEGER, "
       "last_session_start REAL, app_key CHAR(64), custom_d0 CHAR(64), custom_d1 CHAR(64), custom_d2 CHAR(64), "
       "custom_d3 CHAR(64) )"},
      {"INSERT INTO lark_analytics_info (schema_version, last_upload_number, last_session_number, opt_out) "
       "VALUES (3, 0, 0, 0)"}}},
};

// Upgrades to versions 2 to 12, indexed by target version.
const SchemaStep& upgradeStep(int version) {
    // The two empty entries stand for versions 0 and 1, so that the index equals the target
    // version. at throws past the last entry, so a higher kSchemaVersion needs its step added
    // here. Each step from 2 on writes its own number as the last statement of its deciding group,
    // so the stored version changes only if the step commits.
    static const std::vector<SchemaStep> steps = {
        {},
        {},
        {{SchemaGroup::Chained,
          {{"ALTER TABLE lark_analytics_info ADD install_id CHAR(40)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d0 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d1 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d2 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d3 CHAR(64)"}}},
         {SchemaGroup::Deciding,
          {{"UPDATE lark_analytics_info set install_id = ?, schema_version = 2 ", true}}}},
        {{SchemaGroup::Tolerated, {{"ALTER TABLE lark_analytics_info ADD app_key CHAR(64)"}}},
         decidingUpdate("UPDATE lark_analytics_info set schema_version = 3")},
        {{SchemaGroup::Tolerated, {{"ALTER TABLE lark_analytics_info ADD customer_id CHAR(64)"}}},
         decidingUpdate("UPDATE lark_analytics_info set schema_version = 4")},
        {decidingUpdate("UPDATE lark_analytics_info set schema_version = 5")},
        {{SchemaGroup::Tolerated, {{"ALTER TABLE lark_analytics_info ADD queued_close_event_blob TEXT"}}},
         decidingUpdate("UPDATE lark_analytics_info set schema_version = 6")},
        {{SchemaGroup::Deciding,
          {{"DROP TABLE IF EXISTS lark_analytics_amp_rule"},
           {"CREATE TABLE IF NOT EXISTS lark_analytics_amp_rule (rule_id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "rule_name TEXT UNIQUE,  expiration INTEGER, phone_location TEXT, phone_size_width INTEGER, "
            "phone_size_height INTEGER, tablet_location TEXT, tablet_size_width INTEGER, tablet_size_height "
            "INTEGER, display_seconds INTEGER, display_session INTEGER, version INTEGER, did_display INTEGER, "
            "times_to_display INTEGER, internet_required INTEGER, ab_test TEXT)"},
           {"CREATE TABLE IF NOT EXISTS lark_analytics_amp_ruleevent (rule_id INTEGER, event_name TEXT, FOREIGN "
            "KEY(rule_id) REFERENCES lark_analytics_amp_rule(rule_id) ON DELETE CASCADE )"},
           {"UPDATE lark_analytics_info set schema_version = 7"}}}},
        {{SchemaGroup::Tolerated,
          {{"ALTER TABLE lark_analytics_amp_rule ADD campaign_id INTEGER"},
           {"ALTER TABLE lark_analytics_amp_rule ADD ttl_expiration INTEGER"},
           {"ALTER TABLE lark_analytics_amp_rule ADD update_on_ttl_expiration INTEGER"}}},
         decidingUpdate("UPDATE lark_analytics_info set schema_version = 8")},
        {{SchemaGroup::Tolerated, {{"ALTER TABLE lark_analytics_amp_rule ADD location TEXT"}}},
         decidingUpdate("UPDATE lark_analytics_info set schema_version = 9")},
        {{SchemaGroup::Tolerated, {{"ALTER TABLE lark_analytics_amp_rule ADD conversion_expiration INTEGER"}}},
         {SchemaGroup::Deciding,
          {{"CREATE TABLE IF NOT EXISTS lark_analytics_identifiers (key TEXT PRIMARY KEY, value TEXT)"},
           {"UPDATE lark_analytics_info set schema_version = 10"}}}},
        {{SchemaGroup::Tolerated,
          {{"ALTER TABLE lark_analytics_info ADD fb_attribution TEXT"},
           {"ALTER TABLE lark_analytics_amp_rule ADD devices TEXT"}}},
         {SchemaGroup::Deciding,
          {{"CREATE TABLE IF NOT EXISTS lark_analytics_amp_conditions (condition_id INTEGER PRIMARY KEY "
            "AUTOINCREMENT, rule_id INTEGER, attribute_name TEXT, operator TEXT, FOREIGN KEY(rule_id) REFERENCES "
            "lark_analytics_amp_rule(rule_id) ON DELETE CASCADE )"},
           {"CREATE TABLE IF NOT EXISTS lark_analytics_amp_conditions_values (condition_id INTEGER, value TEXT, "
            "FOREIGN KEY(condition_id) REFERENCES lark_analytics_amp_conditions(condition_id) ON DELETE CASCADE )"},
           {"UPDATE lark_analytics_info set schema_version = 11"}}}},
        {{SchemaGroup::Deciding,
          {{"ALTER TABLE lark_analytics_info ADD custom_d4 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d5 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d6 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d7 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d8 CHAR(64)"},
           {"ALTER TABLE lark_analytics_info ADD custom_d9 CHAR(64)"},
           {"UPDATE lark_analytics_info set schema_version = 12"}}}},
    };
    return steps.at(size_t(version));
}

int runSchemaStatement(sqlite3* db, const SchemaStatement& statement) {
    if (!statement.bindsNewInstallId) return Statement(db, statement.sql).step();
    std::string installId = LarkAnalyticsDatabase::randomUUID();
    return Statement(db, statement.sql, {std::string_view(installId)}).step();
}

// A failure in a Tolerated or Chained group does not undo the step by itself; the deciding group
// still runs and its last result counts. For example, if ADD app_key in step 3 fails because the
// column exists, the UPDATE to version 3 still commits. ALTER TABLE is part of the transaction
// too: if the deciding group fails, columns added before it vanish again.
bool runSchemaStep(sqlite3* db, const SchemaStep& step) {
    if (!run(db, "BEGIN")) return false;
    int decision = SQLITE_OK;
    for (const SchemaGroup& group : step) {
        int rc = SQLITE_OK;
        for (const SchemaStatement& statement : group.statements) {
            rc = runSchemaStatement(db, statement);
            if (group.kind != SchemaGroup::Tolerated && rc != SQLITE_OK && rc != SQLITE_DONE) break;
        }
        if (group.kind == SchemaGroup::Deciding) decision = rc;
    }
    // A COMMIT that fails, for instance on a busy file, can leave the transaction open, so that
    // case goes on to ROLLBACK as well.
    if ((decision == SQLITE_OK || decision == SQLITE_DONE) && run(db, "COMMIT")) return true;
    run(db, "ROLLBACK");
    return false;
}

// The database's own files beside it: a stale journal must not be applied to a new store.
const char* const kCompanionSuffixes[] = {"", "-journal", "-wal", "-shm"};

std::mutex gPasteboardMutex;
LarkAnalyticsDatabase::AttributionPasteboard gPasteboard;

}  // namespace

LarkAnalyticsDatabase::LarkAnalyticsDatabase() { init(); }

LarkAnalyticsDatabase::~LarkAnalyticsDatabase() { close(); }

fs::path LarkAnalyticsDatabase::larkAnalyticsDirectoryPath() {
    return Paths::shared().applicationSupport() / kFolderName;
}

fs::path LarkAnalyticsDatabase::larkAnalyticsDatabasePath() {
    char name[64];
    std::snprintf(name, sizeof name, "%s.sqlite", kFileBaseName);
    return larkAnalyticsDirectoryPath() / name;
}

// Must run before init creates the target folder, because the copy is skipped when a target
// exists, so that two stores are never mixed. Once the older folder is gone, later calls return at
// the first test.
void LarkAnalyticsDatabase::moveDbToDocuments() {
    fs::path legacy = Paths::shared().caches() / kFolderName;
    std::error_code ec;
    if (!fs::is_directory(legacy, ec)) return;
    fs::path target = larkAnalyticsDirectoryPath();
    fs::rename(legacy, target, ec);
    if (!ec) return;
    // The caches and data folders may lie on different file systems: copy instead.
    if (!fs::exists(target)) {
        std::error_code copyError;
        fs::copy(legacy, target, fs::copy_options::recursive, copyError);
        if (copyError) {
            QM_LOG_ERROR("LarkAnalyticsDatabase: cannot move the older store from %s: %s", legacy.c_str(),
                         copyError.message().c_str());
            fs::remove_all(target, copyError);
        }
    }
    fs::remove_all(legacy, ec);
}

void LarkAnalyticsDatabase::init() {
    moveDbToDocuments();
    fs::path directory = larkAnalyticsDirectoryPath();
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) QM_LOG_ERROR("LarkAnalyticsDatabase: cannot create %s: %s", directory.c_str(), ec.message().c_str());
    path_ = larkAnalyticsDatabasePath();

    // openFile leaves the connection closed when it fails, so the files can be moved without
    // SQLite holding them open.
    if (!openFile()) {
        // Keep the damaged file (and its queued events) for a look later; start afresh.
        for (const char* suffix : kCompanionSuffixes) {
            fs::path file = path_.string() + suffix;
            if (!fs::exists(fs::symlink_status(file, ec))) continue;
            fs::path aside = moveAside(file);
            if (aside.empty()) fs::remove(file, ec);
            else if (*suffix == '\0') QM_LOG_ERROR("LarkAnalyticsDatabase: moved the unreadable store to %s", aside.c_str());
        }
        if (!openFile()) {
            QM_LOG_ERROR("LarkAnalyticsDatabase: cannot open %s; analytics events are not stored", path_.c_str());
            return;
        }
    }
    // Foreign keys are off by default on a new connection and can be switched only outside a
    // transaction, so this comes first. schemaVersion gives 0 for a file without tables, but also
    // when the read fails. An existing store survives that second case: CREATE TABLE
    // upload_headers fails on the table already there, and the step rolls back.
    if (run(db_, "PRAGMA foreign_keys = ON;") && schemaVersion() == 0) {
        isNew_ = createSchema();
    }
    // The version is read again each round, because a step that commits raises it. A store at
    // version 9 passes rounds 2 to 9 untouched, and round 10 is the first to run its step, since 9
    // <= 10 - 1.
    for (int version = 2; version <= kSchemaVersion; ++version) {
        if (schemaVersion() <= version - 1) upgradeToSchema(version);
    }
    // Comes after the upgrades, as the fb_attribution column is added by step 11, and applies only
    // to a store created just now.
    if (isNew_) collectFacebookAttributionIfAvailable();
}

bool LarkAnalyticsDatabase::openFile() {
    close();
    // SQLite may hand out a handle even when opening fails, so the error text is read from it and
    // close is still called below.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Set before the check, so that the check itself waits out a short lock by another process
        // instead of reporting busy at once.
        sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
        // Opening reads nothing yet: ask SQLite to look the whole file over.
        Statement check(db_, "PRAGMA quick_check");
        rc = check.step();
        if (rc == SQLITE_ROW) {
            auto verdict = check.text(0);
            if (verdict == "ok") return true;
            QM_LOG_ERROR("LarkAnalyticsDatabase: %s is damaged: %s", path_.c_str(), verdict.value_or("").c_str());
            // The check statement is still alive here. close uses sqlite3_close_v2, which lets the
            // connection linger until the statement is finalised; plain sqlite3_close would refuse
            // with SQLITE_BUSY.
            close();
            return false;
        }
        // A lock that outlasts the timeout must not count as damage: on false, init would move
        // aside a file that is in use.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another process holds it: the file is not to blame, keep it.
            QM_LOG_ERROR("LarkAnalyticsDatabase: %s is locked by another process", path_.c_str());
            return true;
        }
    }
    QM_LOG_ERROR("LarkAnalyticsDatabase: cannot open %s: %s", path_.c_str(),
                 db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    close();
    return false;
}

void LarkAnalyticsDatabase::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// SQLite turns autocommit off inside BEGIN and inside a savepoint, so 0 means that changes may
// still be waiting for a commit.
bool LarkAnalyticsDatabase::hasOpenTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

bool LarkAnalyticsDatabase::createSchema() { return runSchemaStep(db_, kCreateSchema); }

bool LarkAnalyticsDatabase::upgradeToSchema(int version) { return runSchemaStep(db_, upgradeStep(version)); }

// Outside a transaction SAVEPOINT starts one, and inside one it nests, so a method with its own
// savepoint may run within a caller's. The changes are committed only when the outermost
// transaction ends.
bool LarkAnalyticsDatabase::beginTransaction(const std::string& name) {
    if (!isPlainName(name)) {
        QM_LOG_ERROR("LarkAnalyticsDatabase: refused the savepoint name \"%s\"", name.c_str());
        return false;
    }
    return run(db_, "SAVEPOINT " + name);
}

bool LarkAnalyticsDatabase::releaseTransaction(const std::string& name) {
    return isPlainName(name) && run(db_, "RELEASE SAVEPOINT " + name);
}

bool LarkAnalyticsDatabase::rollbackTransaction(const std::string& name) {
    if (!isPlainName(name)) return false;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so the release must follow to
    // end it.
    bool rolledBack = run(db_, "ROLLBACK TO SAVEPOINT " + name);
    return run(db_, "RELEASE SAVEPOINT " + name) && rolledBack;
}

// If the savepoint cannot be opened, work does not run. False from work, or a failed release,
// rolls back what was done since the begin, so work need only return false at its first failing
// statement.
bool LarkAnalyticsDatabase::inSavepoint(const std::string& name, const std::function<bool()>& work) {
    if (!beginTransaction(name)) return false;
    if (work() && releaseTransaction(name)) return true;
    rollbackTransaction(name);
    return false;
}

int LarkAnalyticsDatabase::schemaVersion() {
    // MAX over an empty table is NULL, and a missing table fails at preparation; both become 0,
    // which init takes as a store without a schema.
    return int(queryInteger(db_, "SELECT MAX(schema_version) FROM lark_analytics_info").value_or(0));
}

std::optional<std::string> LarkAnalyticsDatabase::installId() {
    return queryText(db_, "SELECT install_id FROM lark_analytics_info");
}

std::optional<std::string> LarkAnalyticsDatabase::appKey() {
    return queryText(db_, "SELECT app_key FROM lark_analytics_info");
}

bool LarkAnalyticsDatabase::updateAppKey(const std::string& appKey) {
    return run(db_, "UPDATE lark_analytics_info set app_key = ?", {std::string_view(appKey)});
}

uint64_t LarkAnalyticsDatabase::databaseSize() const {
    std::error_code ec;
    uint64_t size = fs::file_size(path_, ec);
    return ec ? 0 : size;
}

double LarkAnalyticsDatabase::createdTimestamp() const {
    struct statx info {};
    if (statx(AT_FDCWD, path_.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return 0;
    // Not every file system keeps a birth time: the last change is the nearest we have.
    const auto& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int LarkAnalyticsDatabase::eventCount() {
    return int(queryInteger(db_, "SELECT count(*) FROM events").value_or(0));
}

double LarkAnalyticsDatabase::lastSessionStartTimestamp() {
    Statement s(db_, "SELECT last_session_start FROM lark_analytics_info");
    // A NULL reads as 0 through SQLite's conversion, so a start time never set and a failed query
    // look the same.
    return s.step() == SQLITE_ROW ? s.real(0) : 0;
}

bool LarkAnalyticsDatabase::setLastSessionStartTimestamp(double timestamp) {
    return run(db_, "UPDATE lark_analytics_info SET last_session_start = ?", {timestamp});
}

bool LarkAnalyticsDatabase::isOptedOut() {
    return queryInteger(db_, "SELECT opt_out FROM lark_analytics_info") == 1;
}

bool LarkAnalyticsDatabase::setOptedOut(bool optedOut) {
    return run(db_, "UPDATE lark_analytics_info SET opt_out = ?", {int64_t(optedOut ? 1 : 0)});
}

// The column name is made from the checked index only, never from outside text.
std::optional<std::string> LarkAnalyticsDatabase::customDimension(int index) {
    // The cast turns a negative index into a large number, so one comparison keeps 0 to 9: -1
    // becomes 4294967295 and is refused.
    if (unsigned(index) > 9) return std::nullopt;
    return queryText(db_, "select custom_d" + std::to_string(index) + " from lark_analytics_info");
}

bool LarkAnalyticsDatabase::setCustomDimensionValue(int index, const std::optional<std::string>& value) {
    if (unsigned(index) > 9) return false;
    return run(db_, "UPDATE lark_analytics_info SET custom_d" + std::to_string(index) + " = ?", {textOrNull(value)});
}

// The update and the read share a savepoint, so the number handed out is the one just stored: from
// 4 the row goes to 5, and 5 is returned. With no info row the UPDATE still succeeds, and it is
// the empty SELECT that makes the call fail. value may be null, and is to be used only when the
// result is true.
bool LarkAnalyticsDatabase::incrementCounter(const std::string& savepoint, const char* updateSql,
                                             const char* selectSql, int* value) {
    return inSavepoint(savepoint, [&] {
        if (!run(db_, updateSql)) return false;
        auto number = queryInteger(db_, selectSql);
        if (!number) return false;
        if (value) *value = int(*number);
        return true;
    });
}

bool LarkAnalyticsDatabase::incrementLastUploadNumber(int& uploadNumber) {
    return incrementCounter("increment_upload_number",
                            "UPDATE lark_analytics_info SET last_upload_number = (last_upload_number + 1)",
                            "SELECT last_upload_number FROM lark_analytics_info", &uploadNumber);
}

bool LarkAnalyticsDatabase::incrementLastSessionNumber(int* sessionNumber) {
    return incrementCounter("increment_session_number",
                            "UPDATE lark_analytics_info SET last_session_number = (last_session_number + 1)",
                            "SELECT last_session_number FROM lark_analytics_info", sessionNumber);
}

bool LarkAnalyticsDatabase::addEventWithBlobString(const std::string& blob) {
    return run(db_, "INSERT INTO events (blob_string) VALUES (?)", {std::string_view(blob)});
}

// Inserting the record and noting its id stand or fall together. The row id is read only after the
// insert has succeeded and before another insert on this connection can change it. It equals
// event_id, since an INTEGER PRIMARY KEY is the rowid. rememberSql must hold exactly one
// placeholder for it.
bool LarkAnalyticsDatabase::addEventAndRemember(const std::string& savepoint, const std::string& blob,
                                                const char* rememberSql) {
    return inSavepoint(savepoint, [&] {
        return addEventWithBlobString(blob) && run(db_, rememberSql, {int64_t(sqlite3_last_insert_rowid(db_))});
    });
}

bool LarkAnalyticsDatabase::addCloseEventWithBlobString(const std::string& blob) {
    return addEventAndRemember(
        "add_close_event", blob,
        "UPDATE lark_analytics_info SET last_close_event = (SELECT event_id FROM events WHERE rowid = ?)");
}

bool LarkAnalyticsDatabase::addFlowEventWithBlobString(const std::string& blob) {
    return addEventAndRemember(
        "add_flow_event", blob,
        "UPDATE lark_analytics_info SET last_flow_event = (SELECT event_id FROM events WHERE rowid = ?)");
}

// There is one slot: a new blob replaces the waiting one, and passing no value empties it.
bool LarkAnalyticsDatabase::queueCloseEventWithBlobString(const std::optional<std::string>& blob) {
    return inSavepoint("queue_close_event", [&] {
        return run(db_, "UPDATE lark_analytics_info SET queued_close_event_blob = ?", {textOrNull(blob)});
    });
}

// The blob is read before the slot is cleared, since clearing destroys it. An empty slot gives no
// value.
std::optional<std::string> LarkAnalyticsDatabase::dequeueCloseEventBlobString() {
    auto blob = queryText(db_, "SELECT queued_close_event_blob FROM lark_analytics_info");
    queueCloseEventWithBlobString(std::nullopt);
    return blob;
}

// The remembered ids may belong to records already deleted. AUTOINCREMENT never gives an id out
// twice, so such an id cannot hit a newer record, and a NULL id matches nothing either. The call
// returns true in those cases too.
bool LarkAnalyticsDatabase::removeLastCloseAndFlowEvents() {
    return run(db_,
               "DELETE FROM events WHERE event_id = (SELECT last_close_event FROM lark_analytics_info) OR "
               "event_id = (SELECT last_flow_event FROM lark_analytics_info)");
}

// sequence_number is the primary key, so a number already present makes the insert fail. For the
// same reason the row id equals the sequence number, which lets stageEventsForUpload store it in
// events and uploadBlobString sort both tables by it. rowId may be null and is left untouched on
// failure.
bool LarkAnalyticsDatabase::addHeaderWithSequenceNumberBlobStringRowId(int sequenceNumber, const std::string& blob,
                                                                       int64_t* rowId) {
    if (!run(db_, "INSERT INTO upload_headers (sequence_number, blob_string) VALUES (?, ?)",
             {int64_t(sequenceNumber), std::string_view(blob)}))
        return false;
    if (rowId) *rowId = sqlite3_last_insert_rowid(db_);
    return true;
}

int LarkAnalyticsDatabase::unstagedEventCount() {
    return int(queryInteger(db_, "SELECT COUNT(*) FROM events WHERE UPLOAD_HEADER IS NULL").value_or(0));
}

// Takes only records without a header, so a batch staged earlier and not yet delivered keeps its
// own. With nothing to stage the call still returns true.
bool LarkAnalyticsDatabase::stageEventsForUpload(int64_t headerRowId) {
    return run(db_, "UPDATE events SET upload_header = ? WHERE upload_header IS NULL", {headerRowId});
}

// With records 10 and 12 staged under header 4, and 13 under header 5, the order is header 4, 10,
// 12, header 5, 13: kind puts a header before its records and ord sorts the records. Blobs are
// joined without a separator, so each must bring any delimiter it needs.
std::string LarkAnalyticsDatabase::uploadBlobString() {
    // Only staged records: an unstaged one has no header to stand under, and it
    // would not be deleted after delivery, so it would go out twice. Within a
    // batch the records keep the order in which they were written.
    Statement s(db_,
                "SELECT blob FROM ("
                " SELECT h.blob_string AS blob, h.sequence_number AS seq, 0 AS kind, 0 AS ord FROM upload_headers h"
                " UNION ALL"
                " SELECT e.blob_string AS blob, e.upload_header AS seq, 1 AS kind, e.event_id AS ord FROM events e"
                " WHERE e.upload_header IS NOT NULL"
                ") ORDER BY seq, kind, ord");
    std::string body;
    while (s.step() == SQLITE_ROW) {
        if (auto blob = s.text(0)) body += *blob;
    }
    return body;
}

// Both deletions go together: records that outlived their header would be sent again, with no
// header before them. Records written since the last staging have no header yet and stay for the
// next batch.
bool LarkAnalyticsDatabase::deleteUploadedData() {
    return inSavepoint("delete_upload_data", [&] {
        return run(db_, "DELETE FROM events WHERE upload_header IS NOT NULL") && run(db_, "DELETE FROM upload_headers");
    });
}

// all_of stops at the first statement that fails, and the savepoint then restores what the earlier
// ones deleted. The info row itself is kept, since the UPDATEs elsewhere need it, and opt_out and
// app_key keep their values.
bool LarkAnalyticsDatabase::resetAnalyticsData() {
    static const char* const statements[] = {
        "DELETE FROM events",
        "DELETE FROM upload_headers",
        "DELETE FROM lark_analytics_amp_rule",
        "DELETE FROM lark_analytics_amp_ruleevent",
        "DELETE FROM lark_analytics_amp_conditions",
        "DELETE FROM lark_analytics_amp_conditions_values",
        "DELETE FROM lark_analytics_identifiers",
        "UPDATE lark_analytics_info SET last_session_number = 0, last_upload_number = 0,last_close_event = null, "
        "last_flow_event = null, last_session_start = null, custom_d0 = null, custom_d1 = null, custom_d2 = null, "
        "custom_d3 = null, queued_close_event_blob = null, fb_attribution = null",
    };
    return inSavepoint("reset_analytics_data", [&] {
        return std::all_of(std::begin(statements), std::end(statements),
                           [&](const char* sql) { return run(db_, sql); });
    });
}

// VACUUM rewrites the whole file, so a size up to kVacuumSizeBytes skips it and counts as success.
// SQLite refuses it inside a transaction, so this must not be called as work of inSavepoint.
bool LarkAnalyticsDatabase::vacuumIfRequired() {
    if (databaseSize() <= kVacuumSizeBytes) return true;
    return run(db_, "VACUUM");
}

std::string LarkAnalyticsDatabase::randomUUID() {
    uint8_t b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        // The system generator failed: SQLite's own generator still gives unpredictable bytes.
        sqlite3_randomness(sizeof b, b);
    }
    // The masks keep the random low bits and set the fixed high ones: 0xAB in byte 6 becomes 0x4B,
    // and 0xFF in byte 8 becomes 0xBF. text holds 32 digits, 4 hyphens and the closing NUL, 37 in
    // all.
    b[6] = uint8_t((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = uint8_t((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

std::optional<std::string> LarkAnalyticsDatabase::valueForIdentifier(const std::string& key) {
    return queryText(db_, "SELECT value FROM lark_analytics_identifiers WHERE key = ?", {std::string_view(key)});
}

// Both statements take the value first and the key second, so one parameter list serves either. A
// stored empty string counts as present, because the lookup returns it as a value, and is updated
// rather than inserted again.
bool LarkAnalyticsDatabase::setValueForIdentifierValue(const std::string& key, const std::string& value) {
    const char* sql = valueForIdentifier(key) ? "UPDATE lark_analytics_identifiers SET value=? WHERE key=?"
                                              : "INSERT INTO lark_analytics_identifiers (value, key) VALUES (?, ?)";
    return run(db_, sql, {std::string_view(value), std::string_view(key)});
}

bool LarkAnalyticsDatabase::deleteIdentifer(const std::string& key) {
    return run(db_, "DELETE FROM lark_analytics_identifiers WHERE key  = ?", {std::string_view(key)});
}

// Rows with an empty key or value are left out, and no value is returned when nothing remains, so
// callers never get an empty map.
std::optional<std::map<std::string, std::string>> LarkAnalyticsDatabase::identifiers() {
    Statement s(db_, "SELECT key, value FROM lark_analytics_identifiers WHERE key IS NOT NULL AND value IS NOT NULL");
    std::map<std::string, std::string> result;
    while (s.step() == SQLITE_ROW) {
        auto key = s.text(0);
        auto value = s.text(1);
        if (key && value && !key->empty() && !value->empty()) result[*key] = *value;
    }
    if (result.empty()) return std::nullopt;
    return result;
}

bool LarkAnalyticsDatabase::setFacebookAttribution(const std::optional<std::string>& attribution) {
    return run(db_, "UPDATE lark_analytics_info SET fb_attribution = ?", {textOrNull(attribution)});
}

std::optional<std::string> LarkAnalyticsDatabase::facebookAttributionFromDb() {
    return queryText(db_, "SELECT fb_attribution FROM lark_analytics_info");
}

// The function is copied under the lock and called after its release, so it may call
// setAttributionPasteboard without deadlock. With none set there is no value.
std::optional<std::string> LarkAnalyticsDatabase::facebookAttributionFromPasteboard() {
    AttributionPasteboard pasteboard;
    {
        std::lock_guard lock(gPasteboardMutex);
        pasteboard = gPasteboard;
    }
    return pasteboard ? pasteboard() : std::nullopt;
}

void LarkAnalyticsDatabase::setAttributionPasteboard(AttributionPasteboard pasteboard) {
    std::lock_guard lock(gPasteboardMutex);
    gPasteboard = std::move(pasteboard);
}

void LarkAnalyticsDatabase::collectFacebookAttributionIfAvailable() {
    if (auto attribution = facebookAttributionFromPasteboard()) setFacebookAttribution(attribution);
}

// A folder that is not there counts as deleted. The whole folder goes, and with it the journal
// files beside the database.
bool LarkAnalyticsDatabase::deleteDatabase() {
    fs::path directory = larkAnalyticsDirectoryPath();
    std::error_code ec;
    if (!fs::exists(directory, ec)) return true;
    fs::remove_all(directory, ec);
    if (ec) {
        QM_LOG_ERROR("There was an error removing the lark analytics database");
        return false;
    }
    return true;
}

// Entries that are neither number nor string give 0, so a stored 0 cannot be told from an unusable
// entry.
int64_t LarkAnalyticsDatabase::safeIntegerValueFromDictionaryForKey(const Value& dictionary, const std::string& key) {
    const Value& v = dictionary[key];
    return v.isNumber() || v.isString() ? v.asInt(0) : 0;
}

std::optional<std::string> LarkAnalyticsDatabase::safeStringValueFromDictionaryForKey(const Value& dictionary,
                                                                                      const std::string& key) {
    const Value& v = dictionary[key];
    if (!v.isString() && !v.isNumber()) return std::nullopt;
    return v.asString();
}

std::optional<Value> LarkAnalyticsDatabase::safeDictionaryFromDictionaryForKey(const Value& dictionary,
                                                                               const std::string& key) {
    const Value& v = dictionary[key];
    if (!v.isDictionary()) return std::nullopt;
    return v;
}

std::optional<Value> LarkAnalyticsDatabase::safeListFromDictionaryForKey(const Value& dictionary,
                                                                         const std::string& key) {
    const Value& v = dictionary[key];
    if (!v.isArray()) return std::nullopt;
    return v;
}

}  // namespace qm
