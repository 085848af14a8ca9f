/*
 * Takes a friend challenge from invitation to agreed token, keeping open challenges in two maps
 * keyed by uuid, one for received and one for sent. The screen's calls in either message form end
 * in private methods that take a MatchForm, while incoming chat messages are checked first and
 * then routed to the same methods or to receiveInvite and receiveAck. The inviter generates the
 * token in matchAccept, the invitee reads it in receiveAck, and each end then tells its parent to
 * start. Parent calls and notifications run arbitrary code, so a method that continues after one
 * first checks its own copy of alive_.
 */
#include "game/multiplayer/FriendMatchMaker.h"

#include <array>
#include <cstdio>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Random.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/XmlElement.h"

namespace qm {
namespace {

// Compared letter for letter with incoming message kinds, so a change of spelling here changes
// which messages are recognised.
constexpr const char* kReccomendedSuffix = "_reccomended";
constexpr std::array<const char*, 7> kPlainKinds = {"match_invite",         "match_accept",      "match_ack",
                                                    "match_reject",         "match_reject_nogc", "match_reject_version",
                                                    "match_canceled"};

// The plain kind of a message in the given form; empty for the other form or an unknown kind.
std::string plainKindOf(const std::string& kind, MatchForm form) {
    std::string plain = kind;
    std::string suffix = kReccomendedSuffix;
    // The strict size test keeps the subtraction from wrapping below zero and leaves at least one
    // character before the suffix.
    bool twin = kind.size() > suffix.size() && kind.compare(kind.size() - suffix.size(), suffix.size(), suffix) == 0;
    // Both sides of the comparison are booleans: "match_ack_reccomended" asked for as Reccomended
    // goes on and becomes "match_ack", while asked for as Plain it gives an empty string.
    if (twin != (form == MatchForm::Reccomended)) return {};
    if (twin) plain.resize(kind.size() - suffix.size());
    for (const char* k : kPlainKinds)
        if (plain == k) return plain;
    return {};
}

}  // namespace

FriendMatchMaker::FriendMatchMaker(FriendMatchMakerParent* parent, FriendMatchMakerParentKind kind)
    : FriendMatchMaker(parent, kind, LarkChatManager::sharedInstance()) {}

// Registers for contact and message events at once, so the chat client holds raw pointers to this
// object until the destructor removes them. chat_ is a bare reference; the lifetime token is what
// later tells whether it still refers to a living client.
FriendMatchMaker::FriendMatchMaker(FriendMatchMakerParent* parent, FriendMatchMakerParentKind kind,
                                   LarkChatManager& chat)
    : parent_(parent), kind_(kind), chat_(chat), chatLifetime_(chat.lifetime()) {
    chat_.addContactsDelegate(this);
    chat_.addMessageDelegate(this);
}

// Clearing the flag through the shared pointer reaches the copies held by methods still on the
// call stack, which then return without touching members. The delegates are removed only while the
// chat client's lifetime token is alive, as chat_ would dangle otherwise.
FriendMatchMaker::~FriendMatchMaker() {
    *alive_ = false;
    if (chatLifetime_.expired()) return;  // the chat client went first
    chat_.removeContactsDelegate(this);
    chat_.removeMessageDelegate(this);
}

// Four 32-bit draws fill the sixteen bytes, low byte first. Two bytes then give up some random
// bits to the version and variant marks: 0xA7 in byte 6 becomes 0x47, and 0xE5 in byte 8 becomes
// 0xA5.
std::string FriendMatchMaker::uuid() {
    uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t r = Random::shared().next();
        for (int j = 0; j < 4; ++j) b[i + j] = uint8_t(r >> (8 * j));
    }
    b[6] = uint8_t((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = uint8_t((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// The suffix here starts with a capital and has no underscore, unlike the one on message kinds, so
// the two can't share a constant.
std::string FriendMatchMaker::notificationName(const char* plain, MatchForm form) {
    std::string name = plain;
    if (form == MatchForm::Reccomended) name += "Reccomended";
    return name;
}

// Observers run before this returns and may release the matchmaker, so callers either make this
// their last use of members or check alive_ afterwards. With a null reason the "reason" key is
// left out altogether.
void FriendMatchMaker::post(const char* plainName, MatchForm form, const MatchInvite& invite, const char* reason) {
    Value::Dictionary info{{"invitation", invite.toValue()}};
    if (reason) info.emplace("reason", reason);
    NotificationCenter::defaultCenter().post(notificationName(plainName, form), this, Value(std::move(info)));
}

// ---- the screen's operations ----

bool FriendMatchMaker::sendMatchInvitationToWithMessage(const std::string& chatId, const std::string&) {
    return invite(MatchForm::Plain, chatId);
}
bool FriendMatchMaker::sendMatchReccomendedInvitationToWithMessage(const std::string& chatId, const std::string&) {
    return invite(MatchForm::Reccomended, chatId);
}

bool FriendMatchMaker::invite(MatchForm form, const std::string& chatId) {
    if (chatId.empty() || chatId == chat_.user()) {
        QM_LOG_WARN("FriendMatchMaker: no challenge to '%s': not another player", excerpt(chatId).c_str());
        return false;
    }
    MatchInvite invite = MatchInvite::matchInviteToWithMessage(chat_, chatId, {});
    invite.sendInvitation(form);
    // Set before the copy into the map, or the stored invitation would lack the flag.
    invite.sent = true;
    sentInvites_[invite.uuid] = invite;
    return true;
}

void FriendMatchMaker::acceptRequestFrom(const std::string& chatId) { acceptFrom(MatchForm::Plain, chatId); }
void FriendMatchMaker::acceptReccomendedRequestFrom(const std::string& chatId) {
    acceptFrom(MatchForm::Reccomended, chatId);
}
// The uuid alone picks the invitation; the chat id is not used. The same holds for the three other
// calls that take both.
void FriendMatchMaker::acceptRequestFromWithUUID(const std::string&, const std::string& uuid) {
    acceptWithUUID(MatchForm::Plain, uuid);
}
void FriendMatchMaker::acceptReccomendedRequestFromWithUUID(const std::string&, const std::string& uuid) {
    acceptWithUUID(MatchForm::Reccomended, uuid);
}
void FriendMatchMaker::rejectRequestFrom(const std::string& chatId) { rejectFrom(MatchForm::Plain, chatId); }
void FriendMatchMaker::rejectReccomendedRequestFrom(const std::string& chatId) {
    rejectFrom(MatchForm::Reccomended, chatId);
}
void FriendMatchMaker::rejectRequestFromWithUUID(const std::string&, const std::string& uuid) {
    rejectWithUUID(MatchForm::Plain, uuid);
}
void FriendMatchMaker::rejectReccomendedRequestFromWithUUID(const std::string&, const std::string& uuid) {
    rejectWithUUID(MatchForm::Reccomended, uuid);
}
void FriendMatchMaker::cancelInvite() { cancelOwn(MatchForm::Plain); }
void FriendMatchMaker::cancelInviteReccomended() { cancelOwn(MatchForm::Reccomended); }

// Accepts each stored challenge from that player and leaves it in the map, because receiveAck must
// still find it by uuid when the inviter's token arrives.
void FriendMatchMaker::acceptFrom(MatchForm form, const std::string& chatId) {
    for (auto& [uuid, invite] : receivedInvites_)
        if (invite.creator == chatId) invite.accept(form);
}

void FriendMatchMaker::acceptWithUUID(MatchForm form, const std::string& uuid) {
    auto it = receivedInvites_.find(uuid);
    if (it != receivedInvites_.end()) it->second.accept(form);
}

// Declines the first match in uuid order and stops. Returning right after the erase matters: the
// iterator is invalid by then and the loop must not advance it.
void FriendMatchMaker::rejectFrom(MatchForm form, const std::string& chatId) {
    for (auto it = receivedInvites_.begin(); it != receivedInvites_.end(); ++it) {
        if (it->second.creator != chatId) continue;
        it->second.reject(form);
        receivedInvites_.erase(it);
        return;
    }
}

void FriendMatchMaker::rejectWithUUID(MatchForm form, const std::string& uuid) {
    auto it = receivedInvites_.find(uuid);
    if (it == receivedInvites_.end()) return;
    it->second.reject(form);
    receivedInvites_.erase(it);
}

// The invitation with the greatest uuid is copied out before the map is cleared, since the
// notification may release this matchmaker. After the post only the local copy is used, so no
// alive_ check is needed.
void FriendMatchMaker::cancelOwn(MatchForm form) {
    if (sentInvites_.empty()) return;
    MatchInvite own = sentInvites_.rbegin()->second;
    sentInvites_.clear();
    post("receivedMatchCancel", form, own);
    own.cancel(form);  // the copy holds the chat client, which outlives this matchmaker
}

// The other party is the creator of a received invitation but the invited player of a sent one,
// hence the different field in each loop.
bool FriendMatchMaker::hasMatchInviteWithPlayerID(const std::string& chatId) const {
    for (const auto& [uuid, invite] : receivedInvites_)
        if (invite.creator == chatId) return true;
    for (const auto& [uuid, invite] : sentInvites_)
        if (invite.invited == chatId) return true;
    return false;
}

// Forgets the challenges quietly: no chat message, no notification and no parent call.
void FriendMatchMaker::removeInvitesWithPlayerID(const std::string& chatId) {
    std::erase_if(receivedInvites_, [&](const auto& entry) { return entry.second.creator == chatId; });
    std::erase_if(sentInvites_, [&](const auto& entry) { return entry.second.invited == chatId; });
}

// ---- handling the other side's answers ----

void FriendMatchMaker::handleMatchAccept(const std::string& uuid) { matchAccept(MatchForm::Plain, uuid); }
void FriendMatchMaker::handleMatchReccomendedAccept(const std::string& uuid) {
    matchAccept(MatchForm::Reccomended, uuid);
}
void FriendMatchMaker::handleMatchCancel(const std::string& uuid) { matchCancel(MatchForm::Plain, uuid); }
void FriendMatchMaker::handleMatchReccomendedCancel(const std::string& uuid) {
    matchCancel(MatchForm::Reccomended, uuid);
}
void FriendMatchMaker::handleMatchReject(const std::string& uuid) { matchReject(MatchForm::Plain, uuid); }
void FriendMatchMaker::handleMatchReccomendedReject(const std::string& uuid) {
    matchReject(MatchForm::Reccomended, uuid);
}

// Expects an own invitation still in status New; an unknown uuid is ignored.
void FriendMatchMaker::matchAccept(MatchForm form, const std::string& uuid) {
    auto it = sentInvites_.find(uuid);
    if (it == sentInvites_.end()) return;
    MatchInvite& own = it->second;
    if (own.status != MatchInviteStatusNew) {
        own.cancel(form);  // a second acceptance of an answered challenge withdraws it
        return;
    }
    // The status changes first, so that a repeated acceptance takes the branch above. The token
    // has to exist before ackAccept, as the acknowledgement carries it to the other player.
    own.status = MatchInviteStatusPeerAccepted;
    own.generateToken();
    own.ackAccept(form);
    // The parent may drop the stored entry or release this object during the call, which would
    // leave the reference dangling; the notification therefore uses a copy.
    MatchInvite agreed = own;
    auto alive = alive_;
    if (parent_) parent_->startMatchWithFriendGamecenterIDWithToken(agreed.invited, agreed.token);
    if (!*alive) return;
    post("receivedMatchAccept", form, agreed);
}

// Looks among the received invitations first, then among the sent ones. The fields are copied
// because the parent call and the notification both need them after a received entry has been
// erased.
void FriendMatchMaker::matchCancel(MatchForm form, const std::string& uuid) {
    MatchInvite gone;
    if (auto it = receivedInvites_.find(uuid); it != receivedInvites_.end()) {
        gone = it->second;
        receivedInvites_.erase(it);
    } else if (auto sent = sentInvites_.find(uuid); sent != sentInvites_.end()) {
        gone = sent->second;
    } else {
        return;
    }
    auto alive = alive_;
    if (parent_) parent_->handleMatchCancel(gone.creator);
    if (!*alive) return;
    post("receivedMatchCancel", form, gone);
}

void FriendMatchMaker::matchReject(MatchForm form, const std::string& uuid) {
    auto it = sentInvites_.find(uuid);
    if (it == sentInvites_.end()) return;
    MatchInvite declined = it->second;
    // Cleared before the parent is told, so a new challenge the parent sends from
    // handleMatchReject is not wiped along with the old ones.
    sentInvites_.clear();
    auto alive = alive_;
    if (parent_) parent_->handleMatchReject();
    if (!*alive) return;
    post("receivedMatchReject", form, declined, "user");
}

// ---- receiving ----

void FriendMatchMaker::newCustomMessageReceivedWithType(const Value& message, const std::string& kind) {
    if (kind_ == FriendMatchMakerParentKind::Other) return;
    MatchForm form = ownForm();
    std::string plain = plainKindOf(kind, form);
    // Dropped without a log line: each matchmaker also hears the messages meant for the other
    // form, so these are ordinary traffic.
    if (plain.empty() || plain == "match_reject_version") return;  // the other screen's, or none of ours

    std::string sender = message["sender"].asString();
    if (sender.empty() || sender == chat_.user()) {
        QM_LOG_WARN("FriendMatchMaker: %s ignored: it names no other player as sender ('%s')", kind.c_str(),
                    excerpt(sender).c_str());
        return;
    }
    std::string bodyText = message["body"].asString();
    // Checked before parsing, which bounds the work one message can cause: 1024 bytes still pass,
    // 1025 do not.
    if (bodyText.size() > kMaxBodySize) {
        QM_LOG_WARN("FriendMatchMaker: %s from %s ignored: body of %zu bytes", kind.c_str(), excerpt(sender).c_str(),
                    bodyText.size());
        return;
    }
    auto body = XmlElement::parse(bodyText);
    if (!body) {
        QM_LOG_WARN("FriendMatchMaker: %s from %s ignored: unreadable body", kind.c_str(), excerpt(sender).c_str());
        return;
    }
    // Two elements would leave it open which invitation is meant, so exactly one is required.
    auto elements = body->childrenNamed("invitation_uuid");
    if (elements.size() != 1) {
        QM_LOG_WARN("FriendMatchMaker: %s from %s ignored: %zu invitation_uuid elements", kind.c_str(),
                    excerpt(sender).c_str(), elements.size());
        return;
    }
    const XmlElement& payload = *elements.front();
    // Refers into the parsed body, which is a local, as is the sender. Both stay valid for the
    // handlers below even if a callback releases the matchmaker.
    const std::string& uuid = payload.text();
    // Uuids serve as map keys and are ordered as plain strings in receiveInvite, so the form has
    // to be settled before any lookup.
    if (!MatchInvite::isCanonicalUuid(uuid)) {
        QM_LOG_WARN("FriendMatchMaker: %s from %s ignored: '%s' is not a uuid", kind.c_str(), excerpt(sender).c_str(),
                    excerpt(uuid).c_str());
        return;
    }

    if (plain == "match_invite") {
        receiveInvite(form, sender, uuid);
    } else if (plain == "match_accept") {
        // An answer to an invitation no longer stored ends silently; one from somebody other than
        // the invited player is logged and changes nothing.
        auto it = sentInvites_.find(uuid);
        if (it == sentInvites_.end()) return;
        if (it->second.invited != sender) {
            QM_LOG_WARN("FriendMatchMaker: acceptance of %s from %s ignored: not the invited player", uuid.c_str(),
                        excerpt(sender).c_str());
            return;
        }
        QM_LOG_INFO("Received match accept from : %s with id: %s", excerpt(sender).c_str(), uuid.c_str());
        matchAccept(form, uuid);
    } else if (plain == "match_reject") {
        auto it = sentInvites_.find(uuid);
        if (it == sentInvites_.end()) return;
        if (it->second.invited != sender) {
            QM_LOG_WARN("FriendMatchMaker: decline of %s from %s ignored: not the invited player", uuid.c_str(),
                        excerpt(sender).c_str());
            return;
        }
        matchReject(form, uuid);
    } else if (plain == "match_ack") {
        receiveAck(form, sender, uuid, payload.attribute("match_token"));
    } else if (plain == "match_canceled") {
        // Only the other party of the invitation may withdraw it.
        auto sent = sentInvites_.find(uuid);
        auto received = receivedInvites_.find(uuid);
        if ((sent != sentInvites_.end() && sent->second.invited == sender) ||
            (sent == sentInvites_.end() && received != receivedInvites_.end() && received->second.creator == sender)) {
            matchCancel(form, uuid);
        } else if (sent != sentInvites_.end() || received != receivedInvites_.end()) {
            QM_LOG_WARN("FriendMatchMaker: withdrawal of %s from %s ignored: not the other party", uuid.c_str(),
                        excerpt(sender).c_str());
        }
    } else if (plain == "match_reject_nogc") {
        auto it = sentInvites_.find(uuid);
        if (it == sentInvites_.end()) return;
        if (it->second.invited != sender) {
            QM_LOG_WARN("FriendMatchMaker: decline of %s from %s ignored: not the invited player", uuid.c_str(),
                        excerpt(sender).c_str());
            return;
        }
        // Set before the copy, so that the notification carries the rejected status. Unlike
        // matchReject, this path posts under its own name and makes no parent call.
        it->second.status = MatchInviteStatusRejected;
        MatchInvite declined = it->second;
        QM_LOG_INFO("Received match reject from : %s with id: %s", excerpt(sender).c_str(), uuid.c_str());
        sentInvites_.clear();
        post("rejectedMatchInvitation", form, declined, "nogamecenter");
    }
}

// Decides between three cases: an own challenge is pending, another received one is pending, or
// the way is free. Only the last one leaves the answer to the player.
void FriendMatchMaker::receiveInvite(MatchForm form, const std::string& sender, const std::string& uuid) {
    MatchInvite invite(&chat_);
    invite.uuid = uuid;
    invite.creator = sender;
    invite.date = Clock::shared().now();
    invite.status = MatchInviteStatusReceived;
    QM_LOG_INFO("Received invite from : %s with id: %s", excerpt(sender).c_str(), uuid.c_str());

    if (!sentInvites_.empty()) {
        // With several own challenges stored, the one with the greatest uuid stands for them all.
        const MatchInvite& own = sentInvites_.rbegin()->second;
        if (own.invited != sender) {
            invite.reject(form);  // busy with an own challenge
            return;
        }
        // Both invited each other: the greater uuid wins and its invitation is the one played.
        if (uuid > own.uuid) {
            // Both ends make this comparison with the roles swapped and so settle on the same
            // uuid. If one player sent 1A... and the other 2B..., the first sees the greater 2B...
            // arrive and accepts it, while the second sees 1A... and treats its own 2B... as
            // accepted.
            auto alive = alive_;
            post("receivedMatchInvitation", form, invite);
            if (!*alive) return;
            // Has to be stored before acceptWithUUID, which finds the invitation by uuid and does
            // nothing when it is absent.
            receivedInvites_[uuid] = invite;
            acceptWithUUID(form, uuid);
            sentInvites_.clear();
        } else {
            matchAccept(form, own.uuid);
        }
        return;
    }
    // Applies whoever the sender is, so a second invitation from the same player is declined as
    // well.
    if (!receivedInvites_.empty()) {
        invite.reject(form);  // one pending received challenge at a time
        return;
    }
    auto alive = alive_;
    // Posted before the invitation is stored, so observers must take its fields from the
    // notification; receivedInvites() does not list it yet.
    post("receivedMatchInvitation", form, invite);
    if (!*alive) return;
    receivedInvites_[uuid] = invite;
}

void FriendMatchMaker::receiveAck(MatchForm form, const std::string& sender, const std::string& uuid,
                                  const std::optional<std::string>& tokenText) {
    auto it = receivedInvites_.find(uuid);
    if (it == receivedInvites_.end()) return;
    if (it->second.creator != sender) {
        QM_LOG_WARN("FriendMatchMaker: acknowledgement of %s from %s ignored: not the inviter", uuid.c_str(),
                    excerpt(sender).c_str());
        return;
    }
    // A missing attribute and text that parseToken turns down both end as nullopt and share the
    // branch below.
    auto token = tokenText ? MatchInvite::parseToken(*tokenText) : std::nullopt;
    if (!token) {
        // Token 0 or a stray number would put the friends in a group strangers share.
        QM_LOG_ERROR("FriendMatchMaker: acknowledgement of %s from %s carries no usable token ('%s'): challenge "
                     "withdrawn",
                     uuid.c_str(), excerpt(sender).c_str(), excerpt(tokenText.value_or("")).c_str());
        // This order is needed: cancel works on the stored entry, and matchCancel erases it, after
        // which the iterator is invalid.
        it->second.cancel(form);
        matchCancel(form, uuid);
        return;
    }
    it->second.token = *token;
    QM_LOG_INFO("Received match ack from : %s with id: %s and token %u", excerpt(sender).c_str(), uuid.c_str(),
                *token);
    auto alive = alive_;
    // Copied after the token is set, so the notification carries it, and before the parent call,
    // which may remove the entry.
    MatchInvite agreed = it->second;
    if (parent_) parent_->startMatchWithFriendGamecenterIDWithToken(sender, *token);
    if (!*alive) return;
    post("acceptAckMatchInvitation", form, agreed);
}

// ---- presence ----

void FriendMatchMaker::buddyChangedStatusStatus(const std::string& chatId, const std::string& presenceType) {
    if (chatId == chat_.user() || presenceType != "unavailable") return;
    // The uuids are collected first because matchCancel and matchReject change the maps, which
    // would break iteration over them.
    std::vector<std::string> received, sent;
    for (const auto& [uuid, invite] : receivedInvites_)
        if (invite.creator == chatId) received.push_back(uuid);
    for (const auto& [uuid, invite] : sentInvites_)
        if (invite.invited == chatId) sent.push_back(uuid);
    auto alive = alive_;
    for (const auto& uuid : received) {
        matchCancel(MatchForm::Plain, uuid);
        if (!*alive) return;
    }
    // The first matchReject empties the sent map, so for two challenges to the same player the
    // second call finds nothing and the parent hears of it once.
    for (const auto& uuid : sent) {
        matchReject(MatchForm::Plain, uuid);
        if (!*alive) return;
    }
}

void FriendMatchMaker::willGoOffline() {
    MatchForm form = ownForm();
    // Declines go out before any parent call, since the first of those may already release this
    // object.
    for (auto& [uuid, invite] : receivedInvites_) invite.reject(form);
    // Counted up front because cancelChallenge may empty the map in mid-loop. The parent gets one
    // call for each challenge pending at the start, and none when there is no parent.
    size_t pending = sentInvites_.size();
    auto alive = alive_;
    for (size_t i = 0; i < pending && parent_; ++i) {
        parent_->cancelChallenge();
        if (!*alive) return;
    }
}

}  // namespace qm
