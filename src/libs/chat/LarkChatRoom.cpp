/*
 * Runs one room's join and leave as a small state machine: calls send presences through the chat
 * client, and the answers read off the stream move the state and are reported to the delegate.
 * activate() has to come first, since without a chat client the sending methods return at once.
 * The state changes before the delegate is told, so a callback sees the new one. A handler touches
 * no member after its delegate call, which lets the callback start another join.
 */
#include "libs/chat/LarkChatRoom.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/XmlElement.h"

namespace qm {
namespace {

constexpr const char* kStanzaErrorNs = "urn:ietf:params:xml:ns:xmpp-stanzas";

// The unsigned char parameter matters: std::tolower is undefined for negative values, which plain
// char can yield for non-ASCII bytes.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The error's defined condition (its first child in the stanza-errors namespace).
std::string errorCondition(const XmlElement& stanza) {
    if (const XmlElement* error = stanza.child("error"))
        for (const XmlElement& c : error->children())
            if (c.xmlns() == kStanzaErrorNs && c.name() != "text") return c.name();
    return "unknown error";
}

bool hasStatusCode(const XmlElement* x, const char* code) {
    if (!x) return false;
    for (const XmlElement* status : x->childrenNamed("status"))
        if (status->attribute("code").value_or("") == code) return true;
    return false;
}

}  // namespace

LarkChatRoom::~LarkChatRoom() {
    if (chat_) chat_->removeDelegate(this);
}

// Activating again first drops the earlier registration, so the room is not listed twice.
void LarkChatRoom::activate(LarkChatManager& chat) {
    if (chat_) chat_->removeDelegate(this);
    chat_ = &chat;
    chat.addDelegate(this);
}

void LarkChatRoom::joinRoomUsingNickname(const std::string& nickname) {
    if (!chat_) return;
    nickname_ = nickname;
    // Set before sending, because receivePresence accepts the room's answer only in Joining.
    state_ = State::Joining;
    XmlElement presence("presence");
    presence.setAttribute("to", occupantAddress());
    presence.addChild(XmlElement("x", kMucNs));
    chat_->sendElement(presence.toString());
}

// Does nothing unless a join is pending or done. The state is left alone here because
// receivePresence takes the own unavailable presence as a leave only in Joined.
void LarkChatRoom::leaveRoom() {
    if (!chat_ || state_ == State::Idle || state_ == State::Left) return;
    XmlElement presence("presence");
    presence.setAttribute("to", occupantAddress());
    presence.setAttribute("type", "unavailable");
    chat_->sendElement(presence.toString());
}

void LarkChatRoom::sendMessage(const std::string& text) {
    if (!chat_) return;
    XmlElement message("message");
    message.setAttribute("to", roomJid_);
    message.setAttribute("type", "groupchat");
    message.addChild(XmlElement("body")).setText(text);
    chat_->sendElement(message.toString());
}

// Without a slash find gives npos and substr keeps the whole address. "Lobby@Host/Ann" matches the
// room "lobby@host"; the nickname plays no part.
bool LarkChatRoom::isFromRoom(const std::string& address) const {
    return lower(address.substr(0, address.find('/'))) == lower(roomJid_);
}

bool LarkChatRoom::chatStreamDidReceiveStanza(const XmlElement& stanza) {
    std::string from = stanza.attribute("from").value_or("");
    if (from.empty() || !isFromRoom(from)) return false;
    if (stanza.name() == "presence") {
        receivePresence(stanza, from);
        return true;
    }
    if (stanza.name() == "message") {
        if (stanza.attribute("type").value_or("") == "groupchat" && delegate_)
            delegate_->roomDidReceiveMessageFromOccupant(*this, stanza, from);
        return true;  // errors, invitations, subject changes: nothing for the game
    }
    return false;  // iqs from the room are the manager's
}

void LarkChatRoom::receivePresence(const XmlElement& presence, const std::string& from) {
    std::string type = presence.attribute("type").value_or("");
    size_t slash = from.find('/');
    // Errors are handled before the occupant check below, as one may come from the bare room
    // address.
    if (type == "error") {
        if (state_ != State::Joining) return;  // a refused status change leaves us where we were
        state_ = State::Left;
        std::string reason = errorCondition(presence);
        QM_LOG_WARN("LarkChat: the room %s refused the join (%s)", excerpt(roomJid_).c_str(), reason.c_str());
        if (delegate_) delegate_->roomDidFailToJoin(*this, reason);
        return;
    }
    if (slash == std::string::npos) return;  // presences come from occupants
    const XmlElement* x = presence.child("x", kMucUserNs);
    // Either sign is enough: status 110 marks the own presence even if the room altered the
    // nickname, and the nickname identifies it without that status. The first slash counts, so
    // "lobby@host/a/b" has the nickname "a/b".
    bool self = hasStatusCode(x, "110") || from.substr(slash + 1) == nickname_;
    bool unavailable = type == "unavailable";
    if (!type.empty() && !unavailable) return;
    if (!self) {
        if (!delegate_) return;
        if (unavailable)
            delegate_->roomOccupantDidLeaveWithPresence(*this, from, presence);
        else
            delegate_->roomOccupantDidJoinWithPresence(*this, from, presence);
        return;
    }
    if (!unavailable) {
        if (state_ != State::Joining) return;  // the echo of a status change
        state_ = State::Joined;
        if (delegate_) delegate_->roomDidJoin(*this);
        return;
    }
    // While joining, an own unavailable presence answers the leave of an earlier
    // visit to this room, not this join.
    if (state_ != State::Joined) return;
    state_ = State::Left;
    if (!delegate_) return;
    if (x && x->child("destroy"))
        delegate_->roomDidDestroy(*this);
    else
        delegate_->roomDidLeave(*this);
}

// No leave confirmation can arrive over a stream that is down, so the room goes to Left by itself.
// Rooms in Idle or Left stay silent, which prevents a second roomDidLeave; nothing here rejoins.
void LarkChatRoom::chatStreamDidDisconnect() {
    if (state_ != State::Joining && state_ != State::Joined) return;
    state_ = State::Left;
    if (delegate_) delegate_->roomDidLeave(*this);
}

}  // namespace qm
