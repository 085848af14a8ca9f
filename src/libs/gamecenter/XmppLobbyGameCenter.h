#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "platform/GameCenter.h"
#include "platform/desktop/LocalPlayerIdentity.h"

namespace qm {

class EnetMatch;
class LarkChatStream;
class SecureStore;
class XmlElement;

// The matchmaking service over the chat's XMPP server, on a connection of its own
// (the chat's host, port and CA settings): the account "gc.<id>", registered in band
// at the first sign-in; the alias and photo in its vCard; and one waiting room per
// player group, the multi-user room "qm-match-<group>". A newcomer proposes a match
// to the longest-waiting occupant by direct message; that one accepts the first
// proposal (crossing proposals: the lower address accepts) and answers the others
// "busy" (saying when it is only busy proposing itself: those are asked again once
// nobody else is left); a player no longer waiting in that room (paired meanwhile)
// answers "busy" too; five seconds of silence move the proposer on to the next. The acceptor
// opens a data channel and answers with its address, port and a fresh secret, and
// the two then meet over ENet (EnetMatch). Occupants are known by the real address
// the server reports (the rooms are made non-anonymous), never by what they say.
// Without a chat host the player signs in locally and every search fails at once.
// A connection that was online and is lost is made again after 1, 2, 4 ... at most 30 s
// until the server answers; the searches asked meanwhile are refused, and the first
// one after it joins the waiting room again.
class XmppLobbyGameCenter : public GameCenter {
public:
    static constexpr const char* kNamespace = "urn:quietmeridian:match";
    static constexpr const char* kRoomPrefix = "qm-match-";
    static constexpr const char* kAccountPrefix = "gc.";
    static constexpr const char* kNoLobby = "No lobby server configured";
    static constexpr double kProposalTimeout = 5;
    static constexpr double kAskAgainDelay = 1;  // before asking again those that were busy proposing
    static constexpr double kLookupTimeout = 10;
    static constexpr size_t kMaxPhotoBytes = 32 * 1024;
    static constexpr double kFirstReconnectDelay = 1;
    static constexpr double kMaxReconnectDelay = 30;

    explicit XmppLobbyGameCenter(std::shared_ptr<SecureStore> store);
    ~XmppLobbyGameCenter() override;

    bool isLocalPlayerAuthenticated() const override { return phase_ == Phase::Online || phase_ == Phase::Local; }
    std::string localPlayerID() const override;
    std::string localPlayerAlias() const override;
    void authenticateLocalPlayer(AuthenticationHandler handler) override;
    void loadPhoto(const std::string& playerID, PhotoHandler handler) override;
    void findMatch(const GameCenterMatchRequest& request, MatchHandler handler) override;
    void cancelMatchmaking() override;
    void loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) override;

    // The id of a lobby account's address ("gc.123@host/r" -> "G:123"); empty for any other.
    static std::string playerIDFromAddress(const std::string& address, const std::string& host);

private:
    enum class Phase { SignedOut, SigningIn, Online, Local };
    enum class Stage { None, Joining, Waiting, Proposing };
    struct Occupant {
        std::string nick;
        std::string address;  // the real full address, as the room reports it
        std::string playerID;
        double since = 0;     // when it began to wait (its own word; only orders the proposals)
        uint64_t arrival = 0;
    };
    struct Search {
        uint32_t group = 0;
        std::string room;  // bare address of the waiting room
        MatchHandler handler;
        Stage stage = Stage::None;
        std::map<std::string, Occupant> occupants;  // by nick, others only
        std::vector<std::string> refused;           // addresses that said busy or stayed silent
        std::vector<std::string> askAgain;          // addresses that were busy proposing to another
        std::string target;                         // address proposed to
        Occupant targetOccupant;                    // who that is (it may leave the room before it answers)
        std::string pairing;                        // the proposal's token
        TimerId timer = 0;
        int joinAttempts = 0;
    };
    struct Lookup {
        std::vector<std::string> ids;
        std::map<std::string, GameCenterPlayer> found;
        size_t waiting = 0;
        PlayersHandler handler;
        TimerId timer = 0;
    };

    void openStream();
    void streamEvent(int event, const std::string& detail);
    void finishSignIn(const std::optional<GameCenterError>& error);
    void scheduleReconnect();
    void receive(const XmlElement& stanza);
    void receivePresence(const XmlElement& presence);
    void receiveMatchMessage(const XmlElement& message, const XmlElement& body);
    void receiveIq(const XmlElement& iq);

    void publishVCard();
    void joinRoom();
    void leaveRoom();
    void configureRoom();
    void proposeToNext();
    void accept(const Occupant& from, const std::string& pairing);
    void startConnection(const Occupant& to, const XmlElement& accepted);
    void sendMatchMessage(const std::string& to, const std::string& kind, const std::string& pairing,
                          const std::vector<std::pair<std::string, std::string>>& extra = {});
    void answerSearch(std::shared_ptr<GameCenterMatch> match, std::optional<GameCenterError> error);
    void failSearch(const GameCenterError& error);
    const Occupant* occupantWithAddress(const std::string& address) const;
    void sendIq(const std::string& xml, const std::string& id, std::function<void(const XmlElement*)> answer);
    void lookUp(const std::string& playerID, std::function<void(const XmlElement* vcard)> answer);
    std::string localAddressTowardsServer() const;
    std::string nextId(const std::string& purpose);

    std::shared_ptr<SecureStore> store_;
    std::string host_;  // the chat host; empty: no lobby
    LocalPlayerIdentity identity_;
    bool identityLoaded_ = false;
    std::string alias_;
    std::string myAddress_;  // the bound full address while online
    Phase phase_ = Phase::SignedOut;
    std::vector<AuthenticationHandler> signInHandlers_;
    std::optional<Search> search_;
    std::map<std::string, std::function<void(const XmlElement*)>> iqAnswers_;  // by iq id
    std::map<std::string, Image> photos_;  // by player id, from the vCards read
    struct Handshake {
        std::string partner;  // the other side's real address
        std::weak_ptr<EnetMatch> match;
    };
    std::map<std::string, Handshake> handshakes_;  // matches handed over, by pairing token
    int counter_ = 0;
    TimerId reconnectTimer_ = 0;
    double reconnectDelay_ = 0;  // the last wait before a reconnection; 0 while none is due
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<LarkChatStream> stream_;  // last: goes first, with its thread
};

}  // namespace qm
