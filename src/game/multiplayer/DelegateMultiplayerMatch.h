#pragma once
#include <string>
#include <vector>

namespace qm {

class GameCenterMatch;

// Listener for the live match; the game screen holds it while the duel runs and
// the result screen takes over afterwards.
class DelegateMultiplayerMatch {
public:
    virtual ~DelegateMultiplayerMatch() = default;
    // An invitation arrived (kept by the match layer).
    virtual void inviteReceived() = 0;
    // Both players are known: the duel can begin.
    virtual void matchStarted() = 0;
    // The match is over: it failed, or the opponent left.
    virtual void matchEnded() = 0;
    // A packet arrived for the running match (no match object when the opponent is the bot).
    virtual void matchDidReceiveDataFromPlayer(GameCenterMatch* match, const std::vector<uint8_t>& data,
                                               const std::string& playerID) = 0;
    // Asked when the opponent disconnects: true when the duel already counts as
    // finished here, and no matchEnded is wanted.
    virtual bool opponentFinished() = 0;
};

}  // namespace qm
