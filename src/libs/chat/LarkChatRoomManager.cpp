/*
 * Keeps the player in one current chat room and turns that room's events into an answer for
 * whoever asked to join. A join goes straight to a known address, or first asks the conference
 * service for its rooms and takes the first whose address starts with the app token. The waiting
 * handler is answered by whichever comes first: success, refusal, leave or time-out. Replaced
 * rooms stay alive in retiredRooms_ until they reach Left, and counts() decides whose events still
 * matter. Presences of other occupants are stored by room address and feed the notification and
 * the id and status queries.
 */
#include "libs/chat/LarkChatRoomManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/Log.h"
#include "core/NotificationCenter.h"

namespace qm {
namespace {

std::unique_ptr<LarkChatRoomManager>& shared() {
    static std::unique_ptr<LarkChatRoomManager> instance;
    return instance;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Raw ids are player ids without their "G:": letters, digits and a few marks.
bool isRawId(const std::string& id) {
    // The empty check is needed because all_of is true for an empty range.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// A decimal int; anything else (a word, a fraction, out of range) reads 0.
int statusCode(const XmlElement& presence) {
    const XmlElement* status = presence.child("customStatus");
    auto code = status ? status->attribute("code") : std::nullopt;
    if (!code || code->empty()) return 0;
    int value = 0;
    // "7" gives 7 and "-3" gives -3; "7.5" stops at the dot, so end falls short and the result is
    // 0, as it is for "99999999999", which overflows.
    auto [end, ec] = std::from_chars(code->data(), code->data() + code->size(), value);
    return ec == std::errc() && end == code->data() + code->size() ? value : 0;
}

}  // namespace

LarkChatRoomManager& LarkChatRoomManager::sharedInstance() {
    auto& instance = shared();
    if (!instance) instance = std::make_unique<LarkChatRoomManager>(LarkChatManager::sharedInstance());
    return *instance;
}

// Has to run before the shared chat client goes: the destructor still uses chat_, which is only a
// reference.
void LarkChatRoomManager::resetSharedInstance() { shared().reset(); }

LarkChatRoomManager::LarkChatRoomManager(LarkChatManager& chat) : chat_(chat) {}

LarkChatRoomManager::~LarkChatRoomManager() {
    cancelTimeOuts();
    if (hasAddedToDelegate_) chat_.removeDelegate(this);
}

std::string LarkChatRoomManager::conferenceUrl() const { return "conference." + chat_.jabberURL(); }

std::string LarkChatRoomManager::getRoomIdString(const std::string& roomId) const {
    return roomId + "@" + conferenceUrl();
}

// ---- joining ----

void LarkChatRoomManager::joinRoomWithIdWithCompletionHandler(const std::string& roomId, JoinHandler handler) {
    if (!beginJoin(std::move(handler))) return;
    if (roomId.empty())
        requestListOfRoomsAvailable();
    else
        joinRoom(getRoomIdString(roomId));
}

// Returns to the room an earlier discovery chose; a join by id does not change roomJid_.
void LarkChatRoomManager::joinRoomWithCompletionHandler(JoinHandler handler) {
    if (!beginJoin(std::move(handler))) return;
    if (roomJid_.empty())
        requestListOfRoomsAvailable();
    else
        joinRoom(roomJid_);
}

// False means the handler, if given, has already been answered and the caller must stop. Only a
// disconnected client is refused; while it is still connecting the join proceeds, and the client
// holds the stanzas until it is online.
bool LarkChatRoomManager::beginJoin(JoinHandler handler) {
    if (chat_.isDisconnected()) {
        if (handler) handler(false, error("[LarkChat] User is not connected."));
        return false;
    }
    if (!hasAddedToDelegate_) {
        chat_.addDelegate(this);
        hasAddedToDelegate_ = true;
    }
    if (handler) {
        joinRoomBlockToReturn_ = std::move(handler);
        scheduleTimeOut();
    }
    return true;
}

void LarkChatRoomManager::joinRoom(const std::string& roomJid) {
    // Only a room object that is in the room now makes a new join needless: one
    // that was asked to leave may still look joined until the server confirms.
    if (room_ && room_->isJoined() && lower(room_->roomJid()) == lower(roomJid)) {
        respondToJoinBlockWithSucess();
        return;
    }
    // The old room has to be moved away before room_ is assigned: this can run inside that room's
    // own callback, through a join handler, and the assignment would otherwise destroy it there.
    retireRoom();
    isOnline_ = false;
    room_ = std::make_unique<LarkChatRoom>(roomJid, this);
    room_->activate(chat_);
    room_->joinRoomUsingNickname(chat_.user());
}

// The leave is sent while room_ is still set; afterwards the room lives on as lastLeft_, so its
// confirmation can still clear the occupants.
void LarkChatRoomManager::leaveRoom() {
    if (!room_) return;
    room_->leaveRoom();
    retireRoom();
}

// The current room joins the retired ones; one in another room than the next
// join's is left on the server too.
void LarkChatRoomManager::retireRoom() {
    if (!room_) return;
    lastLeft_ = room_.get();
    retiredRooms_.push_back(std::move(room_));
    // The posted sweep may run after this manager is gone; the weak pointer then fails to lock and
    // no member is touched.
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive] {
        if (alive.lock()) sweepLeftRooms();
    });
}

// Rooms that confirmed their leave have nothing more to say; dropped outside
// their own callbacks.
void LarkChatRoomManager::sweepLeftRooms() {
    auto left = [](const auto& room) { return room->state() == LarkChatRoom::State::Left; };
    // lastLeft_ is a bare pointer, so it is cleared before its room is destroyed. Rooms that are
    // not Left yet are kept for a later sweep.
    for (const auto& room : retiredRooms_)
        if (left(room) && room.get() == lastLeft_) lastLeft_ = nullptr;
    retiredRooms_.erase(std::remove_if(retiredRooms_.begin(), retiredRooms_.end(), left), retiredRooms_.end());
}

// A discovery join with a handler starts two timers, one in beginJoin() and one with the request;
// the first to fire answers, and answering cancels the rest.
void LarkChatRoomManager::scheduleTimeOut() {
    std::weak_ptr<bool> alive = alive_;
    timeOuts_.push_back(RunLoop::main().after(kJoinTimeout, [this, alive] {
        if (alive.lock()) handleTimeOut();
    }));
}

void LarkChatRoomManager::cancelTimeOuts() {
    for (TimerId id : timeOuts_) RunLoop::main().cancel(id);
    timeOuts_.clear();
}

void LarkChatRoomManager::respondToJoinBlockWithSucess() {
    cancelTimeOuts();
    if (!joinRoomBlockToReturn_) return;
    // Moved out and cleared before the call, so the handler runs once and may start a new join
    // that installs its own handler.
    auto handler = std::move(joinRoomBlockToReturn_);
    joinRoomBlockToReturn_ = nullptr;
    handler(true, std::nullopt);
}

void LarkChatRoomManager::respondToJoinBlockWithError(const LarkChatError& error) {
    cancelTimeOuts();
    if (!joinRoomBlockToReturn_) return;
    auto handler = std::move(joinRoomBlockToReturn_);
    joinRoomBlockToReturn_ = nullptr;
    handler(false, error);
}

void LarkChatRoomManager::handleTimeOut() {
    if (joinRoomBlockToReturn_) QM_LOG_WARN("LarkChat: timeout happened");
    respondToJoinBlockWithError(error("LarkChat: timeout happened"));
}

// ---- discovery ----

void LarkChatRoomManager::requestListOfRoomsAvailable() {
    // A fresh id per request, "lc-rooms-1", then "lc-rooms-2", makes a late answer to an earlier
    // request fail the id check.
    discoveryId_ = "lc-rooms-" + std::to_string(++discoveryCounter_);
    XmlElement iq("iq");
    iq.setAttribute("type", "get");
    iq.setAttribute("to", conferenceUrl());
    iq.setAttribute("id", discoveryId_);
    iq.addChild(XmlElement("query", kDiscoItemsNs));
    chat_.sendElement(iq.toString());
    scheduleTimeOut();
}

bool LarkChatRoomManager::isListOfRooms(const XmlElement& iq) {
    return iq.name() == "iq" && iq.attribute("type").value_or("") == "result" && iq.child("query", kDiscoItemsNs);
}

// The pointers refer into iq and are valid only as long as it lives unchanged.
std::vector<const XmlElement*> LarkChatRoomManager::getListOfRooms(const XmlElement& iq) {
    std::vector<const XmlElement*> items;
    const XmlElement* query = iq.child("query", kDiscoItemsNs);
    if (!query) return items;
    QM_LOG_DEBUG("LarkChat: rooms %s", excerpt(query->toString(), 512).c_str());
    for (const XmlElement& c : query->children())
        if (lower(c.name()) == "item") items.push_back(&c);
    return items;
}

std::vector<const XmlElement*> LarkChatRoomManager::getListOfRoomsWithSuffix(const XmlElement& iq,
                                                                             const std::string& prefix) {
    // rfind from position 0 can match only at the start: with "abc", "abc1@host" is kept and
    // "xabc@host" is not. An empty prefix keeps each item, even one without a jid.
    std::vector<const XmlElement*> items;
    for (const XmlElement* item : getListOfRooms(iq))
        if (item->attribute("jid").value_or("").rfind(prefix, 0) == 0) items.push_back(item);
    return items;
}

bool LarkChatRoomManager::chatStreamDidReceiveStanza(const XmlElement& stanza) {
    if (stanza.name() != "iq" || discoveryId_.empty()) return false;
    if (stanza.attribute("id").value_or("") != discoveryId_) return false;
    // Only the room service answers our request; anyone else may have guessed its id.
    if (lower(stanza.attribute("from").value_or("")) != lower(conferenceUrl())) {
        Log::once("LarkChat.roomsSpoofed", LogLevel::Warning, "LarkChat: dropped a room list from %s",
                  excerpt(stanza.attribute("from").value_or("")).c_str());
        // Consumed, but discoveryId_ stays, so the service's own answer is still accepted.
        return true;
    }
    // Cleared first, so a repeated answer is no longer taken for ours.
    discoveryId_.clear();
    if (!isListOfRooms(stanza)) {
        QM_LOG_WARN("LarkChat: the room service did not list its rooms");
        return true;  // the join ends by its time-out
    }
    auto rooms = getListOfRoomsWithSuffix(stanza, chat_.appToken());
    if (rooms.empty()) return true;
    std::string jid = rooms.front()->attribute("jid").value_or("");
    // Reached only with an empty app token, as a missing address cannot start with a non-empty
    // one.
    if (jid.empty()) {
        respondToJoinBlockWithError(error("LarkChat: could not find a room to join"));
        return true;
    }
    // Remembered for joinRoomWithCompletionHandler(), which then skips the discovery.
    roomJid_ = jid;
    joinRoom(jid);
    return true;
}

// ---- room events ----

bool LarkChatRoomManager::counts(const LarkChatRoom& room) const {
    // With a current room only its events count, so a late leave of a retired room cannot fail the
    // new join or clear its occupants. With none, the room last left still counts until the sweep
    // drops it.
    return &room == room_.get() || (!room_ && &room == lastLeft_);
}

void LarkChatRoomManager::roomDidJoin(LarkChatRoom& room) {
    if (!counts(room)) return;
    isOnline_ = true;
    respondToJoinBlockWithSucess();
}

void LarkChatRoomManager::roomDidFailToJoin(LarkChatRoom& room, const std::string& reason) {
    if (!counts(room)) return;
    isOnline_ = false;
    respondToJoinBlockWithError(error("LarkChat: could not join the room: " + reason));
}

void LarkChatRoomManager::roomOccupantDidJoinWithPresence(LarkChatRoom& room, const std::string& occupant,
                                                          const XmlElement& presence) {
    if (!counts(room)) return;
    occupantsDictionary_[occupant] = presence;
    notifyOccupantsHaveChanged();
    // Another occupant's presence can arrive before the own one and is already taken as proof of
    // the join; the later roomDidJoin() then finds no handler to answer.
    isOnline_ = true;
    respondToJoinBlockWithSucess();
}

void LarkChatRoomManager::roomOccupantDidUpdateWithPresence(LarkChatRoom& room, const std::string& occupant,
                                                            const XmlElement& presence) {
    if (!counts(room)) return;
    occupantsDictionary_[occupant] = presence;
    notifyOccupantsHaveChanged();
}

void LarkChatRoomManager::roomOccupantDidLeaveWithPresence(LarkChatRoom& room, const std::string& occupant,
                                                           const XmlElement&) {
    if (!counts(room)) return;
    occupantsDictionary_.erase(occupant);
    notifyOccupantsHaveChanged();
}

void LarkChatRoomManager::roomDidLeave(LarkChatRoom& room) {
    if (!counts(room)) return;
    occupantsDictionary_.clear();
    isOnline_ = false;
    // After an answered join no handler waits, so the error goes nowhere; it matters when a leave
    // or a lost stream ends a pending join.
    respondToJoinBlockWithError(error("LarkChat: left room"));
}

void LarkChatRoomManager::roomDidDestroy(LarkChatRoom& room) {
    if (!counts(room)) return;
    occupantsDictionary_.clear();
    isOnline_ = false;
    respondToJoinBlockWithError(error("LarkChat: room destroyed"));
}

void LarkChatRoomManager::notifyOccupantsHaveChanged() {
    Value::Dictionary users;
    for (const auto& [occupant, presence] : occupantsDictionary_) users[occupant] = presence.toString();
    NotificationCenter::defaultCenter().post(kUsersHaveChangedNotification, this,
                                             Value(Value::Dictionary{{"usersInRoom", Value(std::move(users))}}));
}

// ---- status and occupants ----

void LarkChatRoomManager::changeUserCustomStatusTo(int code) {
    if (!room_) return;
    XmlElement presence("presence");
    // Goes to the own occupant address. LarkChatRoom ignores the echo once joined, so the player's
    // own code does not enter occupantsDictionary_.
    presence.setAttribute("to", room_->roomJid() + "/" + chat_.user());
    presence.addChild(XmlElement("customStatus")).setAttribute("code", std::to_string(code));
    chat_.sendElement(presence.toString());
}

std::map<std::string, int> LarkChatRoomManager::getAllOccupantsIdAndCustomStatus() const {
    std::map<std::string, int> found;
    for (const auto& [occupant, presence] : occupantsDictionary_) {
        const XmlElement* x = presence.child("x", LarkChatRoom::kMucUserNs);
        const XmlElement* item = x ? x->child("item") : nullptr;
        auto jid = item ? item->attribute("jid") : std::nullopt;
        if (!jid) continue;  // a room that hides real addresses
        // A foreign address becomes an empty id, which isRawId() refuses, so both cases end in the
        // same skip.
        std::string rawId = chat_.isValidSender(*jid) ? chat_.rawIdFromLogin(*jid) : std::string();
        if (!isRawId(rawId)) {
            Log::once("LarkChat.occupant." + occupant, LogLevel::Info,
                      "LarkChat: room occupant %s is not a player of this game (%s)", excerpt(occupant).c_str(),
                      excerpt(*jid).c_str());
            continue;
        }
        found[rawId] = statusCode(presence);
    }
    return found;
}

// Ids come out sorted and without duplicates, as they are the keys of a std::map.
std::vector<std::string> LarkChatRoomManager::getAllOccupantsId() const {
    std::vector<std::string> ids;
    for (const auto& [id, code] : getAllOccupantsIdAndCustomStatus()) ids.push_back(id);
    return ids;
}

bool LarkChatRoomManager::sendMessageToRoom(const std::string& text) {
    if (!room_) return false;
    room_->sendMessage(text);
    return true;
}

// Kept among the retired rooms: it hears its room, but nothing refers to it.
void LarkChatRoomManager::createChatRoomWithId(const std::string& roomId) {
    // No join is sent, so the room stays Idle and the sweep keeps it; counts() turns its events
    // away.
    auto room = std::make_unique<LarkChatRoom>(getRoomIdString(roomId), this);
    room->activate(chat_);
    retiredRooms_.push_back(std::move(room));
}

}  // namespace qm
