/*
 * Runs one player's chat session over XMPP: it builds his login from the app token and raw id,
 * keeps the connection up, and turns stanzas into database rows, notifications and delegate calls.
 * The stream reports through handleStreamEvent, which drives phase_ between Disconnected,
 * Connecting and Online; received stanzas go to the stream delegates first and, if none takes
 * them, on to the message, presence, roster or profile code. Outgoing stanzas pass through
 * sendElement, which holds them while a login is under way. Other code deals in raw ids, so
 * addresses are formatted on the way out, and checked and stripped on the way in. The app token
 * and the chat host setting must be in place before a connect call.
 */
#include "libs/chat/LarkChatManager.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/Clock.h"
#include "core/Iso8601.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "libs/chat/ContactListDelegate.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatRoomManager.h"
#include "libs/chat/LarkChatStream.h"
#include "libs/chat/LarkChatStreamDelegate.h"
#include "libs/chat/MessageDelegate.h"
#include "libs/chat/XmlElement.h"

namespace qm {
namespace {

// Used when the chat.caFile setting is empty.
constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr int kDefaultPort = 5222;
constexpr const char* kDelayNs = "urn:xmpp:delay";
constexpr const char* kNickNs = "http://jabber.org/protocol/nick";
constexpr const char* kRosterNs = "jabber:iq:roster";
constexpr const char* kPubsubNs = "http://jabber.org/protocol/pubsub";
constexpr const char* kPubsubEventNs = "http://jabber.org/protocol/pubsub#event";
// Marks game messages in the type attribute: the senders put it before the kind, isCustomMessage
// tests for it and streamDidReceiveMessage cuts it off, so changing it breaks the exchange with
// players who use the old text.
constexpr const char* kCustomPrefix = "custom_";

// Drops the resource, so "ab_42@host/phone" becomes "ab_42@host". Without a slash find gives npos
// and the whole address comes back.
std::string bareOf(const std::string& address) { return address.substr(0, address.find('/')); }

// The at sign is looked for in the bare address, as a resource may hold one too. The position is
// valid in the full address because the bare one is its beginning. An address without an at sign
// gives an empty string.
std::string localPartOf(const std::string& address) {
    size_t at = bareOf(address).find('@');
    return at == std::string::npos ? std::string() : address.substr(0, at);
}

// An address without an at sign is a server's own, so all of it before the slash counts as the
// domain.
std::string domainOf(const std::string& address) {
    std::string bare = bareOf(address);
    size_t at = bare.find('@');
    return at == std::string::npos ? bare : bare.substr(at + 1);
}

// Domain names compare without regard to case. The sizes must be compared first: std::equal is
// given no end for b and would read past it if b were shorter.
bool sameDomain(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Value dates count from the reference date, the clock and the database calls here use seconds
// since 1970; textOf adds the same offset back.
Value::Date dateOf(double secondsSince1970) { return Value::Date{secondsSince1970 - kReferenceDateOffset}; }

// A chat message as the listeners get it; peerKey names the other player.
Value messageDictionary(const std::string& text, const char* peerKey, const std::string& peer, bool read, double date,
                        int id) {
    // The id is the one the database insert returned, so a listener can match the message to its
    // row. The text and peer are plain strings, and peer is a raw id, not an address.
    return Value(Value::Dictionary{{"message", text},
                                   {peerKey, peer},
                                   {"read", read},
                                   {"createdAt", dateOf(date)},
                                   {"updatedAt", dateOf(date)},
                                   {"id", id}});
}

// The message date: the first "delay" child's stamp, or now when there is none
// or it does not read as a date. The one place that reads stamps: those written in
// local time with their offset and the older ones in UTC with "Z" read alike. A
// stamp later than now is the sender's word against the receipt: the message is
// dated when it came.
double messageDate(const XmlElement& message) {
    // With the clock at 1000, a stamp of 900 dates the message 900 and a stamp of 1300 dates it
    // 1000. Each of the three tests falls through to the clock when it fails.
    if (const XmlElement* delay = message.child("delay"))
        if (auto stamp = delay->attribute("stamp"))
            if (auto date = Iso8601::parse(*stamp)) return std::min(*date, Clock::shared().now());
    return Clock::shared().now();
}

// The text form of a single profile value. Types without a case, such as a nested array, give an
// empty string.
std::string textOf(const Value& value) {
    switch (value.type()) {
        case Value::Type::String: return value.asString();
        case Value::Type::Bool: return value.asBool() ? "1" : "0";
        case Value::Type::Integer: return std::to_string(value.asInt());
        case Value::Type::Real: {
            char text[32];
            // Fifteen significant digits bring a decimal such as 0.1 back as "0.1" rather than
            // with its binary rounding error; the longest result, with sign, point and exponent,
            // fits the 32 bytes.
            std::snprintf(text, sizeof text, "%.15g", value.asDouble());
            return text;
        }
        case Value::Type::Date: return Iso8601::format(value.asDate().sinceReferenceDate + kReferenceDateOffset);
        default: return {};
    }
}

// Stamped in local time with its offset; messageDate on the receiving side reads it back to the
// same moment.
XmlElement delayElement(double now) {
    XmlElement delay("delay", kDelayNs);
    delay.setAttribute("stamp", Iso8601::formatLocal(now));
    return delay;
}

// Holds the one instance behind both sharedInstance and resetSharedInstance; empty until the first
// use and again after a reset.
std::unique_ptr<LarkChatManager>& shared() {
    static std::unique_ptr<LarkChatManager> instance;
    return instance;
}

// A null delegate or one already listed is ignored, so registering twice does not bring double
// calls. The list does not own its delegates: one must be removed before it is destroyed.
template <class Delegate>
void addOnce(std::vector<Delegate*>& list, Delegate* delegate) {
    if (delegate && std::find(list.begin(), list.end(), delegate) == list.end()) list.push_back(delegate);
}

// Removing a delegate that is not listed does nothing.
template <class Delegate>
void removeFrom(std::vector<Delegate*>& list, Delegate* delegate) {
    list.erase(std::remove(list.begin(), list.end(), delegate), list.end());
}

}  // namespace

LarkChatManager& LarkChatManager::sharedInstance() {
    auto& instance = shared();
    if (!instance) instance = std::make_unique<LarkChatManager>();
    return *instance;
}

// References from earlier sharedInstance() calls dangle after this; the next call makes a new
// manager, and delegates have to register with it again.
void LarkChatManager::resetSharedInstance() {
    LarkChatRoomManager::resetSharedInstance();  // it listens to this manager's stream
    shared().reset();
}

LarkChatManager::LarkChatManager() : stream_(std::make_unique<LarkChatStream>()) {}

// The timer's callback holds this, so a timer left running would call into a destroyed manager.
LarkChatManager::~LarkChatManager() {
    if (reconnectTimer_) RunLoop::main().cancel(reconnectTimer_);
}

std::string LarkChatManager::loginPrefix() const { return appToken_ + "_"; }

std::string LarkChatManager::jabberURL() const { return Settings::shared().getString("chat.host"); }

std::string LarkChatManager::formatLogin(const std::string& rawId) const {
    return loginPrefix() + rawId + "@" + jabberURL();
}

// Cuts the prefix by its length without comparing it, so callers check the address with
// isValidSender first. With the token "ab" the login "ab_42" gives "42", and "ab_" alone gives an
// empty string.
std::string LarkChatManager::rawIdFromLogin(const std::string& login) const {
    std::string local = login.substr(0, login.find('@'));
    size_t prefix = loginPrefix().size();
    return local.size() > prefix ? local.substr(prefix) : std::string();
}

// Tests the beginning only; an address shorter than the prefix compares unequal. isValidSender is
// the full test for received addresses.
bool LarkChatManager::isValidUser(const std::string& address) const {
    std::string prefix = loginPrefix();
    return address.compare(0, prefix.size(), prefix) == 0;
}

// The accounts on the chat server were made with this exact text (the login
// address formatted twice), so it must stay as it is.
std::string LarkChatManager::generatePassword(const std::string& address) const {
    // startLogin passes jid_, which is already formatted, hence the second formatting. The salt,
    // the token and the host all enter the text, so a change to any of them gives existing
    // accounts a different password.
    std::string text = Settings::shared().getString("chat.passwordSalt") + formatLogin(address);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    char pair[3];
    for (unsigned char byte : digest) {
        // Two digits with a leading zero, so byte 10 becomes "0a" and the password always has 40
        // characters.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// True means that a login has started or that one under this id was already running, not that the
// player is online yet.
bool LarkChatManager::connectWithIDAndNickname(const std::string& rawId, const std::string& nickname) {
    auto error = startLogin(rawId, nickname);
    if (error) QM_LOG_ERROR("%s", error->domain.c_str());
    return !error;
}

void LarkChatManager::connectWithIDAndNicknameWithCompletionHandler(const std::string& rawId,
                                                                    const std::string& nickname,
                                                                    ConnectionHandler handler) {
    // Must be read before startLogin, which may end the present session and change both the phase
    // and rawId_.
    bool wasOnline = isConnected() && rawId == rawId_;
    auto error = startLogin(rawId, nickname);
    if (!handler) return;
    // No further Online event is due when the player is already online under this id, so the
    // handler is answered here; queued, it would wait for the next reconnect.
    if (error || wasOnline) {
        handler(error);
        return;
    }
    // Queued after startLogin, because a change of id makes it call disconnect, which answers the
    // queued handlers with an error. The handler is called when the login succeeds, is refused or
    // is ended by disconnect; retries in between do not call it.
    connectionObservers_.push_back(std::move(handler));
}

// An empty result means a login is under way or already done. The checks come first, so a refused
// call leaves a running session untouched.
std::optional<LarkChatError> LarkChatManager::startLogin(const std::string& rawId, const std::string& nickname) {
    if (appToken_.empty()) return LarkChatError{"LarkChat: appToken must be set before connecting!"};
    if (rawId.empty() || nickname.empty())
        return LarkChatError{"LarkChat: ID, nick and password must be set before connecting!"};
    if (jabberURL().empty()) {
        Log::once("LarkChat.noHost", LogLevel::Warning, "LarkChat: no chat host is set (chat.host); staying offline");
        return LarkChatError{"LarkChat: Error connecting: no chat host"};
    }
    // Calling again with the same id is harmless: the session or the attempt goes on. Another id
    // logs the first out completely before its fields are filled below, since endSession clears
    // them.
    if (!isDisconnected()) {
        if (rawId == rawId_) return std::nullopt;
        QM_LOG_INFO("LarkChat: logging out to log in under another id");
        disconnect();
    }
    rawId_ = rawId;
    nickname_ = nickname;
    // The password is derived from jid_, so jid_ has to be set first.
    jid_ = formatLogin(rawId);
    password_ = generatePassword(jid_);
    phase_ = Phase::Connecting;
    reconnectDelay_ = kFirstReconnectDelay;
    openStream();
    return std::nullopt;
}

// Serves the first attempt and each timed retry. The settings are read anew every time, while
// rawId_ and password_ stay those of startLogin.
void LarkChatManager::openStream() {
    const Settings& settings = Settings::shared();
    LarkChatLogin login;
    login.host = jabberURL();
    login.address = settings.getString("chat.serverAddress");
    login.port = int(settings.getInt("chat.port", kDefaultPort));
    login.caFile = settings.getString("chat.caFile");
    if (login.caFile.empty()) login.caFile = kSystemCaBundle;
    login.localPart = loginPrefix() + rawId_;
    login.password = password_;
    login.features = featuresForCapabilities();
    stream_->open(std::move(login), [this](LarkChatStreamEvent event, const std::string& detail) {
        handleStreamEvent(int(event), detail);
    });
}

// What detail holds depends on the event: the full own address for Online, the reason for a
// refusal or a lost connection, and the XML for a stanza.
void LarkChatManager::handleStreamEvent(int code, const std::string& detail) {
    switch (LarkChatStreamEvent(code)) {
        case LarkChatStreamEvent::Registering: QM_LOG_INFO("LarkChat: Registering new user"); break;
        case LarkChatStreamEvent::Online:
            // Set before anything is sent: while the phase is Connecting, sendElement would put
            // the profile and roster requests below into the held list instead of sending them.
            phase_ = Phase::Online;
            myJID_ = detail;
            reconnectDelay_ = kFirstReconnectDelay;
            // The flag is set when the server confirms the node, so an unanswered request is
            // repeated at the next login.
            if (!LarkChatDatabase::sharedInstance().getBoolSettingForUserAndKey(rawId_, "profile_created"))
                createProfileNode();
            // Emptied because fetchBuddies asks for the whole roster again; a contact removed
            // while this player was away would otherwise stay known.
            roster_.clear();
            goOnline();
            // Sent straight to the stream, as sendObserver_ saw these stanzas when sendElement
            // took them. The exchange empties the member before the first is sent.
            for (std::string& held : std::exchange(heldWhileConnecting_, {})) stream_->sendElement(std::move(held));
            fetchBuddies();
            // Comes last, so that a handler finds the player available, the held stanzas sent and
            // the roster requested.
            answerConnectionObservers(std::nullopt);
            break;
        case LarkChatStreamEvent::RegistrationRefused:
            QM_LOG_ERROR("LarkChat: Could not register, %s", detail.c_str());
            failLogin();
            break;
        case LarkChatStreamEvent::LoginRefused:
            QM_LOG_ERROR("LarkChat: the server refused the login of the account just registered");
            failLogin();
            break;
        case LarkChatStreamEvent::InsecureServer:
            QM_LOG_ERROR("LarkChat: not logging in, %s", detail.c_str());
            failLogin();
            break;
        case LarkChatStreamEvent::Unreachable:
        // A lost or unreachable connection may come back and is retried; the refusals above end
        // the login through failLogin.
        case LarkChatStreamEvent::Dropped: scheduleReconnect(detail); break;
        case LarkChatStreamEvent::Stanza: receiveStanza(detail); break;
    }
}

// The id, the password and the held stanzas are kept for the next attempt. With the phase at
// Connecting, whatever is sent during the outage is held too.
void LarkChatManager::scheduleReconnect(const std::string& reason) {
    phase_ = Phase::Connecting;
    myJID_.clear();
    notifyStreamDisconnected();
    // One timer at a time: a second report during the wait neither starts another attempt nor
    // doubles the delay.
    if (reconnectTimer_) return;
    double delay = reconnectDelay_;
    // Doubles the wait for the next failure up to the limit. A first delay of 1 s and a limit of 5
    // s, say, would give 1, 2, 4, 5, 5. Going online or a new startLogin sets it back.
    reconnectDelay_ = std::min(delay * 2, kLongestReconnectDelay);
    QM_LOG_WARN("LarkChat: connection lost (%s); trying again in %.0f s", reason.c_str(), delay);
    reconnectTimer_ = RunLoop::main().after(delay, [this] {
        // Cleared first, or scheduleReconnect would take this finished timer for a waiting one and
        // never set another.
        reconnectTimer_ = 0;
        if (phase_ == Phase::Connecting && !rawId_.empty()) openStream();
    });
}

// A login that cannot succeed by trying again: nothing stays half-connected,
// and the next connect call starts afresh.
void LarkChatManager::failLogin() {
    // The session ends before the handlers are called: a handler that connects again then starts
    // from a clean state, and its new login is not wiped afterwards.
    endSession();
    failedToConnect();
    answerConnectionObservers(LarkChatError{"LarkChat: login failed"});
}

// Clears what belongs to the account, but not the token, the nickname or the delegates. The
// connection observers are left to the caller, since failLogin and disconnect give them different
// errors.
void LarkChatManager::endSession() {
    stream_->close();
    if (reconnectTimer_) RunLoop::main().cancel(reconnectTimer_);
    reconnectTimer_ = 0;
    phase_ = Phase::Disconnected;
    rawId_.clear();
    jid_.clear();
    password_.clear();
    myJID_.clear();
    roster_.clear();
    pendingRequests_.clear();
    approvedInAdvance_.clear();
    heldWhileConnecting_.clear();
    notifyStreamDisconnected();
}

void LarkChatManager::answerConnectionObservers(const std::optional<LarkChatError>& error) {
    // Taken out of the member first: a handler may connect again and queue a new one, which must
    // wait for its own login. The clear is needed because a moved-from vector has no promised
    // content.
    auto observers = std::move(connectionObservers_);
    connectionObservers_.clear();
    for (auto& handler : observers) handler(error);
}

// The delegates hear of it before the server is told, so they can prepare for the presence of
// contacts that follows.
void LarkChatManager::goOnline() {
    for (ContactListDelegate* d : std::vector(contactsDelegates_)) d->willGoOnline();
    QM_LOG_INFO("LarkChat: Status is online");
    NotificationCenter::defaultCenter().post("LoginSuccessNotification", this);
    stream_->setAvailable(true);
    NotificationCenter::defaultCenter().post("BuddyListUpdateNotification");
}

void LarkChatManager::goOffline() {
    QM_LOG_INFO("LarkChat: Status is offline");
    stream_->setAvailable(false);
}

// The order matters: delegates are told and the unavailable presence goes out while the stream is
// still open, then endSession closes it. Handlers still waiting for the login are answered last.
void LarkChatManager::disconnect() {
    for (ContactListDelegate* d : std::vector(contactsDelegates_)) d->willGoOffline();
    NotificationCenter::defaultCenter().post("WillGoOfflineNotification", this);
    goOffline();
    endSession();
    answerConnectionObservers(LarkChatError{"LarkChat: disconnected before the login finished"});
}

void LarkChatManager::failedToConnect() { NotificationCenter::defaultCenter().post("LoginFailedNotification", this); }

void LarkChatManager::addMessageDelegate(MessageDelegate* delegate) { addOnce(messageDelegates_, delegate); }
void LarkChatManager::removeMessageDelegate(MessageDelegate* delegate) { removeFrom(messageDelegates_, delegate); }
void LarkChatManager::addContactsDelegate(ContactListDelegate* delegate) { addOnce(contactsDelegates_, delegate); }
void LarkChatManager::removeContactsDelegate(ContactListDelegate* delegate) {
    removeFrom(contactsDelegates_, delegate);
}

void LarkChatManager::addDelegate(LarkChatStreamDelegate* delegate) { addOnce(streamDelegates_, delegate); }
void LarkChatManager::removeDelegate(LarkChatStreamDelegate* delegate) { removeFrom(streamDelegates_, delegate); }

// Walks a copy, as a delegate may add or remove others during its call, and looks each up again so
// that one removed meanwhile, perhaps destroyed, is not called. Each failed retry brings this call
// once more, so delegates must bear repeats.
void LarkChatManager::notifyStreamDisconnected() {
    for (LarkChatStreamDelegate* d : std::vector(streamDelegates_))
        if (std::find(streamDelegates_.begin(), streamDelegates_.end(), d) != streamDelegates_.end())
            d->chatStreamDidDisconnect();
}

void LarkChatManager::sendElement(std::string xml) {
    // Sees each stanza once and at the time of the call, even one that is held and later dropped.
    if (sendObserver_) sendObserver_(xml);
    // Until the login finishes the server would drop what is sent (a room join asked for at
    // start-up, say): held, and sent once online.
    if (phase_ == Phase::Connecting) {
        // Makes room by giving up the oldest: with a limit of 3 and a, b, c held, adding d leaves
        // b, c, d.
        if (heldWhileConnecting_.size() >= kMostHeldStanzas) {
            QM_LOG_WARN("LarkChat: %zu stanzas wait for the login; the oldest is dropped", heldWhileConnecting_.size());
            heldWhileConnecting_.erase(heldWhileConnecting_.begin());
        }
        heldWhileConnecting_.push_back(std::move(xml));
        return;
    }
    stream_->sendElement(std::move(xml));
}

// The copy and the second lookup serve the same purpose as in notifyStreamDisconnected;
// notifyContactDelegates works alike.
void LarkChatManager::notifyMessageDelegates(const std::function<void(MessageDelegate&)>& call) {
    for (MessageDelegate* d : std::vector(messageDelegates_))
        if (std::find(messageDelegates_.begin(), messageDelegates_.end(), d) != messageDelegates_.end()) call(*d);
}

void LarkChatManager::notifyContactDelegates(const std::function<void(ContactListDelegate&)>& call) {
    for (ContactListDelegate* d : std::vector(contactsDelegates_))
        if (std::find(contactsDelegates_.begin(), contactsDelegates_.end(), d) != contactsDelegates_.end()) call(*d);
}

// The login prefix alone is chosen by whoever makes the account: an account on
// another server can carry any prefix, so the chat host's domain must match too.
bool LarkChatManager::isValidSender(const std::string& address) const {
    // The length test refuses a bare prefix, which would give an empty raw id. With the token
    // "ab", "ab_42" on the chat host passes, while "ab_" or an address without an at sign does
    // not. The prefix is compared with its case, the domain without.
    std::string local = localPartOf(address);
    return !local.empty() && isValidUser(local) && local.size() > loginPrefix().size() &&
           sameDomain(domainOf(address), jabberURL());
}

// ---- messages ----

bool LarkChatManager::sendMessageTo(const std::string& text, const std::string& receiver) {
    // Refused only when disconnected. During a login the message is held by sendElement, and this
    // still returns true.
    if (isDisconnected()) return false;
    // Nothing to send is not a failure: no stanza, no row, no delegate call.
    if (text.empty()) return true;
    double now = Clock::shared().now();
    XmlElement message("message");
    message.setAttribute("type", "chat");
    message.setAttribute("to", formatLogin(receiver));
    message.addChild(XmlElement("body")).setText(text);
    message.addChild(delayElement(now));
    message.addChild(XmlElement("nick", kNickNs)).setText(nickname_);
    sendElement(message.toString());
    // Stored under raw ids and already read, since the player wrote it himself. The row is made
    // even if the stanza is still held for the login.
    int id = LarkChatDatabase::sharedInstance().insertMessageSenderReceiverStatusCreatedAtRead(text, rawId_, receiver,
                                                                                               "sent", now, true);
    double dated = Clock::shared().now();
    Value sent = messageDictionary(text, "receiver", receiver, true, dated, id);
    notifyMessageDelegates([&](MessageDelegate& d) { d.newMessageSent(sent); });
    return true;
}

// The payload travels as a child element of the body. Custom messages are not stored in the
// database; delegates get the body as XML text.
bool LarkChatManager::sendCustomMessageWithTypeTo(const XmlElement& payload, const std::string& kind,
                                                  const std::string& receiver) {
    if (isDisconnected()) return false;
    XmlElement message("message");
    // The kind "gift" is sent as the type "custom_gift".
    message.setAttribute("type", kCustomPrefix + kind);
    message.setAttribute("to", formatLogin(receiver));
    message.addChild(delayElement(Clock::shared().now()));
    XmlElement& body = message.addChild(XmlElement("body"));
    body.addChild(payload);  // a copy: the caller's element is never shared between messages
    sendElement(message.toString());
    Value sent(Value::Dictionary{{"messageBody", body.toString()}, {"receiver", receiver}});
    notifyMessageDelegates([&](MessageDelegate& d) { d.newCustomMessageSent(sent); });
    return true;
}

// Differs from the element form in that the body holds plain text, the nickname goes along and the
// delegates also learn the kind.
bool LarkChatManager::sendPlainCustomMessageWithTypeTo(const std::string& text, const std::string& kind,
                                                       const std::string& receiver) {
    if (isDisconnected()) return false;
    XmlElement message("message");
    message.setAttribute("type", kCustomPrefix + kind);
    message.setAttribute("to", formatLogin(receiver));
    message.addChild(XmlElement("nick", kNickNs)).setText(nickname_);
    message.addChild(delayElement(Clock::shared().now()));
    XmlElement& body = message.addChild(XmlElement("body"));
    body.setText(text);
    sendElement(message.toString());
    Value sent(Value::Dictionary{{"messageBody", body.toString()}, {"receiver", receiver}, {"type", kind}});
    notifyMessageDelegates([&](MessageDelegate& d) { d.newCustomMessageSent(sent); });
    return true;
}

bool LarkChatManager::isCustomMessage(const XmlElement& message) {
    // rfind with position 0 tests only the beginning. A message without a type reads as empty and
    // does not match.
    return message.attribute("type").value_or("").rfind(kCustomPrefix, 0) == 0;
}

void LarkChatManager::receiveStanza(const std::string& xml) {
    // Text that does not parse as an element is dropped before any delegate sees it.
    auto stanza = XmlElement::parse(xml);
    if (!stanza) return;
    bool taken = false;
    for (LarkChatStreamDelegate* d : std::vector(streamDelegates_))
        if (std::find(streamDelegates_.begin(), streamDelegates_.end(), d) != streamDelegates_.end())
            taken = d->chatStreamDidReceiveStanza(*stanza) || taken;
    if (taken) return;
    if (stanza->name() == "message") {
        // Profile updates also arrive as message stanzas, so they are told apart by their event
        // child before the chat code sees them.
        if (stanza->child("event", kPubsubEventNs))
            receiveProfileEvent(*stanza);
        else
            streamDidReceiveMessage(*stanza);
    } else if (stanza->name() == "presence") {
        receivePresence(*stanza);
    } else if (stanza->name() == "iq") {
        receiveIq(*stanza);
    }
}

void LarkChatManager::streamDidReceiveMessage(const XmlElement& message) {
    std::string type = message.attribute("type").value_or("");
    std::string from = message.attribute("from").value_or("");
    auto bodies = message.childrenNamed("body");
    bool isChat = type == "chat" && !bodies.empty();
    if (!isChat && !isCustomMessage(message)) return;  // rooms, typing notices, errors
    if (bodies.empty()) return;
    std::string bare = bareOf(from);
    localSender_ = bare;
    // Stands before the rate count, the database and the notifications, so an address outside this
    // app's accounts on the chat host leaves no trace in them.
    if (!isValidSender(from)) return;
    double date = messageDate(message);
    std::string sender = rawIdFromLogin(bare);
    if (isChat) {
        const std::string& text = bodies.front()->text();
        // The size is in bytes, so text in a non-Latin script reaches the limit with fewer
        // characters. A refused message is not counted in the sender's rate.
        if (text.size() > kLongestChatMessage) {
            QM_LOG_WARN("LarkChat: a message of %zu bytes from %s refused (at most %zu)", text.size(),
                        excerpt(bare, 80).c_str(), kLongestChatMessage);
            return;
        }
        if (!withinSendersRate(bare)) return;
        // Carries the bare address, while the delegates below get the raw id. It is posted before
        // the message is stored, so an observer will not find the row yet.
        NotificationCenter::defaultCenter().post("messageReceived", this, Value(Value::Dictionary{{"sender", bare}}));
        // Stored unread and with the message date, so one delivered late keeps the time it was
        // sent.
        int id = LarkChatDatabase::sharedInstance().insertMessageSenderReceiverStatusCreatedAtRead(
            text, sender, rawId_, "received", date, false);
        Value received = messageDictionary(text, "sender", sender, false, date, id);
        notifyMessageDelegates([&](MessageDelegate& d) { d.newMessageReceived(received); });
        return;
    }
    // Cuts the prefix again: "custom_gift" gives the kind "gift", and "custom_" alone gives an
    // empty one.
    std::string kind = type.substr(std::string(kCustomPrefix).size());
    NotificationCenter::defaultCenter().post("customMessageReceived", this,
                                             Value(Value::Dictionary{{"sender", bare}}));
    Value received(Value::Dictionary{
        {"body", bodies.front()->toString()}, {"sender", sender}, {"createdAt", dateOf(date)}});
    notifyMessageDelegates([&](MessageDelegate& d) { d.newCustomMessageReceivedWithType(received, kind); });
}

// Messages from one sender beyond kMostMessagesPerSender in kSenderWindow seconds are
// dropped; the first dropped of a burst is logged.
bool LarkChatManager::withinSendersRate(const std::string& bare) {
    // A sliding window over accepted messages, oldest first. With a limit of 3 in 10 s, messages
    // at 0, 1 and 2 pass and one at 5 is dropped; at 10 the entry from 0 has expired and the
    // message passes. Dropped messages are not entered, so they do not lengthen the wait.
    const double now = Clock::shared().now();
    // A new sender gets an empty entry here.
    SenderRate& rate = senderRates_[bare];
    while (!rate.times.empty() && rate.times.front() <= now - kSenderWindow) rate.times.pop_front();
    if (rate.times.size() >= kMostMessagesPerSender) {
        if (!rate.dropping)
            QM_LOG_WARN("LarkChat: %s sends more than %zu messages in %.0f s; dropping them", excerpt(bare, 80).c_str(),
                        kMostMessagesPerSender, kSenderWindow);
        rate.dropping = true;
        ++rate.dropped;
        return false;
    }
    // The burst is over once a message gets through; only then is the number of dropped ones known
    // and logged.
    if (rate.dropping)
        QM_LOG_INFO("LarkChat: %zu messages from %s were dropped", rate.dropped, excerpt(bare, 80).c_str());
    rate.dropping = false;
    rate.dropped = 0;
    rate.times.push_back(now);
    return true;
}

// ---- roster and presence ----

std::string LarkChatManager::nextIqId(const std::string& purpose) {
    // receiveIq recognises an answer by the purpose in its id, such as "lc-roster-1". The hyphen
    // after the purpose matters: "lc-rosterset-2" must not pass for the answer to fetchBuddies.
    return "lc-" + purpose + "-" + std::to_string(++iqCounter_);
}

void LarkChatManager::fetchBuddies() {
    XmlElement iq("iq");
    iq.setAttribute("type", "get");
    iq.setAttribute("id", nextIqId("roster"));
    iq.addChild(XmlElement("query", kRosterNs));
    sendElement(iq.toString());
}

// roster_ is not touched here; it changes when the server pushes the new entry to
// receiveRosterItem.
void LarkChatManager::addToRoster(const std::string& bare) {
    XmlElement iq("iq");
    iq.setAttribute("type", "set");
    iq.setAttribute("id", nextIqId("rosterset"));
    iq.addChild(XmlElement("query", kRosterNs)).addChild(XmlElement("item")).setAttribute("jid", bare);
    sendElement(iq.toString());
}

// Also used to approve a contact who has not asked yet; the erase then finds nothing and does no
// harm.
void LarkChatManager::acceptSubscription(const std::string& bare) {
    XmlElement presence("presence");
    presence.setAttribute("to", bare);
    presence.setAttribute("type", "subscribed");
    sendElement(presence.toString());
    pendingRequests_.erase(bare);
}

// Puts the contact in the roster, then asks to follow him. If his own request was waiting, adding
// him is the consent it waited for, so it is accepted at once.
void LarkChatManager::addBuddies(const std::vector<std::string>& rawIds) {
    for (const auto& rawId : rawIds) {
        std::string bare = formatLogin(rawId);
        addToRoster(bare);
        XmlElement presence("presence");
        presence.setAttribute("to", bare);
        presence.setAttribute("type", "subscribe");
        sendElement(presence.toString());
        if (pendingRequests_.count(bare)) acceptSubscription(bare);
    }
}

// Ends the following but does not delete the roster entry. The server's push then carries the
// changed subscription, which receiveRosterItem records.
void LarkChatManager::removeBuddies(const std::vector<std::string>& rawIds) {
    for (const auto& rawId : rawIds) {
        XmlElement presence("presence");
        presence.setAttribute("to", formatLogin(rawId));
        presence.setAttribute("type", "unsubscribe");
        sendElement(presence.toString());
    }
}

// Tells whether the player follows the contact or has asked to. "both" counts, "from" without a
// pending request does not, and "from" with ask="subscribe" does. An entry without a subscription
// counts too.
bool LarkChatManager::isRosterItem(const XmlElement& item) {
    auto subscription = item.attribute("subscription");
    bool asking = item.attribute("ask").value_or("") == "subscribe";
    if (subscription && (*subscription == "none" || *subscription == "from")) return asking;
    return true;
}

void LarkChatManager::receivePresence(const XmlElement& presence) {
    std::string from = presence.attribute("from").value_or("");
    std::string type = presence.attribute("type").value_or("");
    if (type == "subscribe") {
        receiveSubscriptionRequest(from);
        return;
    }
    // These are steps of the subscription exchange, not a contact's status; their effect on the
    // roster arrives as a push.
    if (type == "subscribed" || type == "unsubscribe" || type == "unsubscribed" || type == "probe") return;
    if (!isValidSender(from)) return;
    std::string rawId = rawIdFromLogin(localPartOf(from));
    // In XMPP a presence without a type means available; other types, such as "unavailable", are
    // passed on as they stand.
    std::string status = type.empty() ? "available" : type;
    notifyContactDelegates([&](ContactListDelegate& d) { d.buddyChangedStatusStatus(rawId, status); });
}

// Only players already followed, or whom the game knows as friends, are let in:
// anyone else's request waits unanswered until this player adds him.
void LarkChatManager::receiveSubscriptionRequest(const std::string& from) {
    std::string bare = bareOf(from);
    QM_LOG_INFO("LarkChat: Presence subscription request from %s", localPartOf(from).c_str());
    if (!isValidSender(from)) return;
    // roster_ is empty from going online until the roster answer arrives; a request in that gap is
    // decided by the approver or waits.
    auto known = roster_.find(bare);
    bool inRoster = known != roster_.end() && known->second != "remove";
    if (inRoster) {
        acceptSubscription(bare);
        return;
    }
    if (approver_ && approver_(rawIdFromLogin(bare))) {
        acceptSubscription(bare);
        // Added to the roster as well, so the next request of this player is granted by the lookup
        // above without asking the approver.
        addToRoster(bare);
        return;
    }
    QM_LOG_INFO("LarkChat: the request of %s waits until the player adds him", localPartOf(from).c_str());
    // Kept by bare address, the form in which addBuddies looks it up, and forgotten when the
    // session ends.
    pendingRequests_.insert(bare);
}

void LarkChatManager::receiveIq(const XmlElement& iq) {
    std::string type = iq.attribute("type").value_or("");
    std::string id = iq.attribute("id").value_or("");
    std::string from = iq.attribute("from").value_or("");
    const XmlElement* query = iq.child("query", kRosterNs);
    // A set with a roster query is a push: the server changed an entry and expects an answer.
    if (type == "set" && query) {
        // Roster pushes come from the own account only.
        if (!from.empty() && bareOf(from) != jid_ && !sameDomain(from, jabberURL())) return;
        // The answer must repeat the id of the push, by which the server matches the two.
        XmlElement answer("iq");
        answer.setAttribute("type", "result");
        answer.setAttribute("id", id);
        sendElement(answer.toString());
        for (const XmlElement* item : query->childrenNamed("item")) receiveRosterItem(*item);
        return;
    }
    if (id.rfind("lc-roster-", 0) == 0 && type == "result") {
        if (query)
            for (const XmlElement* item : query->childrenNamed("item")) receiveRosterItem(*item);
        // Comes after the items, so delegates have the contacts by then. An answer without a query
        // still ends the loading.
        notifyContactDelegates([](ContactListDelegate& d) { d.didFinishPopulatingContacts(); });
        return;
    }
    if (id.rfind("lc-create-", 0) == 0) {
        // An existing node (conflict) is as good as one created now.
        const XmlElement* error = iq.child("error");
        // Without this case the flag would stay unset for a node that exists, and each login would
        // ask for it again.
        bool exists = error && error->child("conflict");
        if (type == "result" || exists)
            LarkChatDatabase::sharedInstance().setBoolSettingForUserAndKeyAndValue(rawId_, "profile_created", true);
        else
            QM_LOG_WARN("LarkChat: the profile node was not created");
    }
}

// Handles both the items of the full roster and single pushes, so it must cope with the same entry
// coming again.
void LarkChatManager::receiveRosterItem(const XmlElement& item) {
    std::string jid = item.attribute("jid").value_or("");
    if (!isValidSender(jid)) return;
    std::string bare = bareOf(jid);
    std::string subscription = item.attribute("subscription").value_or("");
    bool asking = item.attribute("ask").has_value();
    if (subscription == "remove") {
        // Forgetting the advance approval lets the contact be approved again if he is added back
        // in the same session.
        roster_.erase(bare);
        approvedInAdvance_.erase(bare);
    } else
        roster_[bare] = subscription;
    // A contact the player follows who does not follow back is approved in advance, so his own
    // request is granted by the server. Once a session: the server answers an approval with the
    // same roster entry, and approving every entry again went back and forth at frame rate.
    if (subscription == "to" && !asking && approvedInAdvance_.insert(bare).second) acceptSubscription(bare);
    // roster_ already has the entry, which receiveSubscriptionRequest needs; only the delegates
    // are spared contacts the player does not follow.
    if (!isRosterItem(item)) return;
    std::string rawId = rawIdFromLogin(bare);
    // Left optional, so that a delegate can tell a contact without a name from one with an empty
    // name.
    std::optional<std::string> name = item.attribute("name");
    notifyContactDelegates([&](ContactListDelegate& d) { d.contactReceivedName(rawId, name); });
}

// ---- profile ----

std::vector<std::string> LarkChatManager::featuresForCapabilities() {
    // In the XMPP personal event protocol a feature ending in "+notify" asks the server to send
    // the events of that node, which is how contacts' profiles reach receiveProfileEvent.
    return {std::string(kProfileNode) + "+notify"};
}

// Sends the request only; receiveIq sets the profile_created flag when the answer to the "create"
// id comes.
void LarkChatManager::createProfileNode() {
    QM_LOG_INFO("LarkChat: create profile");
    XmlElement iq("iq");
    iq.setAttribute("type", "set");
    iq.setAttribute("id", nextIqId("create"));
    XmlElement& pubsub = iq.addChild(XmlElement("pubsub", kPubsubNs));
    pubsub.addChild(XmlElement("create")).setAttribute("node", kProfileNode);
    XmlElement& form = pubsub.addChild(XmlElement("configure")).addChild(XmlElement("x", "jabber:x:data"));
    form.setAttribute("type", "submit");
    auto field = [&form](const std::string& var, const std::string& value, const char* type = nullptr) {
        XmlElement& f = form.addChild(XmlElement("field"));
        f.setAttribute("var", var);
        if (type) f.setAttribute("type", type);
        f.addChild(XmlElement("value")).setText(value);
    };
    // Names the kind of form, which the server needs to read the other fields.
    field("FORM_TYPE", "http://jabber.org/protocol/pubsub#node_config", "hidden");
    field("pubsub#deliver_payloads", "true");
    // A contact gets the latest profile when he subscribes or comes online, not just when it
    // changes. That needs the item to be kept, hence persist_items below.
    field("pubsub#send_last_published_item", "on_sub_and_presence");
    field("pubsub#persist_items", "true");
    sendElement(iq.toString());
}

void LarkChatManager::publishProfile(const Value::Dictionary& profile) {
    // The publish request follows at once without waiting for the answer; the order of the stanzas
    // puts the creation first.
    if (!LarkChatDatabase::sharedInstance().getBoolSettingForUserAndKey(rawId_, "profile_created")) createProfileNode();
    XmlElement iq("iq");
    iq.setAttribute("type", "set");
    iq.setAttribute("id", nextIqId("publish"));
    XmlElement& publish = iq.addChild(XmlElement("pubsub", kPubsubNs)).addChild(XmlElement("publish"));
    publish.setAttribute("node", kProfileNode);
    XmlElement& item = publish.addChild(XmlElement("item"));
    // A fixed item id makes each publish replace the last one, so the node holds a single profile.
    item.setAttribute("id", "current");
    XmlElement& element = item.addChild(XmlElement("profile", kProfileNode));
    for (const auto& [key, value] : profile) {
        XmlElement& field = element.addChild(XmlElement("field"));
        field.setAttribute("var", key);
        // An array becomes one value element per entry. An empty array leaves a field without a
        // value, which the receiving side skips.
        if (value.isArray())
            for (const Value& v : value.asArray()) field.addChild(XmlElement("value")).setText(textOf(v));
        else
            field.addChild(XmlElement("value")).setText(textOf(value));
    }
    sendElement(iq.toString());
}

void LarkChatManager::receiveProfileEvent(const XmlElement& message) {
    std::string from = message.attribute("from").value_or("");
    if (!isValidSender(from)) return;
    const XmlElement* event = message.child("event", kPubsubEventNs);
    if (!event) return;
    for (const XmlElement* items : event->childrenNamed("items")) {
        // The event can name other nodes, and these are passed over. An items element without an
        // item, as when one is withdrawn, also ends without a call.
        if (items->attribute("node").value_or("") != kProfileNode) continue;
        const XmlElement* item = items->child("item");
        const XmlElement* profile = item ? item->child("profile", kProfileNode) : nullptr;
        if (profile) receiveProfileEventForJID(*profile, from);
    }
}

void LarkChatManager::receiveProfileEventForJID(const XmlElement& profile, const std::string& sender) {
    Value::Dictionary map;
    for (const XmlElement* field : profile.childrenNamed("field")) {
        auto var = field->attribute("var");
        const XmlElement* value = field->child("value");
        // A field without a name or a value is left out, so listeners must expect keys to be
        // missing.
        if (!var || !value) continue;
        // Values arrive as text whatever their type was: a published true reads "1" and the number
        // 3 reads "3". If a name comes twice, the later field wins.
        map[*var] = value->text();
    }
    // Relies on the sender check in receiveProfileEvent, since the prefix is cut without being
    // compared.
    std::string rawId = rawIdFromLogin(localPartOf(sender));
    Value profileValue(map);
    NotificationCenter::defaultCenter().post("userProfileReceived", this,
                                             Value(Value::Dictionary{{"userId", rawId}, {"profile", profileValue}}));
    notifyContactDelegates([&](ContactListDelegate& d) { d.profileReceivedForBuddy(profileValue, rawId); });
}

}  // namespace qm
