#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace qm::server {

// One player of the ranking: the game's identifiers and trophies.
struct RankedPlayer {
    int id = 0;
    std::string gameCenterId;
    std::string fbUid;  // empty until written
    long long score = 0;
};

// Where the ranking keeps its players. Every operation is safe from several threads; a
// player written by insert or update is kept when the call returns true.
class RankingStore {
public:
    virtual ~RankingStore() = default;
    virtual std::optional<RankedPlayer> byId(int id) = 0;
    virtual std::optional<RankedPlayer> byGameCenterId(const std::string& id) = 0;
    virtual std::optional<RankedPlayer> byFacebookId(const std::string& id) = 0;
    virtual std::vector<RankedPlayer> top(size_t count) = 0;  // most trophies first, then the oldest
    virtual std::vector<RankedPlayer> all() = 0;              // by id
    virtual int countAbove(long long score) = 0;
    virtual int count() = 0;
    // The new player with its id; nothing when it could not be kept.
    virtual std::optional<RankedPlayer> insert(const RankedPlayer& player) = 0;
    virtual bool update(const RankedPlayer& player) = 0;
};

// Players in memory, for the tests' servers.
class MemoryRankingStore : public RankingStore {
public:
    std::optional<RankedPlayer> byId(int id) override;
    std::optional<RankedPlayer> byGameCenterId(const std::string& id) override;
    std::optional<RankedPlayer> byFacebookId(const std::string& id) override;
    std::vector<RankedPlayer> top(size_t count) override;
    std::vector<RankedPlayer> all() override;
    int countAbove(long long score) override;
    int count() override;
    std::optional<RankedPlayer> insert(const RankedPlayer& player) override;
    bool update(const RankedPlayer& player) override;

private:
    std::mutex mutex_;
    std::map<int, RankedPlayer> players_;
    int nextId_ = 1;
};

// Players in one SQLite file: a write is on disk (journal synced) before it is answered,
// so a server killed right after an answer keeps it.
class SqliteRankingStore : public RankingStore {
public:
    static std::unique_ptr<SqliteRankingStore> open(const std::filesystem::path& file, std::string* error);
    ~SqliteRankingStore() override;

    std::optional<RankedPlayer> byId(int id) override;
    std::optional<RankedPlayer> byGameCenterId(const std::string& id) override;
    std::optional<RankedPlayer> byFacebookId(const std::string& id) override;
    std::vector<RankedPlayer> top(size_t count) override;
    std::vector<RankedPlayer> all() override;
    int countAbove(long long score) override;
    int count() override;
    std::optional<RankedPlayer> insert(const RankedPlayer& player) override;
    bool update(const RankedPlayer& player) override;

private:
    explicit SqliteRankingStore(sqlite3* db) : db_(db) {}
    std::vector<RankedPlayer> select(const std::string& where, const std::vector<std::string>& texts,
                                     long long number = 0, bool withNumber = false);
    sqlite3* db_;
    std::mutex mutex_;
};

}  // namespace qm::server
