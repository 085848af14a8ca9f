/*
 * Signs the player in to an XMPP lobby server and pairs players who wait in the same chat room.
 * Events of the chat stream drive a sign-in phase and, while a match is sought, a search that
 * joins the room, proposes to one occupant at a time and ends with a direct data channel. The
 * acceptor listens and sends host, port and a fresh secret; the proposer connects with them. A
 * search must leave its room before it is answered, since answering discards it. Player names and
 * photos travel as vCards, matched to their requests by iq id.
 */
#include "libs/gamecenter/XmppLobbyGameCenter.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatStream.h"
#include "libs/chat/XmlElement.h"
#include "platform/ImageCodec.h"
#include "platform/desktop/EnetMatch.h"

namespace qm {
namespace {

// Used when the setting chat.caFile is empty.
constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr int kDefaultPort = 5222;
constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
constexpr const char* kVCardNs = "vcard-temp";
// Refused joins are counted in search_->joinAttempts; the refusal that brings the count to 5 ends
// the search, and each earlier one is followed by another join half a second later.
constexpr int kJoinAttempts = 5;
constexpr double kJoinRetryDelay = 0.5;

// Gives two lower-case digits for each byte, so 16 bytes become 32 characters, which fits the
// limit of 64 that receiveMatchMessage() puts on a token. Without random bytes the result is
// empty.
std::string randomHex(size_t bytes) {
    std::vector<uint8_t> b(bytes);
    if (RAND_bytes(b.data(), int(b.size())) != 1) {
        QM_LOG_ERROR("Game Center: no random bytes for a pairing token");
        return {};
    }
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t v : b) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

// Reads the secret as accept() writes it. The length must be exactly two digits for each byte, in
// either case, and one wrong character refuses the whole text: "a3" gives 10 << 4 | 3 = 163, "g3"
// gives nothing.
std::optional<PeerHello::Secret> secretFromHex(const std::string& hex) {
    if (hex.size() != 2 * PeerHello::kSecretSize) return std::nullopt;
    PeerHello::Secret secret{};
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < secret.size(); ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        secret[i] = uint8_t(hi << 4 | lo);
    }
    return secret;
}

std::string base64Encode(const std::string& bytes) {
    // EVP_EncodeBlock writes four characters for each three bytes begun, and then a null, hence
    // the 1 added. Four bytes need 4 * ((4 + 2) / 3) + 1 = 9, and the string is then cut to the 8
    // characters reported.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(std::max(n, 0)));
    return out;
}

// White space is dropped first because base64 in a vCard may be broken into lines. What remains
// must be a non-empty multiple of four characters.
std::optional<std::vector<uint8_t>> base64Decode(const std::string& text) {
    std::string clean;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
    if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()), int(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so it has to be taken off here: "QQ==" decodes
    // to 3 bytes, has 2 padding characters, and leaves 1. For text made up of '=' alone,
    // find_last_not_of gives npos and the unsigned arithmetic wraps to the full length, 4 or more,
    // which the next test refuses.
    size_t padding = clean.size() - clean.find_last_not_of('=') - 1;
    if (padding > 2) return std::nullopt;
    out.resize(size_t(n) - padding);
    return out;
}

// Cuts off the resource after the slash; an address without one comes back whole, since substr
// takes npos as "to the end".
std::string bare(const std::string& address) { return address.substr(0, address.find('/')); }

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A host as an accept may name it: an IPv4 address or a plain host name.
bool isUsableHost(const std::string& host) {
    // 253 characters is the longest a DNS name can be. A text that is no IPv4 address must consist
    // of letters, digits, dots and hyphens, which also shuts out IPv6 addresses because of their
    // colons.
    if (host.empty() || host.size() > 253) return false;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return true;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    }) && host.front() != '-' && host.front() != '.';
}

std::optional<uint16_t> portFrom(const std::string& text) {
    // With at most five characters, all digits, std::stoi below can neither throw nor overflow.
    // "70000" gets through here and is refused by the range test; "00080" gives 80.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int port = std::stoi(text);
    if (port < 1 || port > 65535) return std::nullopt;
    return uint16_t(port);
}

// Looks for a status code in the room's part of a presence. The multi-user chat standard uses 110
// for the receiver's own presence and 201 for a room that has just been created.
bool hasStatus(const XmlElement* x, const char* code) {
    if (!x) return false;
    for (const XmlElement* status : x->childrenNamed("status"))
        if (status->attribute("code").value_or("") == code) return true;
    return false;
}

// Builds one field of a data form, with a single value, as configureRoom() submits them.
XmlElement field(const std::string& var, const std::string& value) {
    XmlElement f("field");
    f.setAttribute("var", var);
    XmlElement v("value");
    v.setText(value);
    f.addChild(std::move(v));
    return f;
}

GameCenterError lostConnection() {
    return makeGameCenterError(GameCenterErrorCode::Unreachable, "The connection to the lobby server was lost");
}

}  // namespace

XmppLobbyGameCenter::XmppLobbyGameCenter(std::shared_ptr<SecureStore> store)
    : store_(std::move(store)), host_(Settings::shared().getString("chat.host")) {}

// Callbacks that capture this also hold a weak pointer to alive_. It expires when the members are
// destroyed after this body, so one that is still queued returns without touching the object.
XmppLobbyGameCenter::~XmppLobbyGameCenter() {
    *alive_ = false;
    RunLoop::main().cancel(reconnectTimer_);
    if (search_) RunLoop::main().cancel(search_->timer);
    if (stream_) stream_->close();
}

std::string XmppLobbyGameCenter::localPlayerID() const {
    return isLocalPlayerAuthenticated() ? identity_.playerID() : std::string();
}

std::string XmppLobbyGameCenter::localPlayerAlias() const {
    return isLocalPlayerAuthenticated() ? alias_ : std::string();
}

// Yields a player id for an account of our own lobby server, and the empty string for anything
// else. The local part must be kAccountPrefix followed by 1 to 30 digits; with 12345 after the
// prefix the result is "G:12345". Domains are compared without regard to case, and the resource is
// ignored.
std::string XmppLobbyGameCenter::playerIDFromAddress(const std::string& address, const std::string& host) {
    const std::string b = bare(address);
    const size_t at = b.find('@');
    if (at == std::string::npos || lower(b.substr(at + 1)) != lower(host)) return {};
    const std::string local = b.substr(0, at);
    const std::string prefix = kAccountPrefix;
    if (local.size() <= prefix.size() || local.compare(0, prefix.size(), prefix) != 0) return {};
    const std::string digits = local.substr(prefix.size());
    if (digits.size() > 30 || digits.find_first_not_of("0123456789") != std::string::npos) return {};
    return "G:" + digits;
}

// ---- signing in -------------------------------------------------------------

void XmppLobbyGameCenter::authenticateLocalPlayer(AuthenticationHandler handler) {
    std::weak_ptr<bool> alive = alive_;
    if (isLocalPlayerAuthenticated()) {
        // Posted rather than called, so the handler does not run inside the caller's own call; the
        // other early answers in this class are posted for the same reason.
        RunLoop::main().post([handler = std::move(handler)] {
            if (handler) handler(std::nullopt);
        });
        return;
    }
    // The identity is loaded once for the object's life, while the alias is read again at each
    // sign-in.
    if (!identityLoaded_) {
        identity_ = LocalPlayerIdentity::loadOrCreate(store_.get());
        identityLoaded_ = true;
    }
    alias_ = LocalPlayerIdentity::alias();
    if (host_.empty()) {
        phase_ = Phase::Local;
        QM_LOG_INFO("Game Center: signed in locally as %s (no lobby server)", identity_.playerID().c_str());
        RunLoop::main().post([this, alive, handler = std::move(handler)] {
            if (alive.expired()) return;
            if (handler) handler(std::nullopt);
            notifyAuthenticationChanged();
        });
        return;
    }
    // Callers that come while a sign-in is under way, a reconnection included, join the queue, and
    // finishSignIn() answers them together. Opening the stream a second time would disturb the
    // attempt already running.
    if (handler) signInHandlers_.push_back(std::move(handler));
    if (phase_ == Phase::SigningIn) return;
    phase_ = Phase::SigningIn;
    openStream();
}

void XmppLobbyGameCenter::openStream() {
    const Settings& settings = Settings::shared();
    LarkChatLogin login;
    login.host = host_;
    login.address = settings.getString("chat.serverAddress");
    login.port = int(settings.getInt("chat.port", kDefaultPort));
    login.caFile = settings.getString("chat.caFile");
    if (login.caFile.empty()) login.caFile = kSystemCaBundle;
    login.localPart = kAccountPrefix + identity_.digits;
    login.password = identity_.password;
    std::weak_ptr<bool> alive = alive_;
    // The same stream object is closed and opened again for later sign-ins; it is not replaced.
    if (!stream_) stream_ = std::make_unique<LarkChatStream>();  // its thread starts with the first sign-in
    stream_->open(std::move(login), [this, alive](LarkChatStreamEvent event, const std::string& detail) {
        if (!alive.expired()) streamEvent(int(event), detail);
    });
}

void XmppLobbyGameCenter::streamEvent(int code, const std::string& detail) {
    switch (LarkChatStreamEvent(code)) {
        case LarkChatStreamEvent::Registering:
            QM_LOG_INFO("Game Center: registering the lobby account %s%s", kAccountPrefix, identity_.digits.c_str());
            break;
        // The phase and address are set before the handlers run, so a handler may call findMatch()
        // at once. Setting the delay back to 0 marks the reconnection as over, and the next loss
        // starts again from the shortest wait.
        case LarkChatStreamEvent::Online:
            phase_ = Phase::Online;
            myAddress_ = detail;
            QM_LOG_INFO("Game Center: signed in to the lobby as %s", detail.c_str());
            if (reconnectDelay_ > 0) QM_LOG_INFO("Game Center: back in the lobby after the lost connection");
            reconnectDelay_ = 0;
            stream_->setAvailable(true);
            publishVCard();
            finishSignIn(std::nullopt);
            notifyAuthenticationChanged();
            break;
        case LarkChatStreamEvent::RegistrationRefused:
        case LarkChatStreamEvent::LoginRefused:
        case LarkChatStreamEvent::InsecureServer:
        case LarkChatStreamEvent::Unreachable:
            QM_LOG_ERROR("Game Center: cannot sign in to the lobby: %s", detail.c_str());
            phase_ = Phase::SignedOut;
            stream_->close();
            // The delay is above 0 only from a lost connection until the next success. A first
            // sign-in that fails is therefore just reported, while one that is part of a
            // reconnection is tried again.
            if (reconnectDelay_ > 0) scheduleReconnect();  // the server may still be coming back
            finishSignIn(makeGameCenterError(LarkChatStreamEvent(code) == LarkChatStreamEvent::Unreachable
                                                 ? GameCenterErrorCode::Unreachable
                                                 : GameCenterErrorCode::NotAuthenticated,
                                             "Cannot sign in to the lobby: " + detail));
            break;
        case LarkChatStreamEvent::Dropped: {
            QM_LOG_WARN("Game Center: the lobby connection was lost: %s", detail.c_str());
            // Read before the phase is overwritten: the notification below is due only if the
            // player was signed in until now.
            const bool wasOnline = phase_ == Phase::Online;
            phase_ = Phase::SignedOut;
            myAddress_.clear();
            stream_->close();
            // The answers are moved out first, because a callback may send another iq and so
            // change iqAnswers_ during the loop. A null result tells each of them that no answer
            // will come.
            auto answers = std::move(iqAnswers_);
            iqAnswers_.clear();
            for (auto& [id, answer] : answers) answer(nullptr);
            if (search_) {
                search_->stage = Stage::None;  // the room is gone with the connection
                answerSearch(nullptr, lostConnection());
            }
            finishSignIn(lostConnection());
            if (wasOnline) notifyAuthenticationChanged();
            // Also goes on when a reconnection attempt itself is dropped; a drop during a first
            // sign-in ends with the error given to its handlers.
            if (wasOnline || reconnectDelay_ > 0) scheduleReconnect();
            break;
        }
        case LarkChatStreamEvent::Stanza:
            if (auto stanza = XmlElement::parse(detail)) receive(*stanza);
            break;
    }
}

void XmppLobbyGameCenter::scheduleReconnect() {
    RunLoop::main().cancel(reconnectTimer_);
    // The wait doubles with each failed attempt up to kMaxReconnectDelay: first
    // kFirstReconnectDelay, then twice that, then four times. Cancelling the old timer above keeps
    // a single attempt pending.
    reconnectDelay_ = reconnectDelay_ <= 0 ? kFirstReconnectDelay : std::min(kMaxReconnectDelay, 2 * reconnectDelay_);
    QM_LOG_INFO("Game Center: reconnecting to the lobby in %.0f s", reconnectDelay_);
    std::weak_ptr<bool> alive = alive_;
    reconnectTimer_ = RunLoop::main().after(reconnectDelay_, [this, alive] {
        if (alive.expired()) return;
        reconnectTimer_ = 0;
        if (phase_ != Phase::SignedOut) return;  // a sign-in asked meanwhile is on its way
        phase_ = Phase::SigningIn;
        openStream();
    });
}

void XmppLobbyGameCenter::finishSignIn(const std::optional<GameCenterError>& error) {
    // Moved out before the loop so that a handler may call authenticateLocalPlayer() again; its
    // new entry then waits for the next result and does not change the list being walked.
    auto handlers = std::move(signInHandlers_);
    signInHandlers_.clear();
    for (auto& handler : handlers) handler(error);
}

// Replaces the player's public card after each sign-in. The nickname is sent even when the photo
// is left out for being too big, unreadable or not a picture, and a refusal by the server is
// logged without affecting the sign-in.
void XmppLobbyGameCenter::publishVCard() {
    XmlElement vcard("vCard", kVCardNs);
    XmlElement nick("NICKNAME");
    nick.setText(alias_);
    vcard.addChild(std::move(nick));
    const std::string photoFile = Settings::shared().getString("player.photo");
    if (!photoFile.empty()) {
        std::string error;
        // One byte more than the limit is asked for, so that a file of exactly kMaxPhotoBytes can
        // be told from a larger one without reading the larger one to its end.
        std::optional<std::string> bytes = readFile(photoFile, &error, kMaxPhotoBytes + 1);
        if (bytes && bytes->size() > kMaxPhotoBytes) {
            QM_LOG_WARN("Game Center: the photo %s is over %zu bytes; not published", photoFile.c_str(),
                        kMaxPhotoBytes);
        } else if (!bytes) {
            QM_LOG_WARN("Game Center: the photo %s cannot be read: %s", photoFile.c_str(), error.c_str());
        } else if (!ImageCodec::decodeMemory({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}).image) {
            QM_LOG_WARN("Game Center: the photo %s is no PNG or JPEG picture; not published", photoFile.c_str());
        } else {
            XmlElement photo("PHOTO");
            XmlElement type("TYPE");
            // The picture has been decoded by now, so the first four bytes of the PNG signature
            // are enough to choose the type; whatever lacks them is labelled JPEG.
            type.setText(bytes->compare(0, 4, "\x89PNG") == 0 ? "image/png" : "image/jpeg");
            XmlElement binval("BINVAL");
            binval.setText(base64Encode(*bytes));
            photo.addChild(std::move(type));
            photo.addChild(std::move(binval));
            vcard.addChild(std::move(photo));
        }
    }
    XmlElement iq("iq");
    const std::string id = nextId("pub");
    iq.setAttribute("type", "set");
    iq.setAttribute("id", id);
    iq.addChild(std::move(vcard));
    sendIq(iq.toString(), id, [](const XmlElement* answer) {
        if (!answer) QM_LOG_WARN("Game Center: the lobby did not take the player's vCard");
    });
}

// ---- stanzas ----------------------------------------------------------------

void XmppLobbyGameCenter::receive(const XmlElement& stanza) {
    if (stanza.name() == "presence") {
        receivePresence(stanza);
    } else if (stanza.name() == "message") {
        if (const XmlElement* body = stanza.child("match", kNamespace)) receiveMatchMessage(stanza, *body);
    } else if (stanza.name() == "iq") {
        receiveIq(stanza);
    }
}

void XmppLobbyGameCenter::receiveIq(const XmlElement& iq) {
    const std::string type = iq.attribute("type").value_or("");
    if (type != "result" && type != "error") return;
    auto it = iqAnswers_.find(iq.attribute("id").value_or(""));
    if (it == iqAnswers_.end()) return;
    auto answer = std::move(it->second);
    // Erased before the call, so a repeated answer finds nothing and the callback may send further
    // iqs. An error reaches the callback as null, just as a lost connection does.
    iqAnswers_.erase(it);
    answer(type == "result" ? &iq : nullptr);
}

// Keeps the list of occupants of the room being searched and notices our own arrival there.
// Presences from elsewhere, or with no search running, are ignored.
void XmppLobbyGameCenter::receivePresence(const XmlElement& presence) {
    if (!search_) return;
    const std::string from = presence.attribute("from").value_or("");
    const std::string roomPrefix = search_->room + "/";
    if (from.compare(0, roomPrefix.size(), roomPrefix) != 0) return;
    const std::string nick = from.substr(roomPrefix.size());
    const std::string type = presence.attribute("type").value_or("");
    const XmlElement* x = presence.child("x", kMucUserNs);
    // Our nickname in the room is the digits of our account, as joinRoom() sets it; status 110
    // covers a server that gave us another one.
    const bool self = nick == identity_.digits || hasStatus(x, "110");

    if (type == "error") {
        if (search_->stage != Stage::Joining) return;
        if (++search_->joinAttempts < kJoinAttempts) {
            // A room just made is locked until its maker has set it up.
            std::weak_ptr<bool> alive = alive_;
            search_->timer = RunLoop::main().after(kJoinRetryDelay, [this, alive] {
                if (!alive.expired() && search_ && search_->stage == Stage::Joining) joinRoom();
            });
            return;
        }
        QM_LOG_ERROR("Game Center: the waiting room %s cannot be joined", search_->room.c_str());
        failSearch(makeGameCenterError(GameCenterErrorCode::Unknown, "The lobby's waiting room cannot be joined"));
        return;
    }
    if (type == "unavailable") {
        if (!self) search_->occupants.erase(nick);
        return;  // a silent proposal target is left to its time-out: its answer may still be on its way
    }
    if (!type.empty()) return;
    if (self) {
        // Status 201 means that our join created the room, which stays locked to others until its
        // form has been submitted.
        if (hasStatus(x, "201")) configureRoom();
        // A room sends the presences of those already inside before the newcomer's own, so at this
        // point the list is complete and the first proposal can go out. Later presences of our own
        // find another stage and change nothing.
        if (search_->stage == Stage::Joining) {
            QM_LOG_INFO("Game Center: in the waiting room %s with %zu others", search_->room.c_str(),
                        search_->occupants.size());
            proposeToNext();
        }
        return;
    }
    // The item's jid is the occupant's real address, which a room reveals only if it is set up to.
    // The nickname proves nothing, so the player id is taken from this address alone.
    const XmlElement* item = x ? x->child("item") : nullptr;
    const std::string address = item ? item->attribute("jid").value_or("") : "";
    if (address.empty()) {
        Log::once("lobby.anonymous." + search_->room, LogLevel::Warning,
                  "Game Center: the waiting room %s hides its occupants' addresses; nobody there can be paired",
                  search_->room.c_str());
        return;
    }
    const std::string playerID = playerIDFromAddress(address, host_);
    // Skips addresses that are not lobby accounts, and our own account signed in from a second
    // place.
    if (playerID.empty() || playerID == identity_.playerID()) return;
    Occupant occupant;
    occupant.nick = nick;
    occupant.address = address;
    occupant.playerID = playerID;
    occupant.arrival = uint64_t(++counter_);
    if (const XmlElement* waiting = presence.child("waiting", kNamespace)) {
        // A peer writes this text, so it may be no number at all, and std::stod would throw. A
        // missing or unreadable time counts as 0.
        try {
            occupant.since = std::stod(waiting->attribute("since").value_or("0"));
        } catch (const std::exception&) {
            occupant.since = 0;
        }
    }
    // A repeated presence refreshes the entry but keeps the arrival number it was first given.
    if (auto known = search_->occupants.find(nick); known != search_->occupants.end())
        occupant.arrival = known->second.arrival;
    search_->occupants[nick] = occupant;
}

// Compares the full address, resource included, so another session of the same account does not
// match. The pointer leads into search_->occupants and holds only while that entry and the search
// exist.
const XmppLobbyGameCenter::Occupant* XmppLobbyGameCenter::occupantWithAddress(const std::string& address) const {
    if (!search_) return nullptr;
    for (const auto& [nick, occupant] : search_->occupants)
        if (occupant.address == address) return &occupant;
    return nullptr;
}

// Handles the pairing protocol: "propose" asks, "accept" or "busy" replies, and "cancel"
// withdraws. The token made by the proposer is repeated in each reply, which lets stale replies be
// told from current ones.
void XmppLobbyGameCenter::receiveMatchMessage(const XmlElement& message, const XmlElement& body) {
    const std::string from = message.attribute("from").value_or("");
    const std::string kind = body.attribute("kind").value_or("");
    const std::string pairing = body.attribute("pairing").value_or("");
    if (kind.empty() || pairing.empty() || pairing.size() > 64 || from.empty()) {
        QM_LOG_WARN("Game Center: a pairing message without its kind or token from %s was ignored",
                    excerpt(from, 80).c_str());
        return;
    }
    if (kind == "cancel") {
        auto it = handshakes_.find(pairing);
        // Only the partner recorded for this token can end the pairing. The match is held weakly,
        // so if the game has already let it go there is nothing to abandon and just the record is
        // removed.
        if (it == handshakes_.end() || it->second.partner != from) return;
        if (auto match = it->second.match.lock()) {
            QM_LOG_INFO("Game Center: %s withdrew from the pairing", from.c_str());
            match->abandon("The opponent withdrew");
        }
        handshakes_.erase(it);
        return;
    }
    // Stage, sender and token must all fit the proposal now open; an accept for an earlier one
    // falls through to the branch below and is withdrawn.
    if (kind == "accept" && search_ && search_->stage == Stage::Proposing && from == search_->target &&
        pairing == search_->pairing) {
        // Passed as a copy, because startConnection() may go on to the next candidate, which
        // overwrites targetOccupant, or end the search, which destroys it.
        startConnection(Occupant(search_->targetOccupant), body);
        return;
    }
    if (kind == "accept") {
        // An accept of a proposal given up (its time-out passed): say so, or the acceptor waits for nobody.
        QM_LOG_INFO("Game Center: a late accept from %s withdrawn", excerpt(from, 80).c_str());
        sendMatchMessage(from, "cancel", pairing);
        return;
    }
    if (kind == "busy") {
        if (!search_ || search_->stage != Stage::Proposing || from != search_->target || pairing != search_->pairing)
            return;
        // One that is only proposing to someone else may be free again in a moment: it is asked
        // again once nobody else is left; any other busy one is out of this search.
        const bool proposing = body.attribute("reason").value_or("") == "proposing";
        QM_LOG_INFO("Game Center: %s is busy%s; trying the next", search_->targetOccupant.playerID.c_str(),
                    proposing ? " proposing" : "");
        RunLoop::main().cancel(search_->timer);
        (proposing ? search_->askAgain : search_->refused).push_back(from);
        proposeToNext();
        return;
    }
    if (kind != "propose") {
        QM_LOG_WARN("Game Center: a pairing message of unknown kind \"%s\" was ignored", excerpt(kind, 24).c_str());
        return;
    }
    // Not waiting in that room any more (paired meanwhile, or searching elsewhere): say so, so that
    // the proposer goes on to its next candidate at once instead of waiting for an answer.
    const bool waiting = search_ && search_->stage != Stage::None;
    // Group numbers are compared as text, so the proposer's must be written just as std::to_string
    // writes ours. Senders who are not accounts of this lobby get no reply.
    if (!waiting || body.attribute("group").value_or("") != std::to_string(search_->group)) {
        if (playerIDFromAddress(from, host_).empty()) return;
        if (waiting)
            QM_LOG_WARN("Game Center: a proposal for another player group from %s answered busy",
                        excerpt(from, 80).c_str());
        else
            QM_LOG_INFO("Game Center: a proposal from %s answered busy: not waiting in a room any more",
                        excerpt(from, 80).c_str());
        sendMatchMessage(from, "busy", pairing);
        return;
    }
    const Occupant* occupant = occupantWithAddress(from);
    if (!occupant) {
        QM_LOG_WARN("Game Center: a proposal from %s, who is not in the waiting room, was ignored",
                    excerpt(from, 80).c_str());
        return;
    }
    // Copied out of the occupants, because accept() ends the search that owns them.
    const Occupant proposer = *occupant;
    switch (search_->stage) {
        // A proposal may come before our own join is confirmed; it can be taken as soon as the
        // proposer's presence has been seen.
        case Stage::Joining:
        case Stage::Waiting: accept(proposer, pairing); break;
        case Stage::Proposing:
            if (search_->target != from) {
                sendMatchMessage(from, "busy", pairing, {{"reason", "proposing"}});
            } else if (myAddress_ < from) {
                // Both proposed to each other: the lower address accepts.
                RunLoop::main().cancel(search_->timer);
                accept(proposer, pairing);
            }
            break;
        case Stage::None: break;
    }
}

// ---- the waiting room ---------------------------------------------------------

void XmppLobbyGameCenter::findMatch(const GameCenterMatchRequest& request, MatchHandler handler) {
    // One search at a time: the earlier one leaves its room and its handler hears Cancelled before
    // the new one is set up.
    if (search_) failSearch(makeGameCenterError(GameCenterErrorCode::Cancelled, "The search was replaced"));
    std::optional<GameCenterError> refusal;
    if (host_.empty()) {
        Log::once("lobby.none", LogLevel::Warning, "Game Center: %s (chat.host); searches fail", kNoLobby);
        refusal = makeGameCenterError(GameCenterErrorCode::NotConfigured, kNoLobby);
    } else if (phase_ != Phase::Online) {
        refusal = makeGameCenterError(GameCenterErrorCode::NotAuthenticated, "Not signed in to the lobby");
    }
    if (refusal) {
        RunLoop::main().post([handler = std::move(handler), error = *refusal] { handler(nullptr, error); });
        return;
    }
    std::string service = Settings::shared().getString("match.roomService");
    if (service.empty()) service = "conference." + host_;
    search_.emplace();
    search_->group = request.playerGroup;
    // The group number is part of the room's name, so players of group 7 and group 8 wait in
    // different rooms and do not see each other.
    search_->room = kRoomPrefix + std::to_string(request.playerGroup) + "@" + service;
    search_->handler = std::move(handler);
    joinRoom();
}

// Also called again by the retry in receivePresence(), so the waiting time sent is that of the
// latest attempt. The others use it to decide whom to ask first.
void XmppLobbyGameCenter::joinRoom() {
    search_->stage = Stage::Joining;
    XmlElement presence("presence");
    presence.setAttribute("to", search_->room + "/" + identity_.digits);
    XmlElement muc("x", kMucNs);
    XmlElement history("history");
    // Asks the room to send none of its earlier messages.
    history.setAttribute("maxstanzas", "0");
    muc.addChild(std::move(history));
    presence.addChild(std::move(muc));
    XmlElement waiting("waiting", kNamespace);
    char since[32];
    std::snprintf(since, sizeof since, "%.3f", Clock::shared().now());
    waiting.setAttribute("since", since);
    presence.addChild(std::move(waiting));
    stream_->sendElement(presence.toString());
}

void XmppLobbyGameCenter::configureRoom() {
    // Occupants must see each other's real addresses: that is what a pairing trusts.
    XmlElement form("x", "jabber:x:data");
    form.setAttribute("type", "submit");
    form.addChild(field("FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig"));
    form.addChild(field("muc#roomconfig_whois", "anyone"));
    // Not persistent, so the room goes away when its last occupant leaves.
    form.addChild(field("muc#roomconfig_persistentroom", "0"));
    XmlElement query("query", kMucOwnerNs);
    query.addChild(std::move(form));
    XmlElement iq("iq");
    const std::string id = nextId("cfg");
    iq.setAttribute("type", "set");
    iq.setAttribute("to", search_->room);
    iq.setAttribute("id", id);
    iq.addChild(std::move(query));
    // Copied because the search may be over by the time the answer comes.
    std::string room = search_->room;
    sendIq(iq.toString(), id, [room](const XmlElement* answer) {
        if (!answer) QM_LOG_WARN("Game Center: the waiting room %s would not be set up", room.c_str());
    });
}

// Must come before answerSearch(), which discards the room's name. Stage::None marks the room as
// left, so a second call sends nothing.
void XmppLobbyGameCenter::leaveRoom() {
    if (!search_ || search_->stage == Stage::None) return;
    XmlElement presence("presence");
    presence.setAttribute("to", search_->room + "/" + identity_.digits);
    presence.setAttribute("type", "unavailable");
    stream_->sendElement(presence.toString());
    search_->stage = Stage::None;
}

// Picks the next occupant to ask, passing over those in refused, who are out for this search, and
// those in askAgain, who are out for the moment. It is called on arrival in the room and after a
// busy reply, a time-out or an accept that could not be used.
void XmppLobbyGameCenter::proposeToNext() {
    if (!search_) return;
    RunLoop::main().cancel(search_->timer);
    search_->timer = 0;
    const auto listed = [](const std::vector<std::string>& list, const std::string& address) {
        return std::find(list.begin(), list.end(), address) != list.end();
    };
    std::vector<const Occupant*> free;
    for (const auto& [nick, occupant] : search_->occupants)
        if (!listed(search_->refused, occupant.address) && !listed(search_->askAgain, occupant.address))
            free.push_back(&occupant);
    if (free.empty()) {
        // With nobody left to ask, we wait to be asked. A newcomer's presence merely adds it to
        // the list, since the newcomer proposes by itself once it has arrived.
        search_->stage = Stage::Waiting;
        search_->target.clear();
        search_->pairing.clear();
        if (!search_->askAgain.empty()) {
            // Those that were busy proposing are asked again a moment later, unless one of them (or
            // a newcomer) proposes first; two asking each other at once settle it by their addresses.
            std::weak_ptr<bool> alive = alive_;
            search_->timer = RunLoop::main().after(kAskAgainDelay, [this, alive] {
                if (alive.expired() || !search_ || search_->stage != Stage::Waiting) return;
                search_->timer = 0;
                // Emptying the list makes its members candidates again; those in refused stay out.
                search_->askAgain.clear();
                proposeToNext();
            });
        }
        return;
    }
    // Longest waiting first, with the address as tie-break so that the order does not depend on
    // nicknames. Waiting times 100, 100 and 105 put the two 100s first, in the order of their
    // addresses.
    std::sort(free.begin(), free.end(), [](const Occupant* a, const Occupant* b) {
        if (a->since != b->since) return a->since < b->since;
        return a->address < b->address;
    });
    const Occupant& target = *free.front();
    search_->stage = Stage::Proposing;
    search_->target = target.address;
    search_->targetOccupant = target;
    // A new token for each proposal, so that a reply to an earlier one, even from the same player,
    // no longer fits.
    search_->pairing = randomHex(16);
    QM_LOG_INFO("Game Center: proposing a match to %s", target.playerID.c_str());
    sendMatchMessage(target.address, "propose", search_->pairing, {{"group", std::to_string(search_->group)}});
    std::weak_ptr<bool> alive = alive_;
    const std::string pairing = search_->pairing;
    search_->timer = RunLoop::main().after(kProposalTimeout, [this, alive, pairing] {
        // The token is compared as well as the stage, because by now another proposal may be open
        // and this timer must not end it.
        if (alive.expired() || !search_ || search_->pairing != pairing || search_->stage != Stage::Proposing) return;
        QM_LOG_INFO("Game Center: no answer from %s; trying the next", search_->targetOccupant.playerID.c_str());
        search_->timer = 0;
        // Silence counts as a refusal for the rest of this search, so the same player is not asked
        // again.
        search_->refused.push_back(search_->target);
        proposeToNext();
    });
}

// Takes the acceptor's part: makes the secret, opens the listening end, tells the proposer where
// it is and ends the search with the match. If the secret or the channel cannot be had, the
// proposer hears "busy" with no reason and so drops us from its search.
void XmppLobbyGameCenter::accept(const Occupant& from, const std::string& pairing) {
    PeerHello::Secret secret{};
    if (RAND_bytes(secret.data(), int(secret.size())) != 1) {
        QM_LOG_ERROR("Game Center: no random bytes for a pairing secret");
        sendMatchMessage(from.address, "busy", pairing);
        return;
    }
    const std::string local = localAddressTowardsServer();
    EnetMatch::Pairing link;
    // Each side announces its id, alias and the shared secret, and is told which id and secret to
    // expect from the other, so a third party that finds the port lacks the secret.
    link.localHello.playerID = identity_.playerID();
    link.localHello.alias = alias_;
    link.localHello.secret = secret;
    link.expectedID = from.playerID;
    link.secret = secret;
    std::string error;
    // Port 0 lets the system pick a free one, which boundPort() then reports. Listening has to
    // come before the accept is sent, because the message carries that port and the proposer may
    // connect as soon as it arrives.
    std::shared_ptr<EnetMatch> match = EnetMatch::listen(local, 0, link, &error);
    if (!match) {
        QM_LOG_ERROR("Game Center: cannot open a data channel for %s: %s", from.playerID.c_str(), error.c_str());
        sendMatchMessage(from.address, "busy", pairing);
        return;
    }
    std::string advertised = Settings::shared().getString("match.advertisedHost");
    // match.advertisedHost changes only the host named to the proposer, for instance when players
    // reach this machine through a forwarded address; listening still uses the local one.
    if (advertised.empty()) advertised = local;
    std::string hex;
    static const char digits[] = "0123456789abcdef";
    for (uint8_t v : secret) {
        // Writes the high half first, as secretFromHex() reads it: 163 becomes "a3".
        hex += digits[v >> 4];
        hex += digits[v & 15];
    }
    QM_LOG_INFO("Game Center: accepted %s; waiting on %s:%u", from.playerID.c_str(), advertised.c_str(),
                unsigned(match->boundPort()));
    sendMatchMessage(from.address, "accept", pairing,
                     {{"host", advertised}, {"port", std::to_string(match->boundPort())}, {"secret", hex}});
    // Recorded so that a later "cancel" from this partner can find the match after the search is
    // gone.
    handshakes_[pairing] = {from.address, match};
    leaveRoom();
    answerSearch(match, std::nullopt);
}

// Takes the proposer's part: checks what the accept says and connects to it. Host, port and secret
// are text from another player, so none of them is used before it has passed its check.
void XmppLobbyGameCenter::startConnection(const Occupant& to, const XmlElement& accepted) {
    const std::string host = accepted.attribute("host").value_or("");
    const std::optional<uint16_t> port = portFrom(accepted.attribute("port").value_or(""));
    const std::optional<PeerHello::Secret> secret = secretFromHex(accepted.attribute("secret").value_or(""));
    RunLoop::main().cancel(search_->timer);
    search_->timer = 0;
    // Copied, because proposeToNext() puts a new token in its place.
    const std::string pairing = search_->pairing;
    // The acceptor has already left the room and is listening for us, so it is sent a cancel
    // before the next candidate is asked; otherwise it would go on waiting.
    auto next = [&](const std::string& why) {
        QM_LOG_WARN("Game Center: the accept of %s is unusable (%s); trying the next", to.playerID.c_str(),
                    why.c_str());
        sendMatchMessage(to.address, "cancel", pairing);
        search_->refused.push_back(to.address);
        proposeToNext();
    };
    if (!isUsableHost(host) || !port || !secret) {
        next("no usable address, port or secret");
        return;
    }
    EnetMatch::Pairing link;
    link.localHello.playerID = identity_.playerID();
    link.localHello.alias = alias_;
    link.localHello.secret = *secret;
    link.expectedID = to.playerID;
    link.secret = *secret;
    std::string error;
    std::shared_ptr<EnetMatch> match = EnetMatch::connect(host, *port, link, &error);
    if (!match) {
        next(error);
        return;
    }
    QM_LOG_INFO("Game Center: %s accepted; connecting to %s:%u", to.playerID.c_str(), host.c_str(), unsigned(*port));
    handshakes_[pairing] = {to.address, match};
    leaveRoom();
    answerSearch(match, std::nullopt);
}

// Sends to the player's real address, not through the room, so it works after the room has been
// left. A name in extra that repeats "kind" or "pairing" would set that attribute a second time.
void XmppLobbyGameCenter::sendMatchMessage(const std::string& to, const std::string& kind,
                                           const std::string& pairing,
                                           const std::vector<std::pair<std::string, std::string>>& extra) {
    XmlElement message("message");
    message.setAttribute("to", to);
    message.setAttribute("type", "normal");
    XmlElement body("match", kNamespace);
    body.setAttribute("kind", kind);
    body.setAttribute("pairing", pairing);
    for (const auto& [name, value] : extra) body.setAttribute(name, value);
    message.addChild(std::move(body));
    stream_->sendElement(message.toString());
}

void XmppLobbyGameCenter::cancelMatchmaking() {
    if (!search_) return;
    leaveRoom();
    answerSearch(nullptr, makeGameCenterError(GameCenterErrorCode::Cancelled, "The search was cancelled"));
}

// Ends the search with a match or an error. The handler is moved out and the search discarded
// first, so a search is answered once, and the handler, which runs later from the main loop, may
// start a new one.
void XmppLobbyGameCenter::answerSearch(std::shared_ptr<GameCenterMatch> match, std::optional<GameCenterError> error) {
    if (!search_) return;
    RunLoop::main().cancel(search_->timer);
    MatchHandler handler = std::move(search_->handler);
    search_.reset();
    if (!handler) return;
    RunLoop::main().post([handler = std::move(handler), match = std::move(match), error = std::move(error)] {
        handler(match, error);
    });
}

void XmppLobbyGameCenter::failSearch(const GameCenterError& error) {
    leaveRoom();
    answerSearch(nullptr, error);
}

// ---- players ------------------------------------------------------------------

void XmppLobbyGameCenter::sendIq(const std::string& xml, const std::string& id,
                                 std::function<void(const XmlElement*)> answer) {
    // Registered before sending, so that an answer cannot come in while its id is still unknown.
    // There is no time limit here: the entry stays until an answer comes or the connection is
    // lost.
    iqAnswers_[id] = std::move(answer);
    stream_->sendElement(xml);
}

void XmppLobbyGameCenter::lookUp(const std::string& playerID, std::function<void(const XmlElement*)> answer) {
    XmlElement iq("iq");
    const std::string id = nextId("vc");
    iq.setAttribute("type", "get");
    // substr(2) takes off the "G:", so "G:12345" becomes kAccountPrefix followed by 12345 at our
    // host. The id must have that form, which loadPlayers() checks with isPlayerID().
    iq.setAttribute("to", kAccountPrefix + playerID.substr(2) + "@" + host_);
    iq.setAttribute("id", id);
    iq.addChild(XmlElement("vCard", kVCardNs));
    sendIq(iq.toString(), id, [answer = std::move(answer)](const XmlElement* result) {
        answer(result ? result->child("vCard", kVCardNs) : nullptr);
    });
}

// Asks for the cards of the given players and answers once, when the last reply is in or the time
// is up. Result and request have the same length and order; a player without a reply comes back
// with an empty alias. For three ids of which one is malformed, two are asked and three are
// returned.
void XmppLobbyGameCenter::loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) {
    auto lookup = std::make_shared<Lookup>();
    lookup->ids = playerIDs;
    lookup->handler = std::move(handler);
    auto finish = [lookup] {
        // The time-out and the last reply can both get here; whichever is second finds no handler
        // and does nothing.
        if (!lookup->handler) return;
        RunLoop::main().cancel(lookup->timer);
        std::vector<GameCenterPlayer> players;
        for (const auto& id : lookup->ids)
            players.push_back(lookup->found.count(id) ? lookup->found.at(id) : GameCenterPlayer{id, ""});
        PlayersHandler handler = std::move(lookup->handler);
        // A moved-from std::function need not be empty, so it is cleared by hand for the test
        // above. This is done before the call, in case the handler leads back here.
        lookup->handler = nullptr;
        handler(players, std::nullopt);
    };
    std::vector<std::string> asked;
    for (const auto& id : playerIDs)
        if (phase_ == Phase::Online && isPlayerID(id)) asked.push_back(id);
    if (asked.empty()) {
        RunLoop::main().post(finish);
        return;
    }
    // Set to the full number before the first request goes out, since each reply, null ones
    // included, takes one off and 0 means done.
    lookup->waiting = asked.size();
    std::weak_ptr<bool> alive = alive_;
    lookup->timer = RunLoop::main().after(kLookupTimeout, [finish, alive] {
        if (alive.expired()) return;
        QM_LOG_WARN("Game Center: the lobby did not answer a player look-up in %.0f s", kLookupTimeout);
        finish();
    });
    for (const auto& id : asked) {
        lookUp(id, [this, alive, lookup, id, finish](const XmlElement* vcard) {
            if (alive.expired()) return;
            GameCenterPlayer player{id, ""};
            if (vcard) {
                if (const XmlElement* nick = vcard->child("NICKNAME")) player.alias = nick->text();
                const XmlElement* photo = vcard->child("PHOTO");
                const XmlElement* binval = photo ? photo->child("BINVAL") : nullptr;
                if (binval) {
                    std::optional<std::vector<uint8_t>> bytes = base64Decode(binval->text());
                    std::optional<Image> image = bytes ? ImageCodec::decodeMemory(*bytes).image : std::nullopt;
                    if (image)
                        photos_[id] = std::move(*image);
                    else
                        QM_LOG_WARN("Game Center: the photo of %s cannot be decoded", id.c_str());
                }
            }
            lookup->found[id] = player;
            if (--lookup->waiting == 0) finish();
        });
    }
}

// Gives our own photo from the file in the settings, decoded at each call, and another player's
// from what loadPlayers() has stored. Nothing is fetched here, so a player not yet looked up has
// no photo.
void XmppLobbyGameCenter::loadPhoto(const std::string& playerID, PhotoHandler handler) {
    std::optional<Image> photo;
    if (playerID == identity_.playerID()) {
        const std::string file = Settings::shared().getString("player.photo");
        if (!file.empty()) photo = ImageCodec::decodeFile(file).image;
    } else if (auto it = photos_.find(playerID); it != photos_.end()) {
        photo = it->second;
    }
    RunLoop::main().post([handler = std::move(handler), photo = std::move(photo)]() mutable {
        if (handler) handler(std::move(photo));
    });
}

// ---- helpers --------------------------------------------------------------------

std::string XmppLobbyGameCenter::localAddressTowardsServer() const {
    // The address the connection to the chat server leaves from is the one the other
    // players can reach on the same network; a datagram socket asks the kernel for it.
    const Settings& settings = Settings::shared();
    std::string server = settings.getString("chat.serverAddress");
    if (server.empty()) server = host_;
    const std::string port = std::to_string(settings.getInt("chat.port", kDefaultPort));
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // The answer if the name cannot be resolved or no route is found; other players can then
    // connect only from this same machine, unless match.advertisedHost is set.
    std::string local = "127.0.0.1";
    if (::getaddrinfo(server.c_str(), port.c_str(), &hints, &found) == 0 && found) {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Connecting a datagram socket sends no packet; it makes the kernel choose a route and
        // with it the local address, which getsockname() reads below. Only the first address found
        // is tried.
        if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) == 0) {
            sockaddr_in mine{};
            socklen_t len = sizeof mine;
            char text[INET_ADDRSTRLEN] = {};
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &len) == 0 &&
                ::inet_ntop(AF_INET, &mine.sin_addr, text, sizeof text))
                local = text;
        }
        if (fd >= 0) ::close(fd);
        ::freeaddrinfo(found);
    }
    return local;
}

// The counter also numbers arrivals in the room, so ids may skip values but do not repeat: at 17,
// purpose "vc" gives "lc-gc-vc-18".
std::string XmppLobbyGameCenter::nextId(const std::string& purpose) {
    // The chat stream hands over the answers to iqs whose ids begin "lc-".
    return "lc-gc-" + purpose + "-" + std::to_string(++counter_);
}

}  // namespace qm
