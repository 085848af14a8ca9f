/*
 * Answers the ranking's HTTP routes with JSON, working on a RankingStore it only refers to.
 * Look-ups go from the route straight to the store, while a write must first pass the OAuth check,
 * then the check of each field it uses, and only then changes a row. Refusals share one path that
 * tells the log more than the client. Handlers may run on several threads: mutex_ guards the
 * nonces, the counter, the last body and the starting score for short moments, and writing_ spans
 * a write's look-up and update. Where both are held, writing_ is taken first.
 */
#include "publisher/RankingApi.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/http/OAuth1.h"

namespace qm::server {

namespace {

using nlohmann::json;

// In seconds, either way from the server's clock. verify also derives from it how long a nonce is
// remembered.
constexpr long long kClockSkew = 300;

// The header's k="v" pairs, percent-decoded ('+' stays: base64 values arrive as they are).
OAuth1::Params oauthParams(const std::string& header) {
    OAuth1::Params params;
    // Any other scheme gives an empty list, which verify answers as a missing authorization.
    if (header.rfind("OAuth ", 0) != 0) return params;
    auto decode = [](const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // Only a '%' with two hex digits after it is decoded: "%2B" gives "+", while "%zz" or
            // a '%' near the end is copied as it stands. The digit check also keeps std::stoi from
            // throwing.
            if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
                std::isxdigit((unsigned char)text[i + 2])) {
                out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    // Starts just past "OAuth ", six characters.
    size_t i = 6;
    while (i < header.size()) {
        while (i < header.size() && (header[i] == ' ' || header[i] == ',')) ++i;
        // In a="1", b="2" the first round takes a and 1 and leaves i on the comma, which the next
        // round skips. A value ends at the next quote, so a quote inside one must come as %22. A
        // broken pair ends the parse and keeps the pairs before it.
        const size_t eq = header.find("=\"", i);
        if (eq == std::string::npos) break;
        const size_t close = header.find('"', eq + 2);
        if (close == std::string::npos) break;
        params.emplace_back(decode(header.substr(i, eq - i)), decode(header.substr(eq + 2, close - eq - 2)));
        i = close + 1;
    }
    return params;
}

// What a write may carry: trophies from 0 to the largest the game keeps (a 32-bit int), and
// identifiers of 1 to 256 bytes without control characters.
constexpr long long kMaxScore = 2147483647;
constexpr size_t kMaxId = 256;
const std::string kBadScore = "score must be a whole number from 0 to 2147483647";
const std::string kBadFbUid = "fb_uid must be an id text or a whole number from 0";
const std::string kBadGameCenterId = "game_center_id must be an id text";
const std::string kBadId = "the id must be 1 to 256 bytes without control characters";

// Counts bytes, not characters. The cast matters where char is signed: UTF-8 bytes from 0x80 up
// would be negative there and be taken for control characters.
bool goodId(const std::string& id) {
    if (id.empty() || id.size() > kMaxId) return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
}

// nlohmann parses non-negative whole numbers as unsigned, so the limit is compared as uint64_t
// before the conversion: 18446744073709551615 is refused rather than turned into -1. 12.0 is a
// float and "12" a text, and both give nothing.
std::optional<long long> scoreOf(const json& value) {
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= uint64_t(kMaxScore) ? std::optional<long long>(value.get<long long>())
                                                             : std::nullopt;
    if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= kMaxScore)
        return value.get<long long>();
    return std::nullopt;
}

// The social-network id as it is kept: a text, or the decimal text of a number.
std::optional<std::string> fbUidOf(const json& value) {
    // An empty text fails goodId, so a write can set or replace this id but not clear it.
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        return goodId(text) ? std::optional<std::string>(std::move(text)) : std::nullopt;
    }
    // 12345 and "12345" are kept as the same text, so one look-up finds either.
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer() && value.get<long long>() >= 0) return std::to_string(value.get<long long>());
    return std::nullopt;
}

void answerJson(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

}  // namespace

// The store is held by reference and must outlive this object.
RankingApi::RankingApi(std::string consumerKey, std::string consumerSecret, RankingStore& store)
    : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)), store_(store) {}

// Without a value, later creations keep the score they ask for.
void RankingApi::setStartingScore(std::optional<long long> score) {
    std::lock_guard lock(mutex_);
    startingScore_ = score;
}

// Counts writes that failed verify (401), not those refused for their values (400).
int RankingApi::refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

std::string RankingApi::lastBody() const {
    std::lock_guard lock(mutex_);
    return lastBody_;
}

// The checks run from cheap to costly, and the nonce is noted last, so a request with a bad
// signature does not use one up.
bool RankingApi::verify(const httplib::Request& req, std::string& why, std::string& detail) {
    // The caller hears only what was wrong; the log gets the values that show why, but never
    // the signature itself or anything made with the secret.
    auto no = [&](const std::string& what, const std::string& more = {}) {
        why = what;
        detail = more.empty() ? what : what + " (" + more + ")";
        return false;
    };
    const OAuth1::Params list = oauthParams(req.get_header_value("Authorization"));
    if (list.empty()) return no("no OAuth authorization");
    // The map keeps the first of a repeated name; the list keeps them all for the signature. A
    // missing value reads as empty text through operator[], which adds it to the map but not to
    // the list.
    std::map<std::string, std::string> params(list.begin(), list.end());
    if (params["oauth_consumer_key"] != consumerKey_) return no("unknown consumer key");
    if (params["oauth_signature_method"] != "HMAC-SHA1") return no("unsupported signature method");
    // Its mere presence is refused, even with an empty value.
    if (params.count("oauth_token")) return no("no user tokens here");
    const long long now = OAuth1::currentTimestamp();
    // A missing or non-numeric timestamp reads as 0 and so fails as stale.
    const long long stamp = std::atoll(params["oauth_timestamp"].c_str());
    if (std::llabs(now - stamp) > kClockSkew)
        return no("stale timestamp", "sent " + std::to_string(stamp) + ", server time " + std::to_string(now));
    // The base string holds this hash and not the body itself, so comparing it is what ties the
    // body to the signature.
    const std::string bodyHash = OAuth1::sha1Base64(req.body);
    if (params["oauth_body_hash"] != bodyHash)
        return no("signature does not match",
                  "the body hash is not the body's: sent " + params["oauth_body_hash"] + ", body " + bodyHash);
    // The base string from what arrived: the address the request was sent to, its query and the oauth_* values.
    std::string host = req.get_header_value("Host");
    if (host.empty()) host = req.local_addr + ":" + std::to_string(req.local_port);
    OAuth1::Params signedOnes;
    // A signature cannot cover itself, and OAuth leaves realm out of the base string.
    for (const auto& [k, v] : list)
        if (k != "oauth_signature" && k != "realm") signedOnes.emplace_back(k, v);
    const std::string base = OAuth1::signatureBaseString(req.method, "http://" + host + req.target, signedOnes);
    if (params["oauth_signature"] != OAuth1::signature(base, consumerSecret_))
        return no("signature does not match", "signed for http://" + host + req.target + ", timestamp " +
                                                  params["oauth_timestamp"] + ", nonce " + params["oauth_nonce"]);
    std::lock_guard lock(mutex_);
    // Nonces older than the accepted skew can no longer come back with a good timestamp.
    for (auto it = nonces_.begin(); it != nonces_.end();)
        it = std::llabs(now - it->second) > 2 * kClockSkew ? nonces_.erase(it) : std::next(it);
    // The key joins nonce and timestamp, so the same nonce with another timestamp counts as new.
    // It is noted before the body is looked at: a write then refused with 400 has used its nonce
    // and must be signed again.
    if (!nonces_.emplace(params["oauth_nonce"] + "/" + params["oauth_timestamp"], stamp).second)
        return no("nonce used", "nonce " + params["oauth_nonce"] + " at " + params["oauth_timestamp"]);
    return true;
}

void RankingApi::refuse(const httplib::Request& req, httplib::Response& res, int status, const std::string& why,
                        const std::string& detail) {
    if (log_) log_("refused " + req.method + " " + req.path + " from " + req.remote_addr + ": " + detail);
    answerJson(res, status, json{{"error", why}}.dump());
}

// Equal scores share a rank and the next one skips: 50, 40, 40, 30 rank 1, 2, 2, 4. fb_uid is left
// out while it is empty.
std::string RankingApi::playerJson(const RankedPlayer& p) {
    json j = {{"id", p.id}, {"game_center_id", p.gameCenterId}, {"score", p.score},
              {"ranking", store_.countAbove(p.score) + 1}};
    if (!p.fbUid.empty()) j["fb_uid"] = p.fbUid;
    return j.dump();
}

void RankingApi::lookup(const httplib::Request& req, httplib::Response& res, bool byFacebook) {
    if (intercept_ && intercept_(req, res)) return;
    const std::string id = req.matches[1];
    if (!goodId(id)) return refuse(req, res, 400, kBadId, kBadId);
    auto player = byFacebook ? store_.byFacebookId(id) : store_.byGameCenterId(id);
    if (!player) return answerJson(res, 404, "{\"error\": \"no such player\"}");
    answerJson(res, 200,
               "{\"player\": " + playerJson(*player) + ", \"meta\": {\"players_count\": " +
                   std::to_string(store_.count()) + "}}");
}

// create tells POST from PUT. A creation for a known game_center_id updates that player instead of
// adding a second one, and still answers 201.
void RankingApi::write(const httplib::Request& req, httplib::Response& res, bool create) {
    {
        // The block frees mutex_ before verify, which locks it again; std::mutex is not recursive.
        // The body is noted even when the write is refused later.
        std::lock_guard lock(mutex_);
        lastBody_ = req.body;
    }
    if (intercept_ && intercept_(req, res)) return;
    std::string why, detail;
    if (!verify(req, why, detail)) {
        {
            std::lock_guard lock(mutex_);
            ++refused_;
        }
        return refuse(req, res, 401, why, detail);
    }
    // Every value is checked before anything is written: a refused write changes no row.
    json body = json::parse(req.body, nullptr, false);
    // With exceptions switched off, malformed JSON arrives here as a discarded value.
    if (body.is_discarded() || !body.is_object() || !body.contains("player") || !body["player"].is_object())
        return refuse(req, res, 400, "no player object", "no player object");
    const json& fields = body["player"];
    std::optional<long long> score;
    // An absent field leaves the stored value alone; an explicit null counts as present and is
    // refused.
    if (fields.contains("score")) {
        score = scoreOf(fields["score"]);
        if (!score) return refuse(req, res, 400, kBadScore, kBadScore + ": " + fields["score"].dump().substr(0, 80));
    }
    std::optional<std::string> fbUid;
    if (fields.contains("fb_uid")) {
        fbUid = fbUidOf(fields["fb_uid"]);
        if (!fbUid) return refuse(req, res, 400, kBadFbUid, kBadFbUid + ": " + fields["fb_uid"].dump().substr(0, 80));
    }
    std::string gc;
    // An update ignores game_center_id, as a player keeps the one it was created with.
    if (create) {
        const json* given = fields.contains("game_center_id") ? &fields["game_center_id"] : nullptr;
        if (!given || !given->is_string() || !goodId(given->get<std::string>()))
            return refuse(req, res, 400, kBadGameCenterId,
                          kBadGameCenterId + ": " + (given ? given->dump().substr(0, 80) : "none"));
        gc = given->get<std::string>();
    }
    // Held from the look-up to the update. Without it two creations could both find no player and
    // insert twice, and two updates of different fields could undo each other, since update writes
    // the whole row.
    std::lock_guard lock(writing_);
    RankedPlayer target;
    int status = 200;
    if (create) {
        if (auto existing = store_.byGameCenterId(gc)) {
            target = *existing;
        } else {
            // Inserted with its identifier alone to get an id; the steps shared with an update
            // fill in the rest.
            RankedPlayer fresh;
            fresh.gameCenterId = gc;
            auto made = store_.insert(fresh);
            if (!made) return answerJson(res, 500, "{\"error\": \"not kept\"}");
            target = *made;
        }
        status = 201;
    } else {
        // The route allows at most nine digits, so the number fits an int.
        auto existing = store_.byId(std::atoi(std::string(req.matches[1]).c_str()));
        if (!existing) return answerJson(res, 404, "{\"error\": \"no such player\"}");
        target = *existing;
    }
    if (score) target.score = *score;
    {
        // Comes after the requested score so that it wins, also when the creation met an existing
        // player.
        std::lock_guard lock(mutex_);
        if (create && startingScore_) target.score = *startingScore_;
    }
    if (fbUid) target.fbUid = *fbUid;
    if (!store_.update(target)) return answerJson(res, 500, "{\"error\": \"not kept\"}");
    // Built after the update, so the ranking counts the new score.
    answerJson(res, status, "{\"player\": " + playerJson(target) + "}");
}

// The handlers capture this, so the object must outlive the server's use of these routes.
void RankingApi::install(httplib::Server& server) {
    server.Get(R"(/api/v1/game_center_players/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) { lookup(req, res, false); });
    server.Get(R"(/api/v1/facebook_players/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) { lookup(req, res, true); });
    // Six digits at most keep std::stoul in range. Each listed player costs one more store call
    // for its rank.
    server.Get(R"(/api/v1/players/top/(\d{1,6}))", [this](const httplib::Request& req, httplib::Response& res) {
        if (intercept_ && intercept_(req, res)) return;
        std::string list;
        for (const RankedPlayer& p : store_.top(std::stoul(req.matches[1])))
            list += (list.empty() ? "" : ", ") + playerJson(p);
        answerJson(res, 200, "{\"players\": [" + list + "]}");
    });
    server.Post("/api/v1/players/",
                [this](const httplib::Request& req, httplib::Response& res) { write(req, res, true); });
    server.Put(R"(/api/v1/players/(\d{1,9}))",
               [this](const httplib::Request& req, httplib::Response& res) { write(req, res, false); });
}

}  // namespace qm::server
