/*
 * Stores chat messages and per-user boolean settings in SQLite, passing each statement with bound
 * parameters to a database queue. The constructor opens the file and brings its schema up to
 * version 3 step by step before other methods can use it. Inserting a message also trims its
 * conversation, and reading returns dictionaries whose "id" can be handed back to mark messages as
 * read. Times are stored as seconds since 1970 and converted to the Value date form on the way
 * out.
 */
#include "libs/chat/LarkChatDatabase.h"

#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "libs/sqlite/SqliteDatabaseQueue.h"

namespace qm {
namespace {

constexpr const char* kFolderName = ".larkchatbdb";
constexpr const char* kFileBaseName = "larkchatdb";

// The static holds a pointer rather than the object itself, so that resetSharedInstance() can
// empty it and the next sharedInstance() builds a new store.
std::unique_ptr<LarkChatDatabase>& shared() {
    static std::unique_ptr<LarkChatDatabase> instance;
    return instance;
}

// Each version's statements, run in one transaction.
const std::vector<SqlStatement>& versionStatements(int version) {
    // The index is the version: entry 0 is empty and entry 1 creates the first tables. Each batch
    // ends by recording its own version in database_info, so the schema change and its record
    // succeed or fail together. A file that has recorded a version does not run that batch again,
    // so a schema change needs a new entry here and a matching step in migrateSchema(). at()
    // throws for a version without an entry.
    static const std::vector<std::vector<SqlStatement>> versions = {
        {},
        {{"CREATE TABLE messages (id INTEGER PRIMARY KEY, sender TEXT, receiver TEXT,message TEXT,status TEXT, "
          "created_at REAL, updated_at REAL)", {}},
         {"CREATE TABLE database_info (schema_version INTEGER PRIMARY KEY,last_reset_time INTEGER)", {}},
         {"INSERT INTO database_info (schema_version, last_reset_time) VALUES (1,0)", {}}},
        {{"ALTER TABLE messages ADD COLUMN read INTEGER DEFAULT 0", {}},
         {"INSERT INTO database_info (schema_version, last_reset_time) VALUES (2,0)", {}}},
        {{"CREATE TABLE settings (user TEXT, key TEXT, type TEXT, value TEXT, PRIMARY KEY(user, key))", {}},
         {"INSERT INTO database_info (schema_version, last_reset_time) VALUES (3,0)", {}}},
    };
    return versions.at(size_t(version));
}

double now() { return Clock::shared().now(); }

// Value::Date counts from the reference date, not from 1970, hence the subtraction.
Value dateFrom1970(double seconds) { return Value(Value::Date{seconds - kReferenceDateOffset}); }

}  // namespace

LarkChatDatabase& LarkChatDatabase::sharedInstance() {
    auto& instance = shared();
    if (!instance) instance = std::make_unique<LarkChatDatabase>();
    return *instance;
}

// Destroys the store, so references obtained from sharedInstance() earlier must not be used
// afterwards.
void LarkChatDatabase::resetSharedInstance() { shared().reset(); }

LarkChatDatabase::LarkChatDatabase()
    : queue_(std::make_unique<SqliteDatabaseQueue>(databasePath(), "LarkChatDatabase")) {
    // A new file goes from 0 to 1 here, then to 2 and 3 in migrateSchema(). If creation fails, the
    // version still reads 0 and the migration does nothing.
    if (schemaVersion() == 0) createSchema();
    migrateSchema();
}

LarkChatDatabase::~LarkChatDatabase() = default;

std::filesystem::path LarkChatDatabase::directoryPath() { return Paths::shared().caches() / kFolderName; }

std::filesystem::path LarkChatDatabase::databasePath() {
    char name[64];
    std::snprintf(name, sizeof name, "%s.sqlite", kFileBaseName);
    return directoryPath() / name;
}

int LarkChatDatabase::schemaVersion() {
    // A new file has no tables yet: that is version 0, not an error worth a log line.
    auto tables = queue_->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'database_info'");
    if (!tables || tables->empty()) return 0;
    // database_info gains a row per version instead of updating one, so the highest is the current
    // one: rows 1, 2 and 3 mean version 3.
    auto rows = queue_->query("SELECT MAX(schema_version) FROM database_info");
    if (!rows || rows->empty() || rows->front().empty()) return 0;
    return int(SqliteDatabaseQueue::integerValue(rows->front()[0], 0));
}

// False means the batch failed and was logged; callers use it to stop before a later version.
bool LarkChatDatabase::runVersion(int version) {
    bool ok = queue_->inTransaction(versionStatements(version));
    if (!ok) QM_LOG_ERROR("LarkChatDatabase: could not bring the store to version %d", version);
    return ok;
}

void LarkChatDatabase::createSchema() { runVersion(1); }

void LarkChatDatabase::migrateSchema() {
    switch (schemaVersion()) {
        case 1:
            // Version 3 must not run after a failed 2: its row would make MAX report 3, and the
            // "read" column would then not be added on later starts.
            if (runVersion(2)) runVersion(3);
            break;
        case 2: runVersion(3); break;
        default: break;
    }
}

// After the insert, a delete orders both directions of the conversation by id, newest first, skips
// the kept 200 and removes the rest; with 201 messages the oldest one goes. SQLite accepts OFFSET
// only together with LIMIT, and LIMIT -1 means no upper bound. Order is by id, so createdAt does
// not decide which messages stay.
int LarkChatDatabase::insertMessageSenderReceiverStatusCreatedAtRead(const std::string& message,
                                                                     const std::string& sender,
                                                                     const std::string& receiver,
                                                                     const std::string& status, double createdAt,
                                                                     bool read) {
    int64_t id = queue_->insert(
        "INSERT INTO messages (sender,receiver,message,status, read,created_at,updated_at) VALUES (?,?,?,?,?,?,?)",
        {sender, receiver, message, status, int64_t(read ? 1 : 0), createdAt, now()});
    // A failed insert returns before the trimming, so it removes no older messages.
    if (id < 0) {
        QM_LOG_ERROR("Error inserting message: %s", queue_->lastErrorMessage().c_str());
        return -1;
    }
    // Only the newest messages of each conversation are kept.
    queue_->execute(
        "DELETE FROM messages WHERE id IN (SELECT id FROM messages WHERE (sender = ? AND receiver = ?) OR "
        "(sender = ? AND receiver = ?) ORDER BY id DESC LIMIT -1 OFFSET ?)",
        {sender, receiver, receiver, sender, int64_t(kKeptMessagesPerConversation)});
    return int(id);
}

void LarkChatDatabase::insertMessageSenderReceiverStatusRead(const std::string& message, const std::string& sender,
                                                             const std::string& receiver, const std::string& status,
                                                             bool read) {
    // The creation time is the current time. The row id is dropped, so a caller learns of a
    // failure only from the log.
    insertMessageSenderReceiverStatusCreatedAtRead(message, sender, receiver, status, now(), read);
}

void LarkChatDatabase::markMessagesAsRead(const Value::Array& messages) {
    std::vector<SqlStatement> updates;
    for (const Value& message : messages) {
        if (!message.isDictionary() || !message.contains("id")) continue;
        updates.push_back({"UPDATE messages SET read=1 WHERE id = (?)", {int64_t(message["id"].asInt())}});
    }
    // The updates share one transaction, and a list without usable ids starts none. Marking the
    // same id twice does no harm.
    if (!updates.empty()) queue_->inTransaction(updates);
}

Value::Array LarkChatDatabase::getMessagesBetweenAndUserLimit(const std::string& userA, const std::string& userB,
                                                              int limit) {
    // Besides setting a default, this keeps negative limits from SQLite, which would treat -1 as
    // no limit and return the whole conversation.
    if (limit < 1) limit = 10;
    // The second half of the condition names receiver before sender, so binding A, B, A, B covers
    // A to B and then B to A. Swapping the names in the SQL means swapping the parameters too.
    auto rows = queue_->query(
        "SELECT id,sender,receiver,message,status, read,created_at,updated_at FROM messages WHERE (sender = ? and "
        "receiver = ?) OR  (receiver = ? and sender = ?) ORDER BY id DESC LIMIT ?",
        {userA, userB, userA, userB, int64_t(limit)});
    Value::Array messages;
    if (!rows) return messages;
    using Q = SqliteDatabaseQueue;
    // The indexes below follow the column order of the SELECT, so both must change together.
    for (const SqlRow& row : *rows) {
        Value::Dictionary m;
        // Narrowed to 32 bits, like the id that the insert method returns.
        m["id"] = int(int32_t(Q::integerValue(row[0])));
        m["sender"] = Q::textValue(row[1]);
        m["receiver"] = Q::textValue(row[2]);
        m["message"] = Q::textValue(row[3]);
        m["status"] = Q::textValue(row[4]);
        m["read"] = Q::integerValue(row[5]) == 1;
        m["createdAt"] = dateFrom1970(Q::realValue(row[6]));
        m["updatedAt"] = dateFrom1970(Q::realValue(row[7]));
        messages.emplace_back(std::move(m));
    }
    return messages;
}

void LarkChatDatabase::removeAllMessagesWithParticipant(const std::string& rawId) {
    // Removes what the user sent as well as received, across all conversations; settings stay.
    queue_->execute("DELETE FROM messages WHERE (sender = ?) OR (receiver = ?)", {rawId, rawId});
}

void LarkChatDatabase::setBoolSettingForUserAndKeyAndValue(const std::string& user, const std::string& key,
                                                           bool value) {
    // (user, key) is the primary key, so a second write replaces the first row instead of adding
    // one.
    if (!queue_->execute("INSERT OR REPLACE INTO settings (user,key,type,value) VALUES (?,?,?,?)",
                         {user, key, std::string("BOOL"), std::string(value ? "YES" : "NO")}))
        QM_LOG_ERROR("Error inserting message: %s", queue_->lastErrorMessage().c_str());
}

bool LarkChatDatabase::getBoolSettingForUserAndKeyAndDefault(const std::string& user, const std::string& key,
                                                             bool fallback) {
    auto rows = queue_->query("SELECT value FROM settings WHERE user = (?) AND key = (?)", {user, key});
    // The fallback stands for both a setting never written and a failed query.
    if (!rows || rows->empty()) return fallback;
    // Once a row exists the fallback plays no part: text other than "YES" reads as false.
    return SqliteDatabaseQueue::textValue(rows->front()[0]) == "YES";
}

bool LarkChatDatabase::getBoolSettingForUserAndKey(const std::string& user, const std::string& key) {
    return getBoolSettingForUserAndKeyAndDefault(user, key, false);
}

}  // namespace qm
