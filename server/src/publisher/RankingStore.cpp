/*
 * Two stores behind one interface: a map in memory and a table in one SQLite file. Each locks its
 * own mutex_ inside single operations, so a caller that reads and then writes needs a lock of its
 * own around both, as RankingApi::write has. Both put the lower id first among equal scores. The
 * SQLite store shares one connection between threads and prepares and finalizes a statement within
 * each call; its row reads go through select. There a failed read looks like an empty result,
 * while failed writes are reported.
 */
#include "publisher/RankingStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace qm::server {

namespace {

// Equal scores fall back to the unique id, so the order is the same on every call.
bool mostFirst(const RankedPlayer& a, const RankedPlayer& b) {
    return a.score != b.score ? a.score > b.score : a.id < b.id;
}

// SQLite's quick check of the whole file: empty when it holds, else its first complaint.
std::string quickCheck(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string problem;
    const int step = sqlite3_step(statement);
    // A healthy file also answers with a row, the text "ok"; no row at all means the check itself
    // failed.
    if (step == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!text || std::string(text) != "ok") problem = text ? text : "no answer";
    } else {
        // Copied into the string before finalize, as SQLite may replace its message on the next
        // call.
        problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return problem;
}

}  // namespace

// ---- memory ------------------------------------------------------------------------------

std::optional<RankedPlayer> MemoryRankingStore::byId(int id) {
    std::lock_guard lock(mutex_);
    auto it = players_.find(id);
    if (it == players_.end()) return std::nullopt;
    return it->second;
}

// A scan of all players, since the map is keyed by id alone.
std::optional<RankedPlayer> MemoryRankingStore::byGameCenterId(const std::string& id) {
    std::lock_guard lock(mutex_);
    for (const auto& [n, p] : players_)
        if (p.gameCenterId == id) return p;
    return std::nullopt;
}

// Players without a Facebook id hold an empty text, so an empty search must match nobody. If
// several share an id, the lowest player id wins, as in the SQLite store.
std::optional<RankedPlayer> MemoryRankingStore::byFacebookId(const std::string& id) {
    std::lock_guard lock(mutex_);
    for (const auto& [n, p] : players_)
        if (!p.fbUid.empty() && p.fbUid == id) return p;
    return std::nullopt;
}

// all() takes the lock itself, so holding it here would deadlock. The sort then works on a copy
// and blocks no one.
std::vector<RankedPlayer> MemoryRankingStore::top(size_t count) {
    std::vector<RankedPlayer> list = all();
    std::stable_sort(list.begin(), list.end(), mostFirst);
    if (list.size() > count) list.resize(count);
    return list;
}

std::vector<RankedPlayer> MemoryRankingStore::all() {
    std::lock_guard lock(mutex_);
    std::vector<RankedPlayer> list;
    for (const auto& [n, p] : players_) list.push_back(p);
    return list;
}

// Strictly above: a player's own score and its equals do not count, which the rank relies on.
int MemoryRankingStore::countAbove(long long score) {
    std::lock_guard lock(mutex_);
    return int(std::count_if(players_.begin(), players_.end(), [&](const auto& e) { return e.second.score > score; }));
}

int MemoryRankingStore::count() {
    std::lock_guard lock(mutex_);
    return int(players_.size());
}

// Any id in the argument is replaced. A game_center_id already in use is not noticed here, unlike
// in the SQLite table, so the caller looks first.
std::optional<RankedPlayer> MemoryRankingStore::insert(const RankedPlayer& player) {
    std::lock_guard lock(mutex_);
    RankedPlayer p = player;
    p.id = nextId_++;
    players_[p.id] = p;
    return p;
}

// Replaces the whole record and never adds one.
bool MemoryRankingStore::update(const RankedPlayer& player) {
    std::lock_guard lock(mutex_);
    auto it = players_.find(player.id);
    if (it == players_.end()) return false;
    it->second = player;
    return true;
}

// ---- SQLite ------------------------------------------------------------------------------

std::unique_ptr<SqliteRankingStore> SqliteRankingStore::open(const std::filesystem::path& file, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message belongs to
        // it, so it is read before the close. Closing a null handle does nothing.
        if (error) *error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to five seconds for another connection's lock instead of failing at once; set first
    // so that the check below has it too.
    sqlite3_busy_timeout(db, 5000);
    // A damaged file is refused before anything is written to it, so that it stays as it was
    // for whoever mends it.
    std::string problem = quickCheck(db);
    if (!problem.empty()) {
        if (error) *error = "the database is damaged (" + problem + ")";
        sqlite3_close(db);
        return nullptr;
    }
    // In WAL mode, synchronous=FULL syncs the journal at each commit. AUTOINCREMENT never gives an
    // id out twice, UNIQUE makes a second insert of one game_center_id fail, and the score index
    // serves countAbove and top. Running this on an existing file leaves its players alone.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY AUTOINCREMENT, game_center_id TEXT NOT NULL UNIQUE,"
        " fb_uid TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS players_score ON players (score);";
    char* message = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "cannot make the table";
        // SQLite allocated the message, so it is freed by SQLite, after the copy; freeing null is
        // allowed.
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    // The constructor is private, out of std::make_unique's reach. From here the object owns the
    // handle.
    return std::unique_ptr<SqliteRankingStore>(new SqliteRankingStore(db));
}

// SQLite refuses to close a connection with open statements, so each method must finalize its own
// before it returns.
SqliteRankingStore::~SqliteRankingStore() { sqlite3_close(db_); }

// rest is pasted into the SQL and must be fixed text from this class; values go in through the
// placeholders. The texts fill the first ones in order, and the number, if used, the last.
std::vector<RankedPlayer> SqliteRankingStore::select(const std::string& rest, const std::vector<std::string>& texts,
                                                     long long number, bool withNumber) {
    std::lock_guard lock(mutex_);
    std::vector<RankedPlayer> list;
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT id, game_center_id, fb_uid, score FROM players " + rest;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return list;
    // SQLite numbers placeholders from 1. With one text and a number, the text is bound at 1 and
    // the number at 2.
    int index = 1;
    for (const std::string& text : texts)
        sqlite3_bind_text(statement, index++, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    if (withNumber) sqlite3_bind_int64(statement, index, number);
    // The loop ends at the last row and on an error alike, and the rows read so far are returned.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        RankedPlayer p;
        p.id = sqlite3_column_int(statement, 0);
        // The table declares both text columns NOT NULL, which is why no null check stands here.
        // The text is copied because SQLite's pointer is good only until the next step.
        p.gameCenterId = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        p.fbUid = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        p.score = sqlite3_column_int64(statement, 3);
        list.push_back(std::move(p));
    }
    sqlite3_finalize(statement);
    return list;
}

std::optional<RankedPlayer> SqliteRankingStore::byId(int id) {
    auto list = select("WHERE id = ?", {}, id, true);
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<RankedPlayer> SqliteRankingStore::byGameCenterId(const std::string& id) {
    // UNIQUE on the column allows one row at most.
    auto list = select("WHERE game_center_id = ?", {id});
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<RankedPlayer> SqliteRankingStore::byFacebookId(const std::string& id) {
    // Rows without a Facebook id store '', which an empty search would otherwise find.
    if (id.empty()) return std::nullopt;
    auto list = select("WHERE fb_uid = ? ORDER BY id LIMIT 1", {id});
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::vector<RankedPlayer> SqliteRankingStore::top(size_t count) {
    // The cap keeps the limit positive after the cast: the largest size_t would become -1, and
    // SQLite reads a negative LIMIT as no limit.
    return select("ORDER BY score DESC, id ASC LIMIT ?", {}, (long long)std::min<size_t>(count, 1u << 30), true);
}

std::vector<RankedPlayer> SqliteRankingStore::all() { return select("ORDER BY id", {}); }

int SqliteRankingStore::countAbove(long long score) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM players WHERE score > ?", -1, &statement, nullptr) != SQLITE_OK)
        return 0;
    sqlite3_bind_int64(statement, 1, score);
    if (sqlite3_step(statement) == SQLITE_ROW) n = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return n;
}

int SqliteRankingStore::count() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM players", -1, &statement, nullptr) != SQLITE_OK) return 0;
    if (sqlite3_step(statement) == SQLITE_ROW) n = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return n;
}

std::optional<RankedPlayer> SqliteRankingStore::insert(const RankedPlayer& player) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO players (game_center_id, fb_uid, score) VALUES (?, ?, ?)", -1, &statement,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_text(statement, 1, player.gameCenterId.c_str(), int(player.gameCenterId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, player.fbUid.c_str(), int(player.fbUid.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, player.score);
    // An INSERT finishes in one step. A game_center_id already in the table breaks UNIQUE, so the
    // step is not DONE and nothing is returned.
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    if (!done) return std::nullopt;
    RankedPlayer p = player;
    // The last row id belongs to the connection, so mutex_ must be held since the step, or another
    // thread's insert could change it.
    p.id = int(sqlite3_last_insert_rowid(db_));
    return p;
}

bool SqliteRankingStore::update(const RankedPlayer& player) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "UPDATE players SET game_center_id = ?, fb_uid = ?, score = ? WHERE id = ?", -1,
                           &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, player.gameCenterId.c_str(), int(player.gameCenterId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, player.fbUid.c_str(), int(player.fbUid.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, player.score);
    sqlite3_bind_int(statement, 4, player.id);
    // An UPDATE that finds no such id also ends in DONE; the change count tells the two apart. A
    // row written with the values it already had still counts as 1. As with the insert, the count
    // is the connection's and is read under the lock.
    const bool done = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db_) == 1;
    sqlite3_finalize(statement);
    return done;
}

}  // namespace qm::server
