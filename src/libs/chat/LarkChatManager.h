#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Value.h"

#include "core/RunLoop.h"

namespace qm {

class ContactListDelegate;
class LarkChatStream;
class LarkChatStreamDelegate;
class MessageDelegate;
class XmlElement;

// A failed chat operation: the message text as its domain, and a code (0 for the login).
struct LarkChatError {
    std::string domain;
    int code = 0;
};

// The chat client's session: the chat addresses of players, the login with a
// password derived from the player's id (registering the account the first time),
// going online and offline, reconnection with a growing delay, and the listeners
// and notifications through which the game hears about it. Main thread only; the
// network runs on the stream's own thread.
class LarkChatManager {
public:
    using ConnectionHandler = std::function<void(const std::optional<LarkChatError>&)>;
    // Says whether a player (by raw id) who asks to follow this player's presence
    // is accepted; the game installs one that knows the player's friends.
    using SubscriptionApprover = std::function<bool(const std::string& rawId)>;
    static constexpr const char* kProfileNode = "urn:xmpp:larkchat:profile";
    static constexpr double kFirstReconnectDelay = 1;
    static constexpr double kLongestReconnectDelay = 60;

    static LarkChatManager& sharedInstance();
    // Tests: ends the session and joins the chat thread (the shared room manager goes first).
    static void resetSharedInstance();

    LarkChatManager();
    ~LarkChatManager();
    LarkChatManager(const LarkChatManager&) = delete;
    LarkChatManager& operator=(const LarkChatManager&) = delete;

    void setAppToken(const std::string& token) { appToken_ = token; }
    const std::string& appToken() const { return appToken_; }
    void setNickname(const std::string& nickname) { nickname_ = nickname; }
    const std::string& nickname() const { return nickname_; }
    const std::string& user() const { return rawId_; }
    const std::string& localSender() const { return localSender_; }
    void setLocalSender(const std::string& sender) { localSender_ = sender; }
    // The own address, with the server's resource once bound; empty while offline.
    const std::string& myJID() const { return myJID_; }

    // Online: logged in and announced. Both are false while a login (or a wait
    // before the next attempt) is under way.
    bool isConnected() const { return phase_ == Phase::Online; }
    bool isDisconnected() const { return phase_ == Phase::Disconnected; }

    // Starts the login; false (logged) without token, id, nickname or chat host.
    // The same id while connecting or online changes nothing; another id logs
    // the old one out first.
    bool connectWithIDAndNickname(const std::string& rawId, const std::string& nickname);
    // The same login; the handler hears once: no error when online, an error
    // when it was refused, failed or abandoned.
    void connectWithIDAndNicknameWithCompletionHandler(const std::string& rawId, const std::string& nickname,
                                                       ConnectionHandler handler);
    void disconnect();
    void goOnline();
    void goOffline();
    void failedToConnect();  // posts "LoginFailedNotification"

    // Addresses. The password is SHA-1 of the salt and the login address
    // formatted once more, as 40 lower-case hex digits.
    std::string generatePassword(const std::string& address) const;
    std::string loginPrefix() const;
    std::string jabberURL() const;
    std::string formatLogin(const std::string& rawId) const;
    std::string rawIdFromLogin(const std::string& login) const;
    bool isValidUser(const std::string& address) const;

    void addMessageDelegate(MessageDelegate* delegate);
    void removeMessageDelegate(MessageDelegate* delegate);
    void addContactsDelegate(ContactListDelegate* delegate);
    void removeContactsDelegate(ContactListDelegate* delegate);
    // Listeners of the stream itself (the chat rooms).
    void addDelegate(LarkChatStreamDelegate* delegate);
    void removeDelegate(LarkChatStreamDelegate* delegate);

    // A ready stanza for the stream; dropped while offline.
    void sendElement(std::string xml);
    // Sees every stanza handed to the stream, whether it goes out or not (tests, diagnostics).
    using SendObserver = std::function<void(const std::string& xml)>;
    void setSendObserver(SendObserver observer) { sendObserver_ = std::move(observer); }

    // One-to-one messages. False (nothing sent) while disconnected. Chat messages
    // are stored; custom messages carry the caller's payload inside their body
    // and their kind in the type ("custom_" + kind), and are not stored.
    bool sendMessageTo(const std::string& text, const std::string& receiver);
    bool sendCustomMessageWithTypeTo(const XmlElement& payload, const std::string& kind, const std::string& receiver);
    bool sendPlainCustomMessageWithTypeTo(const std::string& text, const std::string& kind,
                                          const std::string& receiver);
    static bool isCustomMessage(const XmlElement& message);
    void streamDidReceiveMessage(const XmlElement& message);
    // Every stanza the stream hands over, as text: re-read here with the bounded
    // parser, so whatever a peer sends ends as a handled stanza or a logged drop.
    void receiveStanza(const std::string& xml);
    // A sender the client listens to: the login prefix and the chat host's domain.
    bool isValidSender(const std::string& address) const;

    // Roster and presence.
    void addBuddies(const std::vector<std::string>& rawIds);
    void removeBuddies(const std::vector<std::string>& rawIds);
    void fetchBuddies();
    static bool isRosterItem(const XmlElement& item);
    void setSubscriptionApprover(SubscriptionApprover approver) { approver_ = std::move(approver); }
    const SubscriptionApprover& subscriptionApprover() const { return approver_; }

    // The profile node on the own account, and the profiles contacts publish.
    void createProfileNode();
    // Values that are lists give one value per element; keys in the map's order.
    void publishProfile(const Value::Dictionary& profile);
    void receiveProfileEventForJID(const XmlElement& profile, const std::string& sender);
    static std::vector<std::string> featuresForCapabilities();
    LarkChatStream& stream() { return *stream_; }

    // Expires when this client goes. A delegate that may outlive it (a screen kept to the
    // process's end, while the shared client is reset at terminate) checks it before it
    // unregisters.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    // What one sender may send: a chat message's text of at most this many bytes, and
    // at most so many messages in so many seconds (the rest are dropped).
    static constexpr size_t kLongestChatMessage = 4096;
    static constexpr size_t kMostMessagesPerSender = 20;
    static constexpr double kSenderWindow = 10.0;

private:
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    enum class Phase { Disconnected, Connecting, Online };

    std::optional<LarkChatError> startLogin(const std::string& rawId, const std::string& nickname);
    void openStream();
    void handleStreamEvent(int event, const std::string& detail);
    void scheduleReconnect(const std::string& reason);
    void failLogin();
    void endSession();
    void answerConnectionObservers(const std::optional<LarkChatError>& error);
    void receivePresence(const XmlElement& presence);
    void receiveSubscriptionRequest(const std::string& from);
    void receiveIq(const XmlElement& iq);
    void receiveRosterItem(const XmlElement& item);
    void receiveProfileEvent(const XmlElement& message);
    void acceptSubscription(const std::string& bare);
    void addToRoster(const std::string& bare);
    std::string nextIqId(const std::string& purpose);
    void notifyMessageDelegates(const std::function<void(MessageDelegate&)>& call);
    void notifyContactDelegates(const std::function<void(ContactListDelegate&)>& call);
    void notifyStreamDisconnected();
    bool withinSendersRate(const std::string& bare);

    std::vector<ConnectionHandler> connectionObservers_;
    // Stanzas sent while the login is under way, sent once online (at most kMostHeldStanzas).
    static constexpr size_t kMostHeldStanzas = 64;
    std::vector<std::string> heldWhileConnecting_;
    std::string rawId_;
    std::string appToken_;
    std::string nickname_;
    std::string password_;
    std::string jid_;
    std::string myJID_;
    std::string localSender_;
    std::vector<MessageDelegate*> messageDelegates_;
    std::vector<ContactListDelegate*> contactsDelegates_;
    std::vector<LarkChatStreamDelegate*> streamDelegates_;
    SubscriptionApprover approver_;
    SendObserver sendObserver_;
    std::map<std::string, std::string> roster_;  // bare address -> subscription, this session
    std::set<std::string> pendingRequests_;      // bare addresses whose request waits for addBuddies
    std::set<std::string> approvedInAdvance_;    // contacts followed one way, approved once this session
    int iqCounter_ = 0;
    struct SenderRate {
        std::deque<double> times;  // of the messages taken in the last window
        bool dropping = false;
        size_t dropped = 0;
    };
    std::map<std::string, SenderRate> senderRates_;  // bare address -> its recent messages
    Phase phase_ = Phase::Disconnected;
    double reconnectDelay_ = kFirstReconnectDelay;
    TimerId reconnectTimer_ = 0;
    std::unique_ptr<LarkChatStream> stream_;  // last: goes first, with the chat thread
};

}  // namespace qm
