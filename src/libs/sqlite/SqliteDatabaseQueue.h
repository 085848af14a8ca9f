#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace qm {

class SerialQueue;

// Bytes bound and read as a BLOB.
struct SqlBlob {
    std::vector<uint8_t> bytes;
    bool operator==(const SqlBlob&) const = default;
};

// One bound parameter or column value: NULL, an integer, a real, a text or a blob.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, SqlBlob>;
using SqlRow = std::vector<SqlValue>;
using SqlStatement = std::pair<std::string, std::vector<SqlValue>>;

// A SQLite file reached through one serial queue: every statement runs on the
// queue's thread while the caller waits, so callers on any thread see their
// results directly and never two statements at once. The file lives in a
// private folder (0700) and is readable by the user only (0600). Every value
// reaches SQL as a bound parameter; a failed statement is logged with the name.
class SqliteDatabaseQueue {
public:
    // Opens (creating) the file. A file that cannot be opened or read is moved
    // aside, logged, and a new one made.
    SqliteDatabaseQueue(std::filesystem::path path, std::string logName);
    ~SqliteDatabaseQueue();
    SqliteDatabaseQueue(const SqliteDatabaseQueue&) = delete;
    SqliteDatabaseQueue& operator=(const SqliteDatabaseQueue&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    bool execute(std::string_view sql, std::vector<SqlValue> params = {});
    // The new row's id, or -1 when the insert failed.
    int64_t insert(std::string_view sql, std::vector<SqlValue> params = {});
    // Every row, or nothing when the statement failed.
    std::optional<std::vector<SqlRow>> query(std::string_view sql, std::vector<SqlValue> params = {});
    // Runs the statements in order inside one transaction; the first failure
    // skips the rest and rolls everything back.
    bool inTransaction(const std::vector<SqlStatement>& statements);
    // The last error message of the connection ("not an error" after success).
    std::string lastErrorMessage();

    // Column readers that accept what SQLite's loose typing may give.
    static int64_t integerValue(const SqlValue& value, int64_t fallback = 0);
    static double realValue(const SqlValue& value, double fallback = 0);
    static std::string textValue(const SqlValue& value);

private:
    bool open();
    void close();
    // On the queue's thread only.
    int run(std::string_view sql, const std::vector<SqlValue>& params, std::vector<SqlRow>* rows);

    std::filesystem::path path_;
    std::string logName_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace qm
