/*
 * Runs the publisher's ranking API on a loopback HTTP server in a background thread, so that the
 * game's ranking client can be tested against it. A request is first written down by the
 * pre-routing handler, then meets the mode switch, which answers it, holds it on the gate or lets
 * the API's routes take it. Test thread and server threads share the mode, the raw text and the
 * request lists under mutex_. start() must succeed before baseUrl() or the settings helpers are of
 * use, since port_ is 0 until then.
 */
#include "support/RankingServer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "platform/desktop/CurlHttp.h"

namespace qm::test {

void writeDamagedRanking(const std::filesystem::path& file) {
    {
        std::string error;
        auto store = server::SqliteRankingStore::open(file, &error);
        ASSERT_TRUE(store) << error;
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->insert({0, "G:" + std::to_string(i), "", 900 + i}));
    }
    // The block above has closed the store by now, so the bytes read are those of a finished
    // database file.
    std::string bytes = *readFile(file);
    // An SQLite header holds the page size big-endian at offset 16: bytes 0x10 0x00 give 4096, so
    // the loop below flips bytes 4096 to 4159 and leaves the first page, with the header, whole.
    const size_t pageSize = (size_t((unsigned char)bytes[16]) << 8) | (unsigned char)bytes[17];
    ASSERT_GT(bytes.size(), pageSize + 64);
    for (size_t i = pageSize; i < pageSize + 64; ++i) bytes[i] = char(bytes[i] ^ 0xFF);
    ASSERT_TRUE(atomicWriteFile(file, bytes));
}

RankingServer::RankingServer(std::string consumerKey, std::string consumerSecret)
    : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)),
      api_(consumerKey_, consumerSecret_, store_) {
    install();
}

RankingServer::~RankingServer() { stop(); }

bool RankingServer::start(int port) {
    // One request per connection, so no idle kept-alive connection occupies a worker thread.
    server_.set_keep_alive_max_count(1);
    if (port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) return false;
    // The port is bound before the thread starts, so port_ is final when start() returns. The wait
    // below matters too: httplib ignores a stop() that comes before the server runs, and the join
    // in stop() would then hang.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    return true;
}

void RankingServer::stop() {
    // Opened first, because a handler still held by Slow mode would keep the listening thread from
    // ending and the join from returning. A second call, as from the destructor, finds nothing to
    // join.
    gate_.open();
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

void RankingServer::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void RankingServer::setRawAnswer(std::string text) {
    std::lock_guard lock(mutex_);
    // Mode and text change under one lock, so no request can see Raw with the previous text.
    mode_ = Mode::Raw;
    raw_ = std::move(text);
}

void RankingServer::setStartingScore(std::optional<long long> score) { api_.setStartingScore(score); }

int RankingServer::addPlayer(const std::string& gameCenterId, long long score, const std::string& fbUid) {
    return store_.insert(Player{0, gameCenterId, fbUid, score})->id;
}

std::optional<RankingServer::Player> RankingServer::player(const std::string& gameCenterId) const {
    return const_cast<server::MemoryRankingStore&>(store_).byGameCenterId(gameCenterId);
}

std::vector<RankingServer::Player> RankingServer::players() const {
    return const_cast<server::MemoryRankingStore&>(store_).all();
}

std::vector<std::string> RankingServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int RankingServer::count(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    // A plain prefix match on method and target: "GET /a" also counts "GET /ab" and "GET /a?x=1".
    return int(std::count_if(requests_.begin(), requests_.end(),
                             [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
}

std::vector<std::string> RankingServer::authorizations() const {
    std::lock_guard lock(mutex_);
    return authorizations_;
}

void RankingServer::record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    requests_.push_back(req.method + " " + req.target);
    // Requests without the header add nothing, so positions here need not match those in
    // requests_.
    if (req.has_header("Authorization")) authorizations_.push_back(req.get_header_value("Authorization"));
}

// Under no lock: the switches answer before the routes do.
bool RankingServer::modeAnswered(httplib::Response& res) {
    Mode mode;
    std::string raw;
    {
        // Copied out so that the lock is free while Slow waits; otherwise setMode() and record()
        // would block until the release.
        std::lock_guard lock(mutex_);
        mode = mode_;
        raw = raw_;
    }
    switch (mode) {
        case Mode::Normal: return false;
        // Once released, the request goes on to the normal answer, even if the mode was changed
        // while it waited.
        case Mode::Slow: gate_.wait(); return false;
        case Mode::ServerError:
            res.status = 500;
            res.set_content("{\"error\": \"internal\"}", "application/json");
            return true;
        case Mode::NotJson:
            res.status = 200;
            res.set_content("<html>maintenance</html>", "text/html");
            return true;
        case Mode::Raw:
            res.status = 200;
            res.set_content(raw, "application/json");
            return true;
        case Mode::NotFound:
            res.status = 404;
            res.set_content("{\"error\": \"not found\"}", "application/json");
            return true;
    }
    return false;
}

void RankingServer::install() {
    // Every request is written down, also those no route takes.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        record(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    api_.setIntercept([this](const httplib::Request&, httplib::Response& res) { return modeAnswered(res); });
    api_.install(server_);
}
void RankingServer::pointSettingsHere() const {
    Settings::shared().set("ranking.baseUrl", baseUrl());
    Settings::shared().set("ranking.consumerKey", consumerKey_);
    Settings::shared().set("ranking.consumerSecret", consumerSecret_);
}

void RankingServer::addSettingsTo(Value& settings) const {
    settings.set("ranking.baseUrl", baseUrl());
    settings.set("ranking.consumerKey", consumerKey_);
    settings.set("ranking.consumerSecret", consumerSecret_);
}

bool serveSharedRankingManager(RankingServer& server) {
    SingletonRankingManager::reset();
    SingletonRankingManager::getInstance().setHttp(std::make_shared<CurlHttp>());
    // If this fails, the manager is already reset but the settings are untouched; they can only be
    // written afterwards, when the port is known.
    if (!server.start()) return false;
    server.pointSettingsHere();
    return true;
}

}  // namespace qm::test
