#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/multiplayer/MatchInvite.h"
#include "libs/chat/ContactListDelegate.h"
#include "libs/chat/MessageDelegate.h"

namespace qm {

class LarkChatManager;

// What a screen that runs friend challenges hears from its matchmaker.
class FriendMatchMakerParent {
public:
    virtual ~FriendMatchMakerParent() = default;
    // Both sides said yes; the match is opened in the player group derived from
    // the token, so only these two land in it.
    virtual void startMatchWithFriendGamecenterIDWithToken(const std::string& chatId, uint32_t token) = 0;
    // The challenge of that inviter is gone.
    virtual void handleMatchCancel(const std::string& inviterId) = 0;
    // The own challenge was declined, or its invited player went away.
    virtual void handleMatchReject() = 0;
    // Abandon the own pending challenge: the chat is going offline.
    virtual void cancelChallenge() = 0;
};

// Which screen a matchmaker works for, and so which form of the messages it acts on.
enum class FriendMatchMakerParentKind { FriendsScreen, Lobby, Other };

// Runs the friend-challenge handshake over chat custom messages for one screen:
// invite, accept or decline, the inviter's acknowledgement carrying the match
// token, withdrawal, and what presence and going offline do to pending
// challenges. Both screens' matchmakers hear every message; each acts only on its
// own form. Main thread only; notifications are posted synchronously with this
// matchmaker as object and {"invitation": the invitation's fields, "reason"}.
class FriendMatchMaker : public MessageDelegate, public ContactListDelegate {
public:
    static constexpr size_t kMaxBodySize = 1024;

    FriendMatchMaker(FriendMatchMakerParent* parent, FriendMatchMakerParentKind kind);
    FriendMatchMaker(FriendMatchMakerParent* parent, FriendMatchMakerParentKind kind, LarkChatManager& chat);
    ~FriendMatchMaker() override;
    FriendMatchMaker(const FriendMatchMaker&) = delete;
    FriendMatchMaker& operator=(const FriendMatchMaker&) = delete;

    // A new canonical upper-case UUID from the game's generator.
    static std::string uuid();

    // False (logged, nothing sent) for an empty id or the player's own id.
    bool sendMatchInvitationToWithMessage(const std::string& chatId, const std::string& message);
    bool sendMatchReccomendedInvitationToWithMessage(const std::string& chatId, const std::string& message);
    void acceptRequestFrom(const std::string& chatId);
    void acceptReccomendedRequestFrom(const std::string& chatId);
    void acceptRequestFromWithUUID(const std::string& chatId, const std::string& uuid);
    void acceptReccomendedRequestFromWithUUID(const std::string& chatId, const std::string& uuid);
    void rejectRequestFrom(const std::string& chatId);
    void rejectReccomendedRequestFrom(const std::string& chatId);
    void rejectRequestFromWithUUID(const std::string& chatId, const std::string& uuid);
    void rejectReccomendedRequestFromWithUUID(const std::string& chatId, const std::string& uuid);
    void cancelInvite();
    void cancelInviteReccomended();
    bool hasMatchInviteWithPlayerID(const std::string& chatId) const;
    void removeInvitesWithPlayerID(const std::string& chatId);

    // Given the uuid of an own (accept, reject) or any (cancel) stored invitation;
    // an unknown uuid does nothing.
    void handleMatchAccept(const std::string& uuid);
    void handleMatchReccomendedAccept(const std::string& uuid);
    void handleMatchCancel(const std::string& uuid);
    void handleMatchReccomendedCancel(const std::string& uuid);
    void handleMatchReject(const std::string& uuid);
    void handleMatchReccomendedReject(const std::string& uuid);

    // Chat listener operations.
    void newCustomMessageReceivedWithType(const Value& message, const std::string& kind) override;
    void newCustomMessageSent(const Value&) override {}
    void buddyChangedStatusStatus(const std::string& chatId, const std::string& presenceType) override;
    void willGoOffline() override;

    FriendMatchMakerParentKind parentKind() const { return kind_; }
    const std::map<std::string, MatchInvite>& receivedInvites() const { return receivedInvites_; }
    const std::map<std::string, MatchInvite>& sentInvites() const { return sentInvites_; }

    // Notification names in a form ("receivedMatchInvitation" or "receivedMatchInvitationReccomended").
    static std::string notificationName(const char* plain, MatchForm form);

private:
    bool invite(MatchForm form, const std::string& chatId);
    void acceptFrom(MatchForm form, const std::string& chatId);
    void acceptWithUUID(MatchForm form, const std::string& uuid);
    void rejectFrom(MatchForm form, const std::string& chatId);
    void rejectWithUUID(MatchForm form, const std::string& uuid);
    void cancelOwn(MatchForm form);
    void matchAccept(MatchForm form, const std::string& uuid);
    void matchCancel(MatchForm form, const std::string& uuid);
    void matchReject(MatchForm form, const std::string& uuid);
    void receiveInvite(MatchForm form, const std::string& sender, const std::string& uuid);
    void receiveAck(MatchForm form, const std::string& sender, const std::string& uuid,
                    const std::optional<std::string>& tokenText);
    void post(const char* plainName, MatchForm form, const MatchInvite& invite, const char* reason = nullptr);
    MatchForm ownForm() const {
        return kind_ == FriendMatchMakerParentKind::Lobby ? MatchForm::Reccomended : MatchForm::Plain;
    }

    FriendMatchMakerParent* parent_;
    FriendMatchMakerParentKind kind_;
    LarkChatManager& chat_;
    std::weak_ptr<const void> chatLifetime_;
    std::map<std::string, MatchInvite> receivedInvites_;
    std::map<std::string, MatchInvite> sentInvites_;
    // Parents and observers may release this matchmaker while it calls them.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
