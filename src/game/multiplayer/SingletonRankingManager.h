#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/Value.h"

namespace qm {

// The ranking-server client of the two-player mode. For now it only keeps the
// player's social-network id, which it will store on the server once the
// player's data is known.
class SingletonRankingManager {
public:
    static SingletonRankingManager& getInstance();
    static void reset();  // tests

    // Keeps the id (an unchanged one changes nothing); the completion, if any, runs at once.
    void sendPlayerFacebookIDWithCompletionHandler(const std::string& facebookId,
                                                   std::function<void(bool)> completion = nullptr);
    const std::string& playerFacebookID() const { return playerFacebookID_; }

    // A player's ranking record ({"game_center_id", "score", ...}), or none with an error text.
    using RecordHandler = std::function<void(const std::optional<Value>& record, const std::optional<std::string>& error)>;
    // The local player's record by Game Center id; the opponent's record the client already
    // holds. So far the client knows no record: both answer at once with none and an error.
    void requestPlayerWithGameCenterIDCachedWithCompletionHandler(const std::string& gameCenterID, bool cached,
                                                                  RecordHandler completion);
    void requestFriendWithGameCenterIDCachedWithCompletionHandler(const std::optional<std::string>& gameCenterID,
                                                                  bool cached, RecordHandler completion);

private:
    std::string playerFacebookID_;
};

}  // namespace qm
