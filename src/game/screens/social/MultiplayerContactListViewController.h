#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "libs/chat/ContactListViewController.h"

namespace qm {

class Contact;
class FriendMatchMaker;
class MultiplayerContactCell;
struct Notification;

// What the friend list asks of the screen that embeds it (the play-with-friends
// screen). Not owned by the list; the screen outlives the list or clears it first.
class MultiplayerContactListParent {
public:
    virtual ~MultiplayerContactListParent() = default;
    // The screen's matchmaker (its notifications mark the rows); none: nobody challenges.
    virtual FriendMatchMaker* friendMatchMaker() = 0;
    // The screen is on show (no banners then).
    virtual bool isActive() const = 0;
    // A row's challenge button, for an online friend (his chat id).
    virtual void invitePlayer(const std::string& chatId) = 0;
    // A challenge came in from that chat id (before the row is marked).
    virtual void handleMatchInvite(const std::string& senderChatId) = 0;
    // The list counts as complete (or its no-friends notice is checked again).
    virtual void handleFinishPopulatingContacts() = 0;
    virtual void checkLabelNoFriendsWereFound() = 0;
};

// The player's friends who play, in online and offline sections: the friends he
// added after duels (from the player record), the social-network friends who have
// the game (social id -> ranking record -> chat id) and any chat user in the
// roster or writing to him, named by the social network or the Game Center alias.
// Rows (MultiplayerContactCell) show the picture, name, trophies, last message and
// a challenge button; presence, messages and challenges raise banners while the
// embedding screen is not on show. The player himself is never listed.
//
// Two forms: embedded in the play-with-friends screen (the second constructor,
// layout "MultiplayerContactListViewController", no bar of its own, chats shown
// modally over the parent), or the root of its own navigation stack (the first).
class MultiplayerContactListViewController : public ContactListViewController {
public:
    static constexpr double kPopulateDelay = 3.0;
    static constexpr double kPresenceBannerDuration = 4.0;
    static constexpr double kChallengeBannerDuration = 4.0;
    static constexpr size_t kMaxBannerCharacters = 140;
    static constexpr const char* kFriendsQuery =
        "SELECT uid FROM user WHERE uid IN (SELECT uid2 FROM friend WHERE uid1=me()) AND is_app_user=1";

    // The stand-alone form, the root of a navigation stack (Cancel closes the stack).
    explicit MultiplayerContactListViewController(LarkChatManager* chat = nullptr);
    // The embedded form: the parent's child, from the layout
    // "MultiplayerContactListViewController" ("...iPad" on a tablet).
    MultiplayerContactListViewController(LarkChatManager* chat, MultiplayerContactListParent* parent);
    ~MultiplayerContactListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void cancelButtonPressed() override;

    std::string cellIdentifier() const override { return "multiplayerContactCell"; }
    std::shared_ptr<TableViewCell> createCell() override;
    void prepareCellForContact(TableViewCell& cell, const std::shared_ptr<Contact>& contact) override;
    void openChatWith(const std::shared_ptr<Contact>& contact) override;
    int changeContactStatusToContact(const std::string& status, const std::shared_ptr<Contact>& contact) override;
    std::string tableViewTitleForHeaderInSection(TableView&, int) override { return {}; }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView& table, TableViewCell& cell, IndexPath path) override;

    // Populating: the stored added friends, then the social friends who play.
    void didFinishPopulatingContacts() override;
    void newContactReceived(const std::string& id) override;
    void oldContactReceived(const std::string& id) override;
    void newAddedContactReceived(const std::shared_ptr<Contact>& stored);
    void contactReceivedName(const std::string& id, const std::optional<std::string>& name) override;
    void newMessageReceived(const Value& message) override;

    void forcePopulatedContacts();
    void checkLabelNoFriendsWereFound();
    bool hasPopulatedContacts() const { return populatedContacts_; }
    int getNumberOfContacts();
    // Looks the id up among the contacts: their name (or picture address), or
    // nothing when the id is unknown or has no name so far.
    std::optional<std::string> getNameWithFriendID(const std::string& id);
    std::optional<std::string> getURLStringForPictureWithFriendID(const std::string& id);

    // The row registered for that chat id while it still shows him.
    MultiplayerContactCell* cellForContactId(const std::string& id) const;
    void forceUpdateCell(const std::string& id);
    void resetCell(const std::string& id);
    void resetCells();
    // The chat ids of the friends shown online / offline, in their row order.
    std::vector<std::string> onlineContactIds();
    std::vector<std::string> offlineContactIds();
    bool isContactOnline(const std::string& id);

    // A row's challenge button: the parent's invitePlayer when that friend is online.
    void invitePlayerFromCell(MultiplayerContactCell& cell);
    // A challenge is pending with the contact (either way) in the parent's matchmaker.
    bool isContactChallenging(const std::shared_ptr<Contact>& contact);
    bool isContactIdChallenging(const std::string& id);

    // The parent matchmaker's notifications.
    void receivedMatchAccept(const Notification& note);
    void receivedMatchCancel(const Notification& note);
    void receivedMatchInvite(const Notification& note);
    void receivedMatchReject(const Notification& note);

    TableView* getTableView() const { return tableView.get(); }
    MultiplayerContactListParent* contactListParent() const { return parent_; }
    void setContactListParent(MultiplayerContactListParent* parent) { parent_ = parent; }
    bool isEmbedded() const { return embedded_; }

    // The banner of a friend's message: min(3 + 0.1 per character, 6) seconds.
    static double messageBannerDuration(const std::string& message);
    // At most kMaxBannerCharacters characters (UTF-8 aware), "..." after a cut.
    static std::string bannerText(const std::string& text);

private:
    bool isParentActive();
    bool isOwnId(const std::string& id) const;
    void addStoredFriends();
    void resolveNewContact(const std::string& id, bool subscribe);
    void nameFromGameCenter(const std::shared_ptr<Contact>& contact, const std::string& gameCenterId);
    void showResolved(const std::shared_ptr<Contact>& contact);
    void socialFriendsAnswered(const std::optional<Value>& result, const std::optional<std::string>& error);
    void socialFriendRecord(const std::optional<Value>& record, const std::optional<std::string>& error);
    void showBannerFor(const std::shared_ptr<Contact>& contact, const std::string& detail, double duration);
    void markCell(const std::string& id);
    void schedule(TimerId& timer, double delay, void (MultiplayerContactListViewController::*call)());
    void cancel(TimerId& timer);
    void observeMatchMaker();

    MultiplayerContactListParent* parent_ = nullptr;
    bool embedded_ = false;
    bool populatedContacts_ = false;
    bool observing_ = false;
    TimerId forcePopulatedTimer_ = 0;
    TimerId checkLabelTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
