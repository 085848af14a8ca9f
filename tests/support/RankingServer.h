#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/Value.h"
#include "support/LoopbackHttpServer.h"

namespace qm::test {

// The ranking server on loopback: players in memory, their competition ranks and
// count, and OAuth 1.0a (HMAC-SHA1, consumer only, with a body hash) checked on
// every write: an unknown key, a bad signature or body hash, a timestamp more than
// five minutes off or a nonce used before answers 401. Switches make every answer
// a 500, a late answer (held until released), a text that is not JSON, a 404, or
// a given text declared as JSON.
class RankingServer {
public:
    enum class Mode { Normal, ServerError, Slow, NotJson, NotFound, Raw };
    struct Player {
        int id = 0;
        std::string gameCenterId;
        std::string fbUid;  // empty until written
        long long score = 0;
    };

    RankingServer(std::string consumerKey, std::string consumerSecret);
    ~RankingServer();

    bool start(int port = 0);  // 0: a free loopback port
    void stop();
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    // Points the game's ranking settings (address, consumer key and secret) at this server:
    // the process's own, or the dictionary a run's settings file is written from.
    void pointSettingsHere() const;
    void addSettingsTo(Value& settings) const;

    void setMode(Mode mode);
    // Raw mode: every answer is this text, declared as JSON.
    void setRawAnswer(std::string text);
    void release() { gate_.open(); }  // lets the held answers of Slow mode go
    Gate& gate() { return gate_; }

    // Players created from here on start with this score, not the one their creation asks for.
    void setStartingScore(std::optional<long long> score);
    int addPlayer(const std::string& gameCenterId, long long score, const std::string& fbUid = {});
    std::optional<Player> player(const std::string& gameCenterId) const;
    std::vector<Player> players() const;

    // What came in: "METHOD path" per request, and the refused signed ones.
    std::vector<std::string> requests() const;
    int count(const std::string& methodAndPathPrefix) const;
    int refused() const;
    std::string lastBody() const;
    // Every request's Authorization header, to see that the secret never travels.
    std::vector<std::string> authorizations() const;

private:
    void install();
    bool modeAnswered(httplib::Response& res);
    bool verify(const httplib::Request& req, std::string& why);
    void record(const httplib::Request& req);
    std::string playerJson(const Player& p) const;  // with its "ranking"; under the lock
    int rankOf(long long score) const;

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    Gate gate_;
    std::string consumerKey_, consumerSecret_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Normal;
    std::string raw_;
    std::optional<long long> startingScore_;
    std::map<int, Player> players_;
    int nextId_ = 1;
    std::set<std::string> nonces_;
    std::vector<std::string> requests_;
    std::vector<std::string> authorizations_;
    std::string lastBody_;
    int refused_ = 0;
};

// Starts `server` and hands it the shared ranking manager, reset, over real HTTP: the
// game's ranking settings name the server.
bool serveSharedRankingManager(RankingServer& server);

}  // namespace qm::test
