/*
 * Carries a friend challenge from creation to its end and turns each decision into a chat message.
 * Answers go to the creator, the acknowledgement to the invited player, and a cancellation to
 * whichever of the two is not the local user. These actions set the status first and then pass
 * through send(), which packs the uuid and picks the message kind for the form. generateToken()
 * has to run before ackAccept(), since the initial token 0 lies outside the range parseToken()
 * accepts.
 */
#include "game/multiplayer/MatchInvite.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "game/multiplayer/FriendMatchMaker.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/XmlElement.h"

namespace qm {

MatchInvite MatchInvite::matchInviteToWithMessage(LarkChatManager& chat, const std::string& invited,
                                                  const std::string& /*message*/) {
    // The invitation keeps a bare pointer to the client, as do its copies, so the client must
    // outlive them.
    MatchInvite invite(&chat);
    invite.uuid = FriendMatchMaker::uuid();
    invite.creator = chat.user();
    invite.invited = invited;
    invite.date = Clock::shared().now();
    invite.status = MatchInviteStatusNew;
    return invite;
}

void MatchInvite::generateToken() {
    // The span is 2147482647 values, which fits in 32 bits; adding the lowest token turns a draw
    // of 0 into 1000.
    token = Random::shared().uniform(kHighestToken - kLowestToken + 1) + kLowestToken;
}

void MatchInvite::accept(MatchForm form) {
    status = MatchInviteStatusAccepted;
    send("match_accept", form, creator, false);
    QM_LOG_INFO("Accepted match from : %s with id: %s", excerpt(creator).c_str(), uuid.c_str());
}

void MatchInvite::reject(MatchForm form) {
    status = MatchInviteStatusRejected;
    send("match_reject", form, creator, false);
    QM_LOG_INFO("Rejected match from : %s with id: %s", excerpt(creator).c_str(), uuid.c_str());
}

void MatchInvite::rejectWithReason(MatchForm form, int reason) {
    status = MatchInviteStatusRejected;
    // The status is already Rejected here, also for a reason that sends nothing.
    if (reason == 1) send("match_reject_version", form, creator, false);
    else if (reason == 0) send("match_reject_nogc", form, creator, false);
}

void MatchInvite::ackAccept(MatchForm form) {
    status = MatchInviteStatusAcknowledged;
    send("match_ack", form, invited, true);
}

void MatchInvite::cancel(MatchForm form) {
    std::string own = chat_ ? chat_->user() : std::string();
    // An invitation built on receipt has no invited name, but there the local user differs from
    // the creator, so the creator is chosen.
    const std::string& other = own == creator ? invited : creator;
    status = MatchInviteStatusCanceled;
    send("match_canceled", form, other, false);
}

Value MatchInvite::toValue() const {
    return Value(Value::Dictionary{{"creator", creator},
                                   {"invited", invited},
                                   {"uuid", uuid},
                                   {"date", date},
                                   {"status", int(status)},
                                   {"token", token},
                                   {"sent", sent}});
}

std::string MatchInvite::kind(std::string_view plain, MatchForm form) {
    std::string k(plain);
    // The suffix is part of the message kind that is sent, so its spelling must stay as it is.
    if (form == MatchForm::Reccomended) k += "_reccomended";
    return k;
}

bool MatchInvite::isCanonicalUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<uint32_t> MatchInvite::parseToken(std::string_view text) {
    // Ten digits stay far below the 64-bit limit, so the sum cannot overflow before the range
    // check. Leading zeros count towards the length.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value < kLowestToken || value > kHighestToken) return std::nullopt;
    return uint32_t(value);
}

void MatchInvite::send(std::string_view plainKind, MatchForm form, const std::string& receiver,
                       bool withToken) const {
    // Callers are not told of this failure, and their status change stands.
    if (!chat_) {
        QM_LOG_ERROR("MatchInvite: no chat client to send %.*s for %s", int(plainKind.size()), plainKind.data(),
                     uuid.c_str());
        return;
    }
    XmlElement payload("invitation_uuid");
    payload.setText(uuid);
    if (withToken) payload.setAttribute("match_token", std::to_string(token));
    chat_->sendCustomMessageWithTypeTo(payload, kind(plainKind, form), receiver);
}

}  // namespace qm
