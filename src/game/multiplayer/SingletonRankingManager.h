#pragma once
#include <functional>
#include <string>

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

private:
    std::string playerFacebookID_;
};

}  // namespace qm
