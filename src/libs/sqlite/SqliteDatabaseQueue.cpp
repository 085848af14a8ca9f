/*
 * Runs SQL on one SQLite connection that is used only from a serial queue. The constructor opens
 * and checks the file, and replaces it when it cannot be read. The public calls hop onto the queue
 * with sync and wait, and there run() prepares, binds, steps and finalizes one statement. Failures
 * are logged and show in the return value; when no file could be opened, db_ stays null and
 * statements fail without reaching SQLite.
 */
#include "libs/sqlite/SqliteDatabaseQueue.h"

#include <sqlite3.h>

#include <charconv>
#include <system_error>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/SerialQueue.h"

namespace qm {
namespace fs = std::filesystem;
namespace {

// The database's own files beside it: a stale journal must not be applied to a new file.
const char* const kCompanionSuffixes[] = {"", "-journal", "-wal", "-shm"};

// Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy text and blobs, so the value need not
// outlive the call. A value of none of the four types is bound as NULL.
int bind(sqlite3_stmt* stmt, int index, const SqlValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return sqlite3_bind_int64(stmt, index, *i);
    if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(stmt, index, *d);
    if (const auto* s = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (const auto* b = std::get_if<SqlBlob>(&value))
        return sqlite3_bind_blob64(stmt, index, b->bytes.data(), b->bytes.size(), SQLITE_TRANSIENT);
    return sqlite3_bind_null(stmt, index);
}

SqlValue column(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
        case SQLITE_INTEGER: return int64_t(sqlite3_column_int64(stmt, index));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt, index);
        case SQLITE_NULL: return std::monostate{};
        case SQLITE_BLOB: {
            // For an empty blob SQLite returns a null pointer and a length of 0, which gives an
            // empty range.
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, index));
            return SqlBlob{std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(stmt, index))};
        }
        default: {
            // The text is fetched before its length, because fetching may convert the value and
            // the count must be that of the UTF-8 form. Using the count keeps embedded zero bytes.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
            return std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(stmt, index)));
        }
    }
}

}  // namespace

SqliteDatabaseQueue::SqliteDatabaseQueue(fs::path path, std::string logName)
    : path_(std::move(path)), logName_(std::move(logName)),
      queue_(std::make_unique<SerialQueue>(logName_ + ".database")) {
    // Waits for the queue, so the file is open, or given up, when the constructor returns.
    queue_->sync([this] {
        std::string error;
        if (!makePrivateDirectory(path_.parent_path(), &error))
            QM_LOG_ERROR("%s: %s", logName_.c_str(), error.c_str());
        if (open()) return;
        std::error_code ec;
        for (const char* suffix : kCompanionSuffixes) {
            fs::path file = path_.string() + suffix;
            // symlink_status does not follow links, so a link whose target is missing is also
            // cleared out of the way.
            if (!fs::exists(fs::symlink_status(file, ec))) continue;
            fs::path aside = moveAside(file);
            // A file that cannot be moved is deleted, as the second open() would otherwise meet
            // the same unreadable data.
            if (aside.empty()) fs::remove(file, ec);
            else if (*suffix == '\0')
                QM_LOG_ERROR("%s: moved the unreadable database to %s", logName_.c_str(), aside.c_str());
        }
        if (!open()) QM_LOG_ERROR("%s: cannot open %s; nothing is stored", logName_.c_str(), path_.c_str());
    });
}

SqliteDatabaseQueue::~SqliteDatabaseQueue() {
    // Closing on the queue keeps it from cutting into a statement that is still running.
    queue_->sync([this] { close(); });
    queue_.reset();
}

// True means that the file is to be kept, not that it was checked: a locked database also returns
// true. On false the connection is closed and db_ is null.
bool SqliteDatabaseQueue::open() {
    close();
    std::string error;
    if (!makePrivateFile(path_, &error)) QM_LOG_ERROR("%s: %s", logName_.c_str(), error.c_str());
    // SQLite usually sets db_ even when opening fails, which is why the message below can come
    // from it and close() must follow.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // Waits up to 100 milliseconds for another connection's lock before reporting busy.
        sqlite3_busy_timeout(db_, 100);
        // Opening reads nothing yet: have SQLite look the whole file over.
        std::vector<SqlRow> rows;
        rc = run("PRAGMA quick_check", {}, &rows);
        // A damaged file can still end in SQLITE_DONE, with rows that describe the damage, so the
        // text "ok" has to be checked too.
        if (rc == SQLITE_DONE && !rows.empty() && textValue(rows[0][0]) == "ok") return true;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            QM_LOG_ERROR("%s: %s is locked by another process", logName_.c_str(), path_.c_str());
            return true;  // the file is not to blame: keep it
        }
    }
    QM_LOG_ERROR("%s: cannot read %s: %s", logName_.c_str(), path_.c_str(),
                 db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    close();
    return false;
}

void SqliteDatabaseQueue::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Must run on the queue, as it uses db_ without a lock. Success is SQLITE_DONE, not SQLITE_OK.
// Only the first statement in sql runs, since the rest is not asked for.
int SqliteDatabaseQueue::run(std::string_view sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows) {
    if (!db_) return SQLITE_CANTOPEN;
    sqlite3_stmt* stmt = nullptr;
    // The length is passed because a string_view need not end in a zero byte.
    int rc = sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &stmt, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) rc = bind(stmt, int(i + 1), params[i]);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Without a place for rows the statement is still stepped to its end, so its whole
            // effect takes place.
            if (!rows) continue;
            SqlRow row;
            int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) row.push_back(column(stmt, c));
            rows->push_back(std::move(row));
        }
    }
    // Logged before finalizing, while the connection's message still belongs to this failure.
    // Finalizing a null statement after a failed prepare does nothing.
    if (rc != SQLITE_DONE)
        QM_LOG_ERROR("%s: statement failed (%s): %.*s", logName_.c_str(), sqlite3_errmsg(db_), int(sql.size()),
                     sql.data());
    sqlite3_finalize(stmt);
    return rc;
}

bool SqliteDatabaseQueue::execute(std::string_view sql, std::vector<SqlValue> params) {
    bool ok = false;
    queue_->sync([&] { ok = run(sql, params, nullptr) == SQLITE_DONE; });
    return ok;
}

int64_t SqliteDatabaseQueue::insert(std::string_view sql, std::vector<SqlValue> params) {
    int64_t id = -1;
    queue_->sync([&] {
        // Read in the same queue block, so no other caller's insert can come between. SQLite keeps
        // the last id when a statement adds no row, so the result has meaning only for one that
        // did.
        if (run(sql, params, nullptr) == SQLITE_DONE) id = sqlite3_last_insert_rowid(db_);
    });
    return id;
}

// No value means the statement failed; an empty list means that it ran and matched nothing.
std::optional<std::vector<SqlRow>> SqliteDatabaseQueue::query(std::string_view sql, std::vector<SqlValue> params) {
    std::optional<std::vector<SqlRow>> result;
    queue_->sync([&] {
        std::vector<SqlRow> rows;
        if (run(sql, params, &rows) == SQLITE_DONE) result = std::move(rows);
    });
    return result;
}

// The whole transaction is one queue block, so no other caller's statement can slip into it. An
// empty list commits nothing and returns true.
bool SqliteDatabaseQueue::inTransaction(const std::vector<SqlStatement>& statements) {
    bool ok = false;
    queue_->sync([&] {
        if (run("BEGIN", {}, nullptr) != SQLITE_DONE) return;
        ok = true;
        for (const auto& [sql, params] : statements) {
            if (run(sql, params, nullptr) != SQLITE_DONE) {
                ok = false;
                break;
            }
        }
        // A failed COMMIT goes on to the rollback too; a transaction left open would make the next
        // BEGIN fail.
        if (ok && run("COMMIT", {}, nullptr) == SQLITE_DONE) return;
        ok = false;
        run("ROLLBACK", {}, nullptr);
    });
    return ok;
}

std::string SqliteDatabaseQueue::lastErrorMessage() {
    std::string message;
    // Copied on the queue, because SQLite may overwrite its message at the next call. It describes
    // the connection's latest call, which may be another caller's.
    queue_->sync([&] { message = db_ ? sqlite3_errmsg(db_) : "the database is not open"; });
    return message;
}

// Reals lose their fraction, so 3.9 gives 3. Text must be a number from end to end: "42" gives 42,
// while "42x", an empty text or a number too large for 64 bits gives the fallback.
int64_t SqliteDatabaseQueue::integerValue(const SqlValue& value, int64_t fallback) {
    if (const auto* i = std::get_if<int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) return int64_t(*d);
    if (const auto* s = std::get_if<std::string>(&value)) {
        int64_t number = 0;
        auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), number);
        if (ec == std::errc() && end == s->data() + s->size()) return number;
    }
    return fallback;
}

// Unlike integerValue, text is not parsed and gives the fallback.
double SqliteDatabaseQueue::realValue(const SqlValue& value, double fallback) {
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* i = std::get_if<int64_t>(&value)) return double(*i);
    return fallback;
}

// Reals, blobs and NULL give an empty text, so the caller cannot tell them from a stored empty
// one.
std::string SqliteDatabaseQueue::textValue(const SqlValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    return {};
}

}  // namespace qm
