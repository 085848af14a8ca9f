#pragma once
#include <map>
#include <memory>
#include <string>

#include "libs/chat/ContactList.h"
#include "libs/chat/ContactListDelegate.h"
#include "libs/chat/LarkChatViewController.h"
#include "libs/chat/MessageDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace qm {

class ChatViewController;
class ContactCellProtocol;
class LarkChatManager;
class TableView;
class TableViewCell;

// The contact list: a table of two sections, "Online" and "Offline", each
// sorted by name. It listens to the chat manager: a message shows as its
// sender's last message and makes the row blink while unread; presence moves
// rows between the sections. Selecting a row opens the chat with that contact.
// Contacts it does not hold yet are its subclasses' to add. Every change of the
// list and its table update happen under the list's lock.
class ContactListViewController : public LarkChatViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public MessageDelegate,
                                  public ContactListDelegate {
public:
    static constexpr int kOnlineSection = 0;
    static constexpr int kOfflineSection = 1;

    // chat: the manager it listens to; none: the shared one.
    explicit ContactListViewController(std::string layoutName = "ContactListViewController",
                                       LarkChatManager* chat = nullptr);
    ~ContactListViewController() override;

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    virtual std::string cellIdentifier() const { return "contactCell"; }
    // The first object of the chat library's own row layout "ContactCell" (the game's lists load their own).
    virtual std::shared_ptr<TableViewCell> createCell();
    virtual void prepareCellForContact(TableViewCell& cell, const std::shared_ptr<Contact>& contact);

    // TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(TableView&) override { return 2; }
    int tableViewNumberOfRowsInSection(TableView&, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;
    std::string tableViewTitleForHeaderInSection(TableView&, int section) override;
    void tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath path) override;

    virtual void openChatWith(const std::shared_ptr<Contact>& contact);
    void editCell(TableViewCell& cell);
    void endEditCell();
    void addFriend(const std::shared_ptr<Contact>& contact);
    void showFriend(const std::shared_ptr<Contact>& contact);
    void deleteCell(TableViewCell& cell);
    IndexPath indexForContact(const std::shared_ptr<Contact>& contact);
    void sortFriends();
    bool hasContactWithId(const std::string& id) const { return contactList_->hasUserWithId(id); }
    bool isChatOpen() const;
    bool isChatOpenWithContact(const std::shared_ptr<Contact>& contact) const;
    // "available" and "unavailable" move the contact; the row it went to, -1, or 0 for other statuses.
    virtual int changeContactStatusToContact(const std::string& status, const std::shared_ptr<Contact>& contact);

    // A message from, or a roster entry of, a player the list does not hold:
    // the subclass decides (the base only logs).
    virtual void newContactReceived(const std::string& id);
    virtual void oldContactReceived(const std::string& id);
    virtual void didFinishPopulatingContacts() {}

    // MessageDelegate / ContactListDelegate
    void newMessageReceived(const Value& message) override;
    void newMessageSent(const Value& message) override;
    void buddyChangedStatusStatus(const std::string& id, const std::string& status) override;
    void contactReceivedName(const std::string& id, const std::optional<std::string>& name) override;
    void profileReceivedForBuddy(const Value& profile, const std::string& id) override;

    ContactList& contactList() { return *contactList_; }
    const std::shared_ptr<ChatViewController>& chatViewController() const { return chatViewController_; }
    void setChatViewController(std::shared_ptr<ChatViewController> chat) { chatViewController_ = std::move(chat); }
    const std::shared_ptr<Contact>& myContact() const { return myContact_; }
    void setMyContact(std::shared_ptr<Contact> contact) { myContact_ = std::move(contact); }
    TableViewCell* cellBeingEdited() const;
    TableViewCell* cellForId(const std::string& id) const;
    LarkChatManager& chat() const;

    std::shared_ptr<TableView> tableView;

private:
    void unregister();
    // The cell mapped to the id when it still shows that contact.
    TableViewCell* cellShowing(const std::string& id) const;

    LarkChatManager* chat_;
    std::map<std::string, std::weak_ptr<TableViewCell>> cellForId_;
    std::weak_ptr<TableViewCell> cellBeingEdited_;
    std::unique_ptr<ContactList> contactList_;
    std::shared_ptr<Contact> myContact_ = std::make_shared<Contact>();
    std::shared_ptr<ChatViewController> chatViewController_;
    bool registered_ = false;
    // The client listened to, while it lives.
    LarkChatManager* registeredChat_ = nullptr;
    std::weak_ptr<const void> registeredLifetime_;
};

}  // namespace qm
