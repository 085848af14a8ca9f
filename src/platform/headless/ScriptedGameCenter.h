#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameCenter.h"

namespace qm {

// A match the test drives: it records what was sent and raises the match events
// the test asks for, at once, to the listener of the moment.
class ScriptedMatch : public GameCenterMatch {
public:
    struct Sent {
        std::vector<uint8_t> data;
        GameCenterSendMode mode;
    };

    explicit ScriptedMatch(int expectedPlayers = 0, std::vector<std::string> players = {});

    int expectedPlayerCount() const override { return expected_; }
    std::vector<std::string> playerIDs() const override { return players_; }
    void setListener(GameCenterMatchListener* listener) override { listener_ = listener; }
    GameCenterMatchListener* listener() const override { return listener_; }
    bool sendDataToAllPlayers(std::span<const uint8_t> data, GameCenterSendMode mode,
                              GameCenterError* error = nullptr) override;
    void disconnect() override { disconnected_ = true; }

    const std::vector<Sent>& sent() const { return sent_; }
    bool disconnected() const { return disconnected_; }

    // Events as the service would raise them.
    void connectPlayer(const std::string& playerID);  // one fewer expected
    void disconnectPlayer(const std::string& playerID);
    void receive(const std::vector<uint8_t>& data, const std::string& fromPlayer);
    void failConnectionWithPlayer(const std::string& playerID, const GameCenterError& error);
    void fail(const GameCenterError& error);

private:
    int expected_;
    std::vector<std::string> players_;
    GameCenterMatchListener* listener_ = nullptr;
    std::vector<Sent> sent_;
    bool disconnected_ = false;
};

// The matchmaking service for tests: sign-in, searches, look-ups and photos answer
// what the test scripts; completions are posted to the main run loop like a real
// service's, searches wait until the test answers them.
class ScriptedGameCenter : public GameCenter {
public:
    ScriptedGameCenter();

    bool isLocalPlayerAuthenticated() const override { return authenticated_; }
    std::string localPlayerID() const override { return authenticated_ ? playerID_ : std::string(); }
    std::string localPlayerAlias() const override { return authenticated_ ? alias_ : std::string(); }
    void authenticateLocalPlayer(AuthenticationHandler handler) override;
    void loadPhoto(const std::string& playerID, PhotoHandler handler) override;
    void findMatch(const GameCenterMatchRequest& request, MatchHandler handler) override;
    void cancelMatchmaking() override;
    bool offersFinishMatchmaking() const override { return offersFinish_; }
    void finishMatchmaking(GameCenterMatch&) override { ++finishCalls_; }
    void loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) override;

    // The script.
    void setLocalPlayer(std::string playerID, std::string alias);
    void setAuthenticationError(std::optional<GameCenterError> error) { authenticationError_ = std::move(error); }
    void signOut();  // raises a sign-in change
    void setPlayer(GameCenterPlayer player, std::optional<Image> photo = std::nullopt);
    void setLookupError(std::optional<GameCenterError> error) { lookupError_ = std::move(error); }
    void setOffersFinishMatchmaking(bool offers) { offersFinish_ = offers; }
    // Whether a cancel answers the pending search at once (with a Cancelled error) or
    // leaves it for answerSearch, as a slow service would.
    void setCancelAnswersSearch(bool answers) { cancelAnswers_ = answers; }

    bool searching() const { return bool(pendingSearch_); }
    const std::vector<GameCenterMatchRequest>& requests() const { return requests_; }
    int cancelCalls() const { return cancelCalls_; }
    int finishCalls() const { return finishCalls_; }
    int authenticationCalls() const { return authenticationCalls_; }
    int lookupCalls() const { return lookupCalls_; }
    // Answers the pending search (posted like the service's answer); false when none waits.
    bool answerSearch(std::shared_ptr<GameCenterMatch> match, std::optional<GameCenterError> error = std::nullopt);
    // Calls the invite handler the game installed.
    void deliverInvite(const GameCenterInvite& invite, const std::vector<std::string>& players);

private:
    bool authenticated_ = false;
    std::string playerID_ = "G:1000000001";
    std::string alias_ = "Local Player";
    std::optional<GameCenterError> authenticationError_;
    std::optional<GameCenterError> lookupError_;
    std::map<std::string, GameCenterPlayer> players_;
    std::map<std::string, Image> photos_;
    MatchHandler pendingSearch_;
    std::vector<GameCenterMatchRequest> requests_;
    bool offersFinish_ = false;
    bool cancelAnswers_ = true;
    int cancelCalls_ = 0;
    int finishCalls_ = 0;
    int authenticationCalls_ = 0;
    int lookupCalls_ = 0;
};

}  // namespace qm
