#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Value.h"
#include "publisher/RankingApi.h"
#include "publisher/RankingStore.h"
#include "support/LoopbackHttpServer.h"

namespace qm::test {

// Players in a ranking file, then 64 bytes of its second page flipped: damage that opening the
// file alone does not notice.
void writeDamagedRanking(const std::filesystem::path& file);

// The publisher's ranking API on loopback with its players in memory. Switches make
// every answer a 500, a late answer (held until released), a text that is not JSON,
// a 404, or a given text declared as JSON.
class RankingServer {
public:
    enum class Mode { Normal, ServerError, Slow, NotJson, NotFound, Raw };
    using Player = server::RankedPlayer;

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
    int refused() const { return api_.refused(); }
    std::string lastBody() const { return api_.lastBody(); }
    // Every request's Authorization header, to see that the secret never travels.
    std::vector<std::string> authorizations() const;

private:
    void install();
    bool modeAnswered(httplib::Response& res);
    void record(const httplib::Request& req);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    Gate gate_;
    std::string consumerKey_, consumerSecret_;
    server::MemoryRankingStore store_;
    server::RankingApi api_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Normal;
    std::string raw_;
    std::vector<std::string> requests_;
    std::vector<std::string> authorizations_;
};

// Starts `server` and hands it the shared ranking manager, reset, over real HTTP: the
// game's ranking settings name the server.
bool serveSharedRankingManager(RankingServer& server);

}  // namespace qm::test
