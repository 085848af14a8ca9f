#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace qm {

// An error as the matchmaking service reports it: the domain carries the message text.
struct GameCenterError {
    std::string domain;
    int code = 0;
    bool operator==(const GameCenterError&) const = default;
};

// The service's own error codes, for the errors it makes itself.
enum class GameCenterErrorCode : int {
    Unknown = 0,
    Cancelled = 2,
    NotAuthenticated = 6,
    Unreachable = 3,  // the lobby server could not be reached or the connection to it broke
    NotConfigured = 15,
    Busy = 16,  // the other side is already in a match with someone else
};

GameCenterError makeGameCenterError(GameCenterErrorCode code, std::string text);

// What the service knows of a player: the id ("G:" and digits) and the name shown.
struct GameCenterPlayer {
    std::string playerID;
    std::string alias;  // empty when the player published none
};

enum class GameCenterSendMode { Reliable, Unreliable };
enum class GameCenterPlayerState { Unknown, Connected, Disconnected };

class GameCenterMatch;

// What a running match tells its listener, on the main thread.
class GameCenterMatchListener {
public:
    virtual ~GameCenterMatchListener() = default;
    virtual void matchDidReceiveData(GameCenterMatch& match, const std::vector<uint8_t>& data,
                                     const std::string& playerID) = 0;
    virtual void matchPlayerDidChangeState(GameCenterMatch& match, const std::string& playerID,
                                           GameCenterPlayerState state) = 0;
    virtual void matchConnectionWithPlayerDidFail(GameCenterMatch& match, const std::string& playerID,
                                                  const GameCenterError& error) = 0;
    virtual void matchDidFail(GameCenterMatch& match, const GameCenterError& error) = 0;
};

// A match of two or more players: who is in it, packets to all of them, leaving.
class GameCenterMatch {
public:
    // Larger packets are refused when sent and dropped when they arrive.
    static constexpr size_t kMaxPacketSize = 1024;

    virtual ~GameCenterMatch() = default;
    // Players still to connect before the match is complete.
    virtual int expectedPlayerCount() const = 0;
    // The other players connected so far.
    virtual std::vector<std::string> playerIDs() const = 0;
    // Not owned; nullptr: nobody hears the match any more. Events already under way are dropped.
    virtual void setListener(GameCenterMatchListener* listener) = 0;
    virtual GameCenterMatchListener* listener() const = 0;
    // False, with the reason, when nothing went out.
    virtual bool sendDataToAllPlayers(std::span<const uint8_t> data, GameCenterSendMode mode,
                                      GameCenterError* error = nullptr) = 0;
    // Leaves the match; the others see this player disconnected. No event follows here.
    virtual void disconnect() = 0;
};

// Who to find: between minPlayers and maxPlayers, only among those asking with the same group (0: any).
struct GameCenterMatchRequest {
    int minPlayers = 2;
    int maxPlayers = 2;
    uint32_t playerGroup = 0;
};

// An invitation from another player, as the service hands it over.
struct GameCenterInvite {
    std::string inviter;
};

// The matchmaking service (the phone's game network): the local player's sign-in and
// profile, finding a match by player group, player look-ups and invitations. Main
// thread only; every completion comes back on the main run loop, never inside the call.
class GameCenter {
public:
    using AuthenticationHandler = std::function<void(const std::optional<GameCenterError>&)>;
    using MatchHandler =
        std::function<void(std::shared_ptr<GameCenterMatch>, const std::optional<GameCenterError>&)>;
    using PlayersHandler =
        std::function<void(const std::vector<GameCenterPlayer>&, const std::optional<GameCenterError>&)>;
    using PhotoHandler = std::function<void(std::optional<Image>)>;
    using InviteHandler =
        std::function<void(const GameCenterInvite&, const std::vector<std::string>& playersToInvite)>;
    using ChangeListener = std::function<void()>;

    virtual ~GameCenter() = default;

    // The local player.
    virtual bool isLocalPlayerAuthenticated() const = 0;
    virtual std::string localPlayerID() const = 0;  // empty until signed in
    virtual std::string localPlayerAlias() const = 0;
    virtual void authenticateLocalPlayer(AuthenticationHandler handler) = 0;
    // The player's photo at the small size; none when there is none.
    virtual void loadPhoto(const std::string& playerID, PhotoHandler handler) = 0;

    // Sign-in changes (signed in, signed out, the connection to the service lost).
    int addAuthenticationChangeListener(ChangeListener listener);
    void removeAuthenticationChangeListener(int id);

    // Matchmaking: one search at a time. Its handler is called once, with a match or
    // an error; a cancelled search answers with a Cancelled error.
    virtual void findMatch(const GameCenterMatchRequest& request, MatchHandler handler) = 0;
    virtual void cancelMatchmaking() = 0;
    virtual bool offersFinishMatchmaking() const { return false; }
    virtual void finishMatchmaking(GameCenterMatch&) {}
    void setInviteHandler(InviteHandler handler) { inviteHandler_ = std::move(handler); }
    const InviteHandler& inviteHandler() const { return inviteHandler_; }

    // The records of these players; an error when they cannot be read.
    virtual void loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) = 0;

protected:
    void notifyAuthenticationChanged();

private:
    std::map<int, ChangeListener> changeListeners_;
    int nextListener_ = 1;
    InviteHandler inviteHandler_;
};

}  // namespace qm
