#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

class LarkChatManager;

enum MatchInviteStatus : int32_t {
    MatchInviteStatusNew = 0,
    MatchInviteStatusReceived = 1,
    MatchInviteStatusPeerAccepted = 2,
    MatchInviteStatusRejected = 3,
    MatchInviteStatusAccepted = 4,
    MatchInviteStatusAcknowledged = 5,
    MatchInviteStatusCanceled = 6,
};

// The two forms of every challenge message: the plain one spoken by the
// play-with-friends screen, and the "_reccomended" twin spoken by the lobby.
enum class MatchForm { Plain, Reccomended };

// One friend challenge, on either side, and the chat messages that concern it.
// Each message is built fresh from the uuid (and the token, for the
// acknowledgement) and handed to the chat client the invitation was made with.
class MatchInvite {
public:
    static constexpr uint32_t kLowestToken = 1000;
    static constexpr uint32_t kHighestToken = 2147483646;

    std::string creator;
    std::string invited;  // empty in an invitation built on receipt
    std::string uuid;
    double date = 0;
    int32_t status = MatchInviteStatusNew;
    uint32_t token = 0;
    bool sent = false;

    MatchInvite() = default;
    explicit MatchInvite(LarkChatManager* chat) : chat_(chat) {}

    // A new own invitation to `invited`, created by the chat client's own user;
    // the message text is not carried.
    static MatchInvite matchInviteToWithMessage(LarkChatManager& chat, const std::string& invited,
                                                const std::string& message);

    void generateToken();  // uniform in [kLowestToken, kHighestToken]

    // Sends the invitation itself to the invited player.
    void sendInvitation(MatchForm form) const { send("match_invite", form, invited, false); }

    void accept() { accept(MatchForm::Plain); }
    void acceptReccomended() { accept(MatchForm::Reccomended); }
    void accept(MatchForm form);
    void reject() { reject(MatchForm::Plain); }
    void rejectReccomended() { reject(MatchForm::Reccomended); }
    void reject(MatchForm form);
    // 1: the version does not fit; 0: no Game Center here; any other reason sends nothing.
    void rejectWithReason(int reason) { rejectWithReason(MatchForm::Plain, reason); }
    void rejectReccomendedWithReason(int reason) { rejectWithReason(MatchForm::Reccomended, reason); }
    void rejectWithReason(MatchForm form, int reason);
    void ackAccept() { ackAccept(MatchForm::Plain); }
    void ackReccomendedAccept() { ackAccept(MatchForm::Reccomended); }
    void ackAccept(MatchForm form);
    void cancel() { cancel(MatchForm::Plain); }
    void cancelReccomended() { cancel(MatchForm::Reccomended); }
    void cancel(MatchForm form);

    // The fields as a dictionary, for notifications.
    Value toValue() const;

    // The message kind in a form: "match_invite" or "match_invite_reccomended".
    static std::string kind(std::string_view plain, MatchForm form);
    // True for the canonical UUID form only: 36 characters, capital hex digits,
    // hyphen-separated groups of 8, 4, 4, 4 and 12.
    static bool isCanonicalUuid(std::string_view text);
    // A token as it travels: plain decimal digits within the token bounds; nothing otherwise.
    static std::optional<uint32_t> parseToken(std::string_view text);

private:
    void send(std::string_view plainKind, MatchForm form, const std::string& receiver, bool withToken) const;

    LarkChatManager* chat_ = nullptr;
};

}  // namespace qm
