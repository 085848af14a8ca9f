#pragma once
#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "publisher/RankingStore.h"

namespace qm::server {

// The ranking API the game speaks, on a cpp-httplib server: look-ups by Game Center and
// Facebook identifier, the top players, and the signed writes (create, update). Every
// write carries OAuth 1.0a (HMAC-SHA1, consumer only, with a body hash): an unknown key,
// a bad signature or body hash, a timestamp more than five minutes off or a nonce used
// before answers 401. A player's "ranking" is its competition rank.
class RankingApi {
public:
    RankingApi(std::string consumerKey, std::string consumerSecret, RankingStore& store);

    // Adds the routes below /api/v1/; any other request under /api/ answers 404.
    void install(httplib::Server& server);

    // Asked first by every route, after a write's body is noted: true when it answered.
    using Intercept = std::function<bool(const httplib::Request&, httplib::Response&)>;
    void setIntercept(Intercept intercept) { intercept_ = std::move(intercept); }
    // Players created from here on start with this score, not the one their creation asks for.
    void setStartingScore(std::optional<long long> score);
    // Where refused requests are told in full (never their signature or the secret).
    using LogSink = std::function<void(const std::string&)>;
    void setLog(LogSink log) { log_ = std::move(log); }

    int refused() const;
    std::string lastBody() const;
    RankingStore& store() { return store_; }

    static constexpr size_t kMaxBody = 64 * 1024;

private:
    // False with what the caller is told (why) and what the log gets (detail).
    bool verify(const httplib::Request& req, std::string& why, std::string& detail);
    void refuse(const httplib::Request& req, httplib::Response& res, int status, const std::string& why,
                const std::string& detail);
    std::string playerJson(const RankedPlayer& p);
    void lookup(const httplib::Request& req, httplib::Response& res, bool byFacebook);
    void write(const httplib::Request& req, httplib::Response& res, bool create);

    std::string consumerKey_, consumerSecret_;
    RankingStore& store_;
    Intercept intercept_;
    LogSink log_;
    mutable std::mutex mutex_;  // the fields below, and a write's read-then-change
    std::mutex writing_;
    std::optional<long long> startingScore_;
    std::map<std::string, long long> nonces_;  // nonce/timestamp -> timestamp
    std::string lastBody_;
    int refused_ = 0;
};

}  // namespace qm::server
