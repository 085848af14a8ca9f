#pragma once
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "platform/GameCenter.h"

namespace qm {

class DelegateMultiplayerMatch;
class DelegateMultiplayerViewController;

// A player's chat identifier: his Game Center identifier less its "G:" prefix ("G:123" -> "123");
// empty when nothing follows the prefix.
std::string chatIdForGameCenterId(const std::string& gameCenterId);

// The one place where the game talks to the matchmaking service: signs the local
// player in, finds a two-player match by player group, waits for the opponent,
// looks the players up, passes packets both ways and reports every step to the
// match listener (`delegate`) and the screen listener (`viewDelegate`). A duel
// against a bot runs through the same events without a match.
class SingletonGameCenter : public GameCenterMatchListener {
public:
    static constexpr double kFindMatchTimeout = 90;
    static constexpr double kOpponentConnectionTimeout = 30;
    static constexpr const char* kNoMatchFound = "No match found";
    static constexpr const char* kOpponentConnectionTimeout_ = "Timeout oponnent connection";
    static constexpr const char* kPlayerWasDisconnected = "Player was disconnected";
    static constexpr const char* kGenericAvatar = "Avatar_generico.png";

    static SingletonGameCenter& getInstance();
    static void resetInstance();  // tests: a fresh instance on the platform of the moment

    SingletonGameCenter();
    ~SingletonGameCenter() override;
    SingletonGameCenter(const SingletonGameCenter&) = delete;
    SingletonGameCenter& operator=(const SingletonGameCenter&) = delete;

    void authenticateLocalUser();
    bool isPlayerAuthenticated() const;
    std::optional<std::string> getPlayerID() const;
    std::shared_ptr<const Image> getPlayerPhoto() const { return photoPlayer_; }
    std::shared_ptr<const Image> getFriendPhoto() const { return photoFriend_; }
    std::optional<std::string> getFriendID() const;
    std::optional<std::string> getFriendAlias() const;

    void findMatchForTier(uint32_t tier);
    void cancelFindMatch();
    void endMatch();
    void setFriendAsBot(const std::string& alias);
    void sendRawData(std::span<const uint8_t> packet);
    void sendRawUnreliableData(std::span<const uint8_t> packet);

    const std::shared_ptr<DelegateMultiplayerMatch>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<DelegateMultiplayerMatch> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<DelegateMultiplayerViewController>& viewDelegate() const { return viewDelegate_; }
    void setViewDelegate(std::shared_ptr<DelegateMultiplayerViewController> d) { viewDelegate_ = std::move(d); }
    const std::shared_ptr<GameCenterMatch>& match() const { return match_; }
    // Opponents in the running match, by id; empty until they are looked up, and
    // always empty in a bot duel.
    const std::optional<std::map<std::string, GameCenterPlayer>>& playersDict() const { return playersDict_; }
    bool gameCenterAvailable() const { return gameCenterAvailable_; }
    bool gameCenterDisabled() const { return gameCenterDisabled_; }
    bool matchStarted() const { return matchStarted_; }
    bool userAuthenticated() const { return userAuthenticated_; }
    bool hasPendingInvite() const { return pendingInvite_.has_value(); }
    const std::vector<std::string>& pendingPlayersToInvite() const { return pendingPlayersToInvite_; }
    bool isFindMatchTimerRunning() const { return findMatchTimeoutTimer_ != 0; }
    bool isOpponentConnectionTimerRunning() const { return opponentConnectionTimeoutTimer_ != 0; }

    // The service's match events.
    void matchDidReceiveData(GameCenterMatch& match, const std::vector<uint8_t>& data,
                             const std::string& playerID) override;
    void matchPlayerDidChangeState(GameCenterMatch& match, const std::string& playerID,
                                   GameCenterPlayerState state) override;
    void matchConnectionWithPlayerDidFail(GameCenterMatch& match, const std::string& playerID,
                                          const GameCenterError& error) override;
    void matchDidFail(GameCenterMatch& match, const GameCenterError& error) override;

private:
    void authenticationChanged();
    void findMatchTimedOut();
    void opponentConnectionTimedOut();
    void lookupPlayers();
    void loadFriendPhoto(const std::string& playerID);
    void dropMatch();  // stops listening and forgets the match
    void cancelTimers();
    void reportConnectionError(const GameCenterError& error);
    void send(std::span<const uint8_t> packet, GameCenterSendMode mode);
    std::shared_ptr<const Image> genericAvatar();
    bool isCurrent(const GameCenterMatch& match) const { return match_ && match_.get() == &match; }

    std::shared_ptr<GameCenter> service_;  // the platform's, fixed at creation
    std::shared_ptr<DelegateMultiplayerMatch> delegate_;
    std::shared_ptr<DelegateMultiplayerViewController> viewDelegate_;
    bool gameCenterAvailable_ = false;
    bool gameCenterDisabled_ = false;
    std::shared_ptr<GameCenterMatch> match_;
    bool matchStarted_ = false;
    std::optional<GameCenterInvite> pendingInvite_;
    std::vector<std::string> pendingPlayersToInvite_;
    std::shared_ptr<const Image> photoFriend_;
    std::shared_ptr<const Image> photoPlayer_;
    std::shared_ptr<const Image> genericAvatar_;
    std::optional<std::map<std::string, GameCenterPlayer>> playersDict_;
    bool userAuthenticated_ = false;
    TimerId findMatchTimeoutTimer_ = 0;
    TimerId opponentConnectionTimeoutTimer_ = 0;
    int authenticationListener_ = 0;
    uint64_t lookupGeneration_ = 0;  // answers of an older look-up are dropped
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
