/*
 * Reads and writes player records on the ranking server as JSON over HTTP. The public calls build
 * a path and pass through request, which turns each outcome into an Answer holding either an error
 * or a JSON object. The local player's record in playerData_ is the gate for writes: until it has
 * been loaded, or created after a 404, the latest trophies and social id wait, and
 * playerLookupAnswered sends them. Opponents and social friends have caches of their own, and the
 * list of best players is completed with aliases and photos from the Game Center service before
 * its waiting handlers are called.
 */
#include "game/multiplayer/SingletonRankingManager.h"

#include <algorithm>
#include <chrono>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/support/Utils.h"
#include "libs/http/OAuth1.h"
#include "platform/GameCenter.h"
#include "platform/Http.h"
#include "platform/Platform.h"

namespace qm {

// Handlers rely on one rule: when error is empty, json holds a dictionary, so they dereference it
// without a test. A status of 0 with an error is used when no request could be started.
struct SingletonRankingManager::Answer {
    int status = 0;
    std::optional<Value> json;     // decoded answer, when the request succeeded
    std::optional<std::string> error;
};

namespace {

// Seconds since 1 January 2001, as the facebook cache stamps its entries.
double secondsSinceReferenceDate() {
    // The constant is the Unix time of that date, so a Unix time of 978307260 gives 60.
    const double unix =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return unix - 978307200.0;
}

// Turns an id into text whether the server sent it as a string or a number: "42", 42 and 42.0 all
// give "42". A real loses its fraction, and a missing value or any other type gives an empty
// string, which the comparisons and paths below then work with.
std::string fbText(const Value& v) {
    if (v.isString()) return v.text();
    if (v.isInteger()) return std::to_string(v.asInt());
    if (v.isReal()) return std::to_string(int64_t(v.asDouble()));
    return {};
}

// A player object whose "score" is a whole number; anything else is a malformed answer.
bool validPlayer(const Value& player) { return player.isDictionary() && player["score"].isInteger(); }

}  // namespace

SingletonRankingManager& SingletonRankingManager::getInstance() { return SharedInstance<SingletonRankingManager>::get(); }

const SingletonRankingManager* SingletonRankingManager::existingInstance() {
    return SharedInstance<SingletonRankingManager>::existing();
}

void SingletonRankingManager::reset() { SharedInstance<SingletonRankingManager>::reset(); }

SingletonRankingManager::SingletonRankingManager() = default;

SingletonRankingManager::~SingletonRankingManager() { *alive_ = false; }

// Makes an id fit for exactly one part of a path. Percent-encoding turns "G:123" into "G%3A123"
// and a slash into "%2F", so an id cannot add path levels of its own. Dots are left alone by that
// encoding, hence the two special cases.
std::string SingletonRankingManager::pathSegment(const std::string& id) {
    std::string segment = OAuth1::percentEncode(id);
    // "." and ".." alone would name the folder or its parent.
    if (segment == ".") return "%2E";
    if (segment == "..") return "%2E%2E";
    return segment;
}

// ---- transport -----------------------------------------------------------------------------------

void SingletonRankingManager::get(const std::string& path, AnswerHandler handler) {
    // Reads carry no body, and without a body request adds neither a content type nor a signature.
    request("GET", path, std::nullopt, std::move(handler));
}

void SingletonRankingManager::send(const std::string& method, const std::string& path, const Value& body,
                                   AnswerHandler handler) {
    request(method, path, body, std::move(handler));
}

// Sends one request and calls the handler with the outcome. With no server configured or no Http
// the handler runs before this method returns, so callers must have queued their completions and
// set their state beforehand. Trailing slashes of the base are removed because the paths begin
// with one. If this object is destroyed before the answer, the handler is not called at all.
void SingletonRankingManager::request(const std::string& method, const std::string& path,
                                      const std::optional<Value>& body, AnswerHandler handler) {
    std::string base = Settings::shared().getString("ranking.baseUrl");
    // An Http set on this object takes precedence over the platform's.
    std::shared_ptr<Http> http = http_ ? http_ : Platform::shared().http;
    if (base.empty() || !http) {
        Log::once("ranking.noServer", LogLevel::Warning, "ranking: no ranking server (ranking.baseUrl is not set)");
        handler(Answer{0, std::nullopt, std::string(kNoRankingServer)});
        return;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    Http::Request req;
    req.method = method;
    req.url = base + path;
    req.timeoutSeconds = 30;
    req.headers.emplace_back("Accept", "application/json");
    if (body) {
        // The same text becomes the body and goes into the signature, so the body must not be
        // altered after the header is made.
        const std::string text = toJson(*body);
        req.body.assign(text.begin(), text.end());
        req.headers.emplace_back("Content-Type", "application/json");
        const OAuth1::Credentials credentials{Settings::shared().getString("ranking.consumerKey"),
                                              Settings::shared().getString("ranking.consumerSecret")};
        // Missing credentials only cause a warning; the write is still sent and its refusal comes
        // back as an ordinary HTTP error.
        if (credentials.consumerKey.empty() || credentials.consumerSecret.empty())
            Log::once("ranking.noKey", LogLevel::Warning, "ranking: no consumer key or secret; writes will be refused");
        req.headers.emplace_back("Authorization", OAuth1::authorizationHeader(method, req.url, text, credentials));
    }
    const std::string what = method + " " + path;
    std::weak_ptr<bool> alive = alive_;
    ++requestsInFlight_;
    // The flag is shared by the callback and the failure branch after start. Whichever comes first
    // swaps it to false and lowers requestsInFlight_, so one request is counted down only once.
    auto counted = std::make_shared<bool>(true);
    const Http::RequestId id = http->start(std::move(req), Http::Handlers{
        nullptr, nullptr, [this, alive, counted, what, handler](Http::Result result) {
            if (alive.expired()) return;
            if (std::exchange(*counted, false)) --requestsInFlight_;
            Answer answer;
            answer.status = result.response.status;
            if (result.error) {
                QM_LOG_WARN("ranking: %s failed: %s", what.c_str(), excerpt(result.error->message).c_str());
                // An empty message is replaced so that the caller's error has something to show.
                answer.error = result.error->message.empty() ? std::string("ranking server unreachable")
                                                             : result.error->message;
                handler(answer);
                return;
            }
            const std::string text(result.response.body.begin(), result.response.body.end());
            // The status stays in the answer beside the error text, which is how the player
            // look-up can tell a 404 from other failures.
            if (answer.status < 200 || answer.status > 299) {
                QM_LOG_WARN("ranking: %s answered HTTP %d", what.c_str(), answer.status);
                answer.error = "HTTP " + std::to_string(answer.status);
                handler(answer);
                return;
            }
            // The type only has to contain "json", so "application/json; charset=utf-8" passes.
            // The rule applies to writes as well: a 200 with an empty body, or with a JSON array,
            // is reported as an error.
            const std::string type = result.response.header("Content-Type").value_or("");
            std::string parseError;
            std::optional<Value> json =
                type.find("json") != std::string::npos ? parseJson(text, &parseError) : std::nullopt;
            if (!json || !json->isDictionary()) {
                QM_LOG_WARN("ranking: %s answered no JSON object (%s): %s", what.c_str(),
                            excerpt(type).c_str(), excerpt(text).c_str());
                answer.error = "the ranking server's answer is not JSON";
                handler(answer);
                return;
            }
            answer.json = std::move(json);
            handler(answer);
        }});
    // An id of 0 means the request was not started, so the count is taken back and the handler
    // gets its error here.
    if (id == 0) {
        if (std::exchange(*counted, false)) --requestsInFlight_;
        QM_LOG_WARN("ranking: cannot reach %s", excerpt(base).c_str());
        handler(Answer{0, std::nullopt, std::string("bad ranking server URL")});
    }
}

// ---- the local player ----------------------------------------------------------------------------

void SingletonRankingManager::requestPlayerWithGameCenterIDCachedWithCompletionHandler(
    const std::optional<std::string>& gameCenterID, bool cached, RecordHandler completion) {
    // A loaded record answers cached calls at once, whatever id was passed, since only the local
    // player's record is kept here.
    if (cached && playerData_) {
        if (completion) completion(playerData_, std::nullopt);
        return;
    }
    if (!gameCenterID || gameCenterID->empty()) {
        if (cached) {
            // A cached call without an id sends nothing. Its completion waits in the queue until a
            // look-up made with an id finishes, and shares that result.
            if (completion) playerDataBlocksToReturn_.push_back(std::move(completion));
        } else if (completion) {
            completion(std::nullopt, std::string(kNullGameCenterID));
        }
        return;
    }
    // The completion is queued before the request because the answer may come during the call.
    // Look-ups running side by side share the queue, so the first one to finish answers everyone
    // waiting in it.
    playerDataBlocksToReturn_.push_back(completion ? std::move(completion) : RecordHandler([](auto&, auto&) {}));
    const std::string id = *gameCenterID;
    get("/api/v1/game_center_players/" + pathSegment(id),
        [this, id](const Answer& answer) { playerLookupAnswered(id, answer); });
}

// Handles the answer to the look-up as well as the one to the creation, since both carry the
// record under "player". A 404 leads to createPlayer and leaves the queue waiting; any other error
// empties the queue with that error.
void SingletonRankingManager::playerLookupAnswered(const std::string& gameCenterID, const Answer& answer) {
    if (answer.error) {
        if (answer.status == 404) {
            createPlayer(gameCenterID);
            return;
        }
        finishPlayerRequests(std::nullopt, answer.error);
        return;
    }
    const Value& json = *answer.json;
    if (!validPlayer(json["player"])) {
        QM_LOG_WARN("ranking: the player's answer holds no player with a whole score");
        finishPlayerRequests(std::nullopt, std::string("malformed player answer"));
        return;
    }
    // The count is optional; without it the previous number stays and the record is still
    // accepted.
    if (json.contains("meta") && json["meta"]["players_count"].isNumber())
        numberOfRankedPlayers_ = int(json["meta"]["players_count"].asInt());
    // The record is stored before the completions run, so a completion that writes trophies sends
    // them directly instead of queueing them.
    playerData_ = json["player"];
    finishPlayerRequests(playerData_, std::nullopt);
    // The writes that waited for the record, social id first. The trophies go once the social id
    // is answered: its body carries the record's score, which must not land after the new one.
    std::optional<PendingWrite> trophies = std::move(pendingRequestSendTrophies_);
    // Moving out of an optional leaves it engaged, so it has to be reset. Otherwise the emptied
    // write would still count as pending and be sent again by the next look-up.
    pendingRequestSendTrophies_.reset();
    auto sendTrophies = [this, trophies]() mutable {
        if (trophies) sendPlayerTrophiesWithCompletionHandler(trophies->value.asInt(), std::move(trophies->blockToReturn));
    };
    if (auto pending = std::move(pendingRequestSendFacebookID_)) {
        pendingRequestSendFacebookID_.reset();
        WriteHandler completion = std::move(pending->blockToReturn);
        // With a record score of 100 and 130 trophies waiting, this request carries 100 and the
        // trophies then bring 130; the other way round the server would end at 100. The trophies
        // follow even when the social id fails, and immediately when the id is already on the
        // record.
        sendPlayerFacebookIDWithCompletionHandler(
            pending->value.asString(), [completion, sendTrophies](const std::optional<std::string>& error) mutable {
                if (completion) completion(error);
                sendTrophies();
            });
    } else {
        sendTrophies();
    }
}

void SingletonRankingManager::createPlayer(const std::string& gameCenterID) {
    QM_LOG_INFO("ranking: the server does not know the player yet; creating the record");
    const Value body = Value::Dictionary{
        {"player", Value::Dictionary{{"score", 0}, {"game_center_id", gameCenterID}}}};
    // Any answer but a 404 takes the same route as a look-up, so a created record is checked,
    // cached and followed by the waiting writes in the same way.
    send("POST", "/api/v1/players/", body, [this, gameCenterID](const Answer& answer) {
        if (answer.status == 404 && answer.error) {  // never loop on a creation answered 404
            finishPlayerRequests(std::nullopt, answer.error);
            return;
        }
        playerLookupAnswered(gameCenterID, answer);
    });
}

void SingletonRankingManager::finishPlayerRequests(const std::optional<Value>& record,
                                                   const std::optional<std::string>& error) {
    // The queue is emptied before the first completion runs. A completion may ask for the player
    // again, and its new entry must neither disturb this loop nor be answered with the old result.
    std::vector<RecordHandler> waiting = std::move(playerDataBlocksToReturn_);
    playerDataBlocksToReturn_.clear();
    for (auto& completion : waiting)
        if (completion) completion(record, error);
}

// ---- opponents and friends -----------------------------------------------------------------------

void SingletonRankingManager::requestFriendWithGameCenterIDCachedWithCompletionHandler(
    const std::optional<std::string>& gameCenterID, bool cached, RecordHandler completion) {
    std::optional<std::string> id = gameCenterID && !gameCenterID->empty() ? gameCenterID : std::nullopt;
    if (cached && friendData_) {
        // Without an id: the current match's opponent, never a former one.
        const std::optional<std::string> wanted = id ? id : SingletonGameCenter::getInstance().getFriendID();
        // The cache holds a single opponent, so its id has to match the one wanted. With no id
        // given and no looked-up opponent, as in a bot duel, nothing matches.
        if (wanted && *wanted == friendDataID_) {
            if (completion) completion(friendData_, std::nullopt);
            return;
        }
    }
    // The match's opponent id only serves to pick the cached record; a request to the server needs
    // an id from the caller.
    if (!id) {
        if (completion) completion(std::nullopt, std::string(kNullGameCenterID));
        return;
    }
    const std::string key = *id;
    get("/api/v1/game_center_players/" + pathSegment(key), [this, key, completion](const Answer& answer) {
        if (answer.error) {
            if (completion) completion(std::nullopt, answer.error);
            return;
        }
        const Value& player = (*answer.json)["player"];
        if (!validPlayer(player)) {
            QM_LOG_WARN("ranking: a friend's answer holds no player with a whole score");
            if (completion) completion(std::nullopt, std::string("malformed player answer"));
            return;
        }
        // Record and id are replaced together, and only after a valid answer, so a failed request
        // leaves the previous pair intact and consistent.
        friendData_ = player;
        friendDataID_ = key;
        if (completion) completion(player, std::nullopt);
    });
}

// Reads and writes no cache, so showing some player's record does not push out the current
// opponent's.
void SingletonRankingManager::requestPlayerForDisplayWithGameCenterIDCompletionHandler(const std::string& gameCenterID,
                                                                                      RecordHandler completion) {
    if (gameCenterID.empty()) {
        if (completion) completion(std::nullopt, std::string(kNullGameCenterID));
        return;
    }
    get("/api/v1/game_center_players/" + pathSegment(gameCenterID), [completion](const Answer& answer) {
        if (answer.error) {
            if (completion) completion(std::nullopt, answer.error);
            return;
        }
        const Value& player = (*answer.json)["player"];
        if (!validPlayer(player)) {
            QM_LOG_WARN("ranking: a player's answer holds no player with a whole score");
            if (completion) completion(std::nullopt, std::string("malformed player answer"));
            return;
        }
        if (completion) completion(player, std::nullopt);
    });
}

void SingletonRankingManager::clearCacheForFriendWithGameCenterID() {
    friendData_.reset();
    friendDataID_.clear();
}

void SingletonRankingManager::requestFriendWithFacebookIDCachedWithCompletionHandler(const std::string& facebookID,
                                                                                     bool cached,
                                                                                     RecordHandler completion) {
    // Without a completion there is nobody to give a cached entry to, so the call goes to the
    // server and only refreshes the cache.
    if (cached && completion) {
        auto it = friendsDataFromFacebook_.find(facebookID);
        if (it != friendsDataFromFacebook_.end() &&
            secondsSinceReferenceDate() - it->second["timeSinceLastUpdate"].asDouble() < kFacebookCacheLifetime) {
            completion(it->second, std::nullopt);
            return;
        }
    }
    get("/api/v1/facebook_players/" + pathSegment(facebookID), [this, completion](const Answer& answer) {
        if (answer.error) {
            if (completion) completion(std::nullopt, answer.error);
            return;
        }
        const Value& player = (*answer.json)["player"];
        if (!validPlayer(player)) {
            QM_LOG_WARN("ranking: a friend's answer holds no player with a whole score");
            if (completion) completion(std::nullopt, std::string("malformed player answer"));
            return;
        }
        // The cached copy differs from what the first caller gets: its "fb_uid" is text and it
        // carries the time stamp. Later cached calls receive this copy, while the completion below
        // receives the player as the server sent it.
        Value entry = player;
        const std::string fb = fbText(player["fb_uid"]);
        entry.set("fb_uid", fb);
        // Between 2^29 and 2^30 seconds a float moves in steps of 64, so a stamp in that range can
        // be up to 32 seconds off the real time.
        entry.set("timeSinceLastUpdate", double(float(secondsSinceReferenceDate())));
        // The key is the id from the answer, as text, so a server id sent as the number 123 is
        // found by a later call for "123".
        friendsDataFromFacebook_[fb] = std::move(entry);
        if (completion) completion(player, std::nullopt);
    });
}

// ---- the best players ----------------------------------------------------------------------------

void SingletonRankingManager::requestRankedPlayersWithCompletionHandler(int count, ListHandler completion) {
    if (completion) rankedPlayersDataBlocksToReturn_.push_back(std::move(completion));
    get("/api/v1/players/top/" + std::to_string(count), [this](const Answer& answer) { rankedPlayersAnswered(answer); });
}

void SingletonRankingManager::rankedPlayersAnswered(const Answer& answer) {
    if (answer.error) {
        finishRankedRequests(std::nullopt, answer.error);
        return;
    }
    const Value& players = (*answer.json)["players"];
    if (!players.isArray()) {
        QM_LOG_WARN("ranking: the best players' answer holds no \"players\" list");
        finishRankedRequests(std::nullopt, std::string("malformed players answer"));
        return;
    }
    Value::Array list;
    for (const Value& p : players.asArray()) {
        // The id must be a string because it is sent to the service and is the key under which the
        // photo is stored. One bad entry is skipped without failing the list.
        if (validPlayer(p) && p["game_center_id"].isString())
            list.push_back(p);
        else
            Log::once("ranking.badEntry", LogLevel::Warning, "ranking: a best player without id or whole score dropped");
    }
    rankedPlayersData_ = std::move(list);
    // Photos and aliases of an earlier list may still be on their way. The new number makes them
    // stop at the check in finishEntry, and the completions that waited for that list are answered
    // with this one.
    const uint64_t generation = ++rankedGeneration_;
    // The completions are normally called when the last entry is filled in, which would not happen
    // with no entries.
    if (rankedPlayersData_.empty()) {
        finishRankedRequests(rankedPlayersData_, std::nullopt);
        return;
    }
    std::vector<std::string> ids;
    for (const Value& p : rankedPlayersData_) ids.push_back(p["game_center_id"].text());
    std::shared_ptr<GameCenter> service = Platform::shared().gameCenter;
    auto generic = [] {
        std::optional<Image> image = Utils::getImageFromName(kGenericAvatar);
        return std::make_shared<const Image>(image ? std::move(*image) : Image{});
    };
    // Every entry gets an alias and a photo; one the service does not return is shown as a guest.
    auto finishEntry = [this, generation](const std::string& id, const std::string& alias,
                                          std::shared_ptr<const Image> photo, std::shared_ptr<int> handled) {
        // Reading rankedGeneration_ already needs a living object, so the asynchronous callers
        // test alive before they call this.
        if (generation != rankedGeneration_) return;
        // An entry that has an alias counts as done. If the same id is listed twice, each call
        // therefore fills a different entry instead of overwriting the first.
        for (auto it = rankedPlayersData_.rbegin(); it != rankedPlayersData_.rend(); ++it) {
            if ((*it)["game_center_id"].text() != id || (*it).contains("alias")) continue;
            // An empty alias becomes "guest" and a number: a draw of 234 gives "guest1234". The
            // entry is rebuilt with just these fields, and "photo" is only the generic file name;
            // the actual image is found through photoForRankedPlayer.
            Value entry = Value::Dictionary{{"alias", alias.empty() ? "guest" + std::to_string(1000 + Random::shared().uniform(9000)) : alias},
                                            {"photo", kGenericAvatar},
                                            {"game_center_id", id},
                                            {"id", (*it)["id"]},
                                            {"ranking", (*it)["ranking"]},
                                            {"score", (*it)["score"]}};
            *it = std::move(entry);
            break;
        }
        rankedPhotos_[id] = std::move(photo);
        // Each entry adds one to the shared counter. With three entries the third call releases
        // the completions, in whatever order the photos arrive.
        if (++*handled == int(rankedPlayersData_.size())) finishRankedRequests(rankedPlayersData_, std::nullopt);
    };
    auto handled = std::make_shared<int>(0);
    if (!service) {
        // Without a service every entry becomes a guest, and the completions run before this
        // method returns.
        for (const std::string& id : ids) finishEntry(id, "", generic(), handled);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<GameCenter> weakService = service;  // the service may keep the handler: no cycle through it
    service->loadPlayers(ids, [alive, ids, weakService, generic, finishEntry, handled](
                                  const std::vector<GameCenterPlayer>& found, const std::optional<GameCenterError>&) {
        std::shared_ptr<GameCenter> service = weakService.lock();
        if (alive.expired()) return;
        // Starts as the full list and loses one id for each player found, so the rest can be
        // finished as guests. If the service fails and returns nobody, the whole list ends that
        // way, and the completions still get a list instead of an error.
        std::vector<std::string> missing = ids;
        for (const GameCenterPlayer& player : found) {
            auto it = std::find(missing.begin(), missing.end(), player.playerID);
            if (it == missing.end()) continue;  // an id nobody asked for, or given twice
            missing.erase(it);
            // A player without an alias will be shown as a guest, so no photo is requested.
            if (player.alias.empty() || !service) {
                finishEntry(player.playerID, player.alias, generic(), handled);
                continue;
            }
            service->loadPhoto(player.playerID, [alive, player, generic, finishEntry, handled](std::optional<Image> photo) {
                if (alive.expired()) return;
                finishEntry(player.playerID, player.alias,
                            photo ? std::make_shared<const Image>(std::move(*photo)) : generic(), handled);
            });
        }
        for (const std::string& id : missing) finishEntry(id, "", generic(), handled);
    });
}

void SingletonRankingManager::finishRankedRequests(const std::optional<Value::Array>& list,
                                                   const std::optional<std::string>& error) {
    // Emptied first for the same reason as the player queue: a completion may request the list
    // again.
    std::vector<ListHandler> waiting = std::move(rankedPlayersDataBlocksToReturn_);
    rankedPlayersDataBlocksToReturn_.clear();
    for (auto& completion : waiting)
        if (completion) completion(list, error);
}

std::shared_ptr<const Image> SingletonRankingManager::photoForRankedPlayer(const std::string& gameCenterID) const {
    auto it = rankedPhotos_.find(gameCenterID);
    // Null means that no photo has been stored for this id.
    return it == rankedPhotos_.end() ? nullptr : it->second;
}

// Gives equal scores the same rank and leaves a gap after them. Scores 50, 80, 80 are sorted to
// 80, 80, 50; both 80s are first found at index 0 and get rank 1, while 50 is at index 2 and gets
// rank 3. The stable sort keeps players of equal rank in the order they came in.
void SingletonRankingManager::sortRankedPlayers(Value::Array& players) {
    std::vector<int64_t> scores;
    for (const Value& p : players) scores.push_back(p["score"].asInt());
    std::sort(scores.begin(), scores.end(), std::greater<>());
    for (Value& p : players) {
        const auto first = std::find(scores.begin(), scores.end(), p["score"].asInt());
        Value copy = p;
        copy.set("ranking", int64_t(1 + (first - scores.begin())));
        p = std::move(copy);
    }
    std::stable_sort(players.begin(), players.end(),
                     [](const Value& a, const Value& b) { return a["ranking"].asInt() < b["ranking"].asInt(); });
}

// ---- writes --------------------------------------------------------------------------------------

void SingletonRankingManager::sendPlayerTrophiesWithCompletionHandler(int64_t trophies, WriteHandler completion) {
    if (!playerData_) {
        // Only the latest write waits; the one it replaces is told so.
        if (pendingRequestSendTrophies_ && pendingRequestSendTrophies_->blockToReturn)
            pendingRequestSendTrophies_->blockToReturn(std::string(kWriteReplaced));
        // Nothing is requested here. The write waits until a look-up made elsewhere delivers the
        // record, because the path needs the server's own id from it.
        pendingRequestSendTrophies_ = PendingWrite{Value(trophies), std::move(completion)};
        return;
    }
    const Value body = Value::Dictionary{{"player", Value::Dictionary{{"score", trophies}}}};
    const std::string path = "/api/v1/players/" + pathSegment(fbText((*playerData_)["id"]));
    send("PUT", path, body, [this, trophies, completion](const Answer& answer) {
        // The record takes the new score only once the server has it.
        if (!answer.error && playerData_) playerData_->set("score", trophies);
        if (completion) completion(answer.error);
    });
}

void SingletonRankingManager::sendPlayerFacebookIDWithCompletionHandler(const std::string& facebookID,
                                                                        WriteHandler completion) {
    // Remembered right away, whether the write is then sent, waits, is skipped or fails.
    playerFacebookID_ = facebookID;
    if (!playerData_) {
        if (pendingRequestSendFacebookID_ && pendingRequestSendFacebookID_->blockToReturn)
            pendingRequestSendFacebookID_->blockToReturn(std::string(kWriteReplaced));
        pendingRequestSendFacebookID_ = PendingWrite{Value(facebookID), std::move(completion)};
        return;
    }
    // The record already has this id, so success is reported without a request. The comparison is
    // made on text, so a number on the record equals the same digits here, and a record with no id
    // equals an empty one.
    if (fbText((*playerData_)["fb_uid"]) == facebookID) {
        if (completion) completion(std::nullopt);
        return;
    }
    const Value body = Value::Dictionary{
        {"player", Value::Dictionary{{"fb_uid", facebookID}, {"score", (*playerData_)["score"].asInt()}}}};
    const std::string path = "/api/v1/players/" + pathSegment(fbText((*playerData_)["id"]));
    send("PUT", path, body, [this, facebookID, completion](const Answer& answer) {
        // The record changes only after the server accepted the id. Set earlier, a failed write
        // would make the comparison above skip the next attempt.
        if (!answer.error && playerData_) playerData_->set("fb_uid", facebookID);
        if (completion) completion(answer.error);
    });
}

}  // namespace qm
