#include "support/RankingServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/Settings.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "platform/desktop/CurlHttp.h"

namespace qm::test {

namespace {

using nlohmann::json;

std::string encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
            std::isxdigit((unsigned char)text[i + 2])) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string base64(const unsigned char* data, size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    out.resize(size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size))));
    return out;
}

// The header's k="v" pairs.
std::map<std::string, std::string> oauthParams(const std::string& header) {
    std::map<std::string, std::string> params;
    if (header.rfind("OAuth ", 0) != 0) return params;
    size_t i = 6;
    while (i < header.size()) {
        while (i < header.size() && (header[i] == ' ' || header[i] == ',')) ++i;
        const size_t eq = header.find("=\"", i);
        if (eq == std::string::npos) break;
        const size_t close = header.find('"', eq + 2);
        if (close == std::string::npos) break;
        params[decode(header.substr(i, eq - i))] = decode(header.substr(eq + 2, close - eq - 2));
        i = close + 1;
    }
    return params;
}

}  // namespace

RankingServer::RankingServer(std::string consumerKey, std::string consumerSecret)
    : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)) {
    install();
}

RankingServer::~RankingServer() { stop(); }

bool RankingServer::start(int port) {
    server_.set_keep_alive_max_count(1);
    if (port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    return true;
}

void RankingServer::stop() {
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
    mode_ = Mode::Raw;
    raw_ = std::move(text);
}

void RankingServer::setStartingScore(std::optional<long long> score) {
    std::lock_guard lock(mutex_);
    startingScore_ = score;
}

int RankingServer::addPlayer(const std::string& gameCenterId, long long score, const std::string& fbUid) {
    std::lock_guard lock(mutex_);
    Player p{nextId_++, gameCenterId, fbUid, score};
    players_[p.id] = p;
    return p.id;
}

std::optional<RankingServer::Player> RankingServer::player(const std::string& gameCenterId) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, p] : players_)
        if (p.gameCenterId == gameCenterId) return p;
    return std::nullopt;
}

std::vector<RankingServer::Player> RankingServer::players() const {
    std::lock_guard lock(mutex_);
    std::vector<Player> all;
    for (const auto& [id, p] : players_) all.push_back(p);
    return all;
}

std::vector<std::string> RankingServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int RankingServer::count(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(requests_.begin(), requests_.end(),
                             [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
}

int RankingServer::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

std::string RankingServer::lastBody() const {
    std::lock_guard lock(mutex_);
    return lastBody_;
}

std::vector<std::string> RankingServer::authorizations() const {
    std::lock_guard lock(mutex_);
    return authorizations_;
}

void RankingServer::record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    requests_.push_back(req.method + " " + req.target);
    if (req.has_header("Authorization")) authorizations_.push_back(req.get_header_value("Authorization"));
}

// Under no lock: the switches answer before the routes do.
bool RankingServer::modeAnswered(httplib::Response& res) {
    Mode mode;
    std::string raw;
    {
        std::lock_guard lock(mutex_);
        mode = mode_;
        raw = raw_;
    }
    switch (mode) {
        case Mode::Normal: return false;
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

bool RankingServer::verify(const httplib::Request& req, std::string& why) {
    auto params = oauthParams(req.get_header_value("Authorization"));
    if (params.empty()) return why = "no OAuth authorization", false;
    if (params["oauth_consumer_key"] != consumerKey_) return why = "unknown consumer key", false;
    if (params["oauth_signature_method"] != "HMAC-SHA1") return why = "unsupported signature method", false;
    if (params.count("oauth_token")) return why = "no user tokens here", false;
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const long long stamp = std::atoll(params["oauth_timestamp"].c_str());
    if (std::llabs(now - stamp) > 300) return why = "stale timestamp", false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    SHA1(reinterpret_cast<const unsigned char*>(req.body.data()), req.body.size(), digest);
    if (params["oauth_body_hash"] != base64(digest, SHA_DIGEST_LENGTH)) return why = "body hash mismatch", false;
    // The base string from what arrived: the path as sent, its query and the oauth_* values.
    std::string path = req.target;
    std::vector<std::pair<std::string, std::string>> all;
    if (size_t q = path.find('?'); q != std::string::npos) {
        std::string query = path.substr(q + 1);
        path.resize(q);
        size_t start = 0;
        while (start < query.size()) {
            size_t end = query.find('&', start);
            if (end == std::string::npos) end = query.size();
            const std::string pair = query.substr(start, end - start);
            const size_t eq = pair.find('=');
            all.emplace_back(decode(pair.substr(0, eq)), eq == std::string::npos ? "" : decode(pair.substr(eq + 1)));
            start = end + 1;
        }
    }
    const std::string signature = params["oauth_signature"];
    for (const auto& [k, v] : params)
        if (k != "oauth_signature" && k != "realm") all.emplace_back(k, v);
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& [k, v] : all) encoded.emplace_back(encode(k), encode(v));
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [k, v] : encoded) normalized += (normalized.empty() ? "" : "&") + k + "=" + v;
    const std::string uri = "http://127.0.0.1:" + std::to_string(port_) + path;
    const std::string base = req.method + "&" + encode(uri) + "&" + encode(normalized);
    const std::string key = encode(consumerSecret_) + "&";
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(base.data()), base.size(),
         digest, &length);
    if (signature != base64(digest, length)) return why = "bad signature", false;
    std::lock_guard lock(mutex_);
    if (!nonces_.insert(params["oauth_nonce"] + "/" + params["oauth_timestamp"]).second)
        return why = "nonce used before", false;
    return true;
}

int RankingServer::rankOf(long long score) const {
    int better = 0;
    for (const auto& [id, p] : players_)
        if (p.score > score) ++better;
    return better + 1;
}

std::string RankingServer::playerJson(const Player& p) const {
    json j = {{"id", p.id}, {"game_center_id", p.gameCenterId}, {"score", p.score}, {"ranking", rankOf(p.score)}};
    if (!p.fbUid.empty()) j["fb_uid"] = p.fbUid;
    return j.dump();
}

void RankingServer::install() {
    // Every request is written down, also those no route takes.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        record(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto lookup = [this](bool byFacebook) {
        return [this, byFacebook](const httplib::Request& req, httplib::Response& res) {
            if (modeAnswered(res)) return;
            const std::string id = req.matches[1];
            std::lock_guard lock(mutex_);
            for (const auto& [n, p] : players_) {
                if ((byFacebook ? p.fbUid : p.gameCenterId) != id) continue;
                res.set_content("{\"player\": " + playerJson(p) +
                                    ", \"meta\": {\"players_count\": " + std::to_string(players_.size()) + "}}",
                                "application/json");
                return;
            }
            res.status = 404;
            res.set_content("{\"error\": \"no such player\"}", "application/json");
        };
    };
    server_.Get(R"(/api/v1/game_center_players/([^/]+))", lookup(false));
    server_.Get(R"(/api/v1/facebook_players/([^/]+))", lookup(true));
    server_.Get(R"(/api/v1/players/top/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (modeAnswered(res)) return;
        const size_t n = std::stoul(req.matches[1]);
        std::lock_guard lock(mutex_);
        std::vector<Player> all;
        for (const auto& [id, p] : players_) all.push_back(p);
        std::stable_sort(all.begin(), all.end(), [](const Player& a, const Player& b) { return a.score > b.score; });
        if (all.size() > n) all.resize(n);
        std::string list;
        for (const Player& p : all) list += (list.empty() ? "" : ", ") + playerJson(p);
        res.set_content("{\"players\": [" + list + "]}", "application/json");
    });
    auto write = [this](bool create) {
        return [this, create](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                lastBody_ = req.body;
            }
            if (modeAnswered(res)) return;
            std::string why;
            if (!verify(req, why)) {
                std::lock_guard lock(mutex_);
                ++refused_;
                res.status = 401;
                res.set_content("{\"error\": \"" + why + "\"}", "application/json");
                return;
            }
            json body = json::parse(req.body, nullptr, false);
            if (body.is_discarded() || !body.contains("player") || !body["player"].is_object()) {
                res.status = 422;
                res.set_content("{\"error\": \"no player\"}", "application/json");
                return;
            }
            const json& fields = body["player"];
            std::lock_guard lock(mutex_);
            Player* target = nullptr;
            if (create) {
                if (!fields.contains("game_center_id") || !fields["game_center_id"].is_string()) {
                    res.status = 422;
                    return;
                }
                const std::string gc = fields["game_center_id"];
                for (auto& [id, p] : players_)
                    if (p.gameCenterId == gc) target = &p;
                if (!target) {
                    Player p{nextId_++, gc, "", 0};
                    target = &(players_[p.id] = p);
                }
                res.status = 201;
            } else {
                auto it = players_.find(std::atoi(std::string(req.matches[1]).c_str()));
                if (it == players_.end()) {
                    res.status = 404;
                    res.set_content("{\"error\": \"no such player\"}", "application/json");
                    return;
                }
                target = &it->second;
            }
            if (fields.contains("score") && fields["score"].is_number_integer()) target->score = fields["score"];
            if (create && startingScore_) target->score = *startingScore_;
            if (fields.contains("fb_uid")) {
                const json& fb = fields["fb_uid"];
                target->fbUid = fb.is_string() ? fb.get<std::string>() : fb.dump();
            }
            res.set_content("{\"player\": " + playerJson(*target) + "}", "application/json");
        };
    };
    server_.Post("/api/v1/players/", write(true));
    server_.Put(R"(/api/v1/players/(\d+))", write(false));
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
    if (!server.start()) return false;
    server.pointSettingsHere();
    return true;
}

}  // namespace qm::test
