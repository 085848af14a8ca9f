#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

class Http;
struct Image;

// The ranking server's only client: the local player's record, opponents' and
// friends' records, the best players and the writes of the player's trophies and
// social-network id. Reads are plain JSON GETs; writes carry JSON bodies signed
// with OAuth 1.0a (HMAC-SHA1, consumer only). Writes wait until the player's
// record is known; a player the server does not know is created. Every
// completion runs on the main loop.
//
// The server comes from the settings "ranking.baseUrl", "ranking.consumerKey"
// and "ranking.consumerSecret"; without a base URL every request fails at once.
class SingletonRankingManager {
public:
    static constexpr const char* kNullGameCenterID = "Null Game Center ID";
    static constexpr const char* kNoRankingServer = "no ranking server";
    static constexpr const char* kWriteReplaced = "replaced by a newer write";
    static constexpr const char* kGenericAvatar = "Avatar_generico.png";
    static constexpr double kFacebookCacheLifetime = 60;

    // A player object as the server sends it (a dictionary), or none with an error text.
    using RecordHandler = std::function<void(const std::optional<Value>& record, const std::optional<std::string>& error)>;
    using ListHandler =
        std::function<void(const std::optional<Value::Array>& players, const std::optional<std::string>& error)>;
    using WriteHandler = std::function<void(const std::optional<std::string>& error)>;

    static SingletonRankingManager& getInstance();
    static const SingletonRankingManager* existingInstance();  // nullptr before the first use
    static void reset();  // tests

    // Tests: the URL loader (default: the platform's).
    void setHttp(std::shared_ptr<Http> http) { http_ = std::move(http); }

    void requestPlayerWithGameCenterIDCachedWithCompletionHandler(const std::optional<std::string>& gameCenterID,
                                                                  bool cached, RecordHandler completion);
    // An opponent's or friend's record. The record is cached under its Game Center id and a
    // cached answer is only given for that id; without an id it answers for the current match's
    // opponent (the match layer's friend id) or not at all.
    void requestFriendWithGameCenterIDCachedWithCompletionHandler(const std::optional<std::string>& gameCenterID,
                                                                  bool cached, RecordHandler completion);
    // A player's record to show (a friend list's trophies and names): always fetched, and the
    // friend cache (the record of the friend or opponent a match is about) left as it is.
    void requestPlayerForDisplayWithGameCenterIDCompletionHandler(const std::string& gameCenterID,
                                                                  RecordHandler completion);
    void clearCacheForFriendWithGameCenterID();
    void requestFriendWithFacebookIDCachedWithCompletionHandler(const std::string& facebookID, bool cached,
                                                                RecordHandler completion);
    void requestRankedPlayersWithCompletionHandler(int count, ListHandler completion);
    int getNumberOfRankedPlayers() const { return numberOfRankedPlayers_; }
    void sendPlayerTrophiesWithCompletionHandler(int64_t trophies, WriteHandler completion = nullptr);
    void sendPlayerFacebookIDWithCompletionHandler(const std::string& facebookID, WriteHandler completion = nullptr);
    // Competition ranks (900, 800, 800, 700: 1, 2, 2, 4) into "ranking", ordered by them.
    static void sortRankedPlayers(Value::Array& players);

    // What the client holds.
    const std::optional<Value>& playerData() const { return playerData_; }
    const std::optional<Value>& friendData() const { return friendData_; }
    const Value::Array& rankedPlayersData() const { return rankedPlayersData_; }
    // The photo of a best player by Game Center id (the generic avatar when none came).
    std::shared_ptr<const Image> photoForRankedPlayer(const std::string& gameCenterID) const;
    // The social-network id last given to be written (kept or sent).
    const std::string& playerFacebookID() const { return playerFacebookID_; }
    bool hasPendingTrophies() const { return pendingRequestSendTrophies_.has_value(); }
    bool hasPendingFacebookID() const { return pendingRequestSendFacebookID_.has_value(); }
    // Requests sent and not answered yet (an answer's handler may send the next).
    int requestsInFlight() const { return requestsInFlight_; }

    // A path segment: the id percent-escaped so "/", "?" and ".." stay inside it.
    static std::string pathSegment(const std::string& id);

    SingletonRankingManager();
    ~SingletonRankingManager();

private:
    struct Answer;
    using AnswerHandler = std::function<void(const Answer&)>;
    void get(const std::string& path, AnswerHandler handler);
    void send(const std::string& method, const std::string& path, const Value& body, AnswerHandler handler);
    void request(const std::string& method, const std::string& path, const std::optional<Value>& body,
                 AnswerHandler handler);
    void playerLookupAnswered(const std::string& gameCenterID, const Answer& answer);
    void createPlayer(const std::string& gameCenterID);
    void finishPlayerRequests(const std::optional<Value>& record, const std::optional<std::string>& error);
    void rankedPlayersAnswered(const Answer& answer);
    void finishRankedRequests(const std::optional<Value::Array>& list, const std::optional<std::string>& error);

    struct PendingWrite {
        Value value;
        WriteHandler blockToReturn;
    };

    std::map<std::string, Value> friendsDataFromFacebook_;
    std::vector<RecordHandler> playerDataBlocksToReturn_;
    Value::Array rankedPlayersData_;
    std::vector<ListHandler> rankedPlayersDataBlocksToReturn_;
    std::optional<Value> friendData_;
    std::string friendDataID_;  // the Game Center id friendData_ belongs to
    int numberOfRankedPlayers_ = 0;
    std::optional<Value> playerData_;
    std::optional<PendingWrite> pendingRequestSendFacebookID_;
    std::optional<PendingWrite> pendingRequestSendTrophies_;
    std::map<std::string, std::shared_ptr<const Image>> rankedPhotos_;
    uint64_t rankedGeneration_ = 0;
    std::string playerFacebookID_;
    std::shared_ptr<Http> http_;
    int requestsInFlight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
