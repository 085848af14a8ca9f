#pragma once
#include <memory>
#include <optional>
#include <string>

#include "libs/chat/ContactListViewController.h"

namespace qm {

class Contact;

// The player's friends list, opened by the two-player entry: the friends added
// after duels (from the player record) and every chat user in the roster or
// writing to the player, shown under their roster name or raw id in the chat
// library's default row. Selecting a friend opens the chat with him.
class MultiplayerContactListViewController : public ContactListViewController {
public:
    explicit MultiplayerContactListViewController(LarkChatManager* chat = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void cancelButtonPressed() override;
    void prepareCellForContact(TableViewCell& cell, const std::shared_ptr<Contact>& contact) override;

    void newContactReceived(const std::string& id) override;
    void oldContactReceived(const std::string& id) override;
    void newAddedContactReceived(const std::shared_ptr<Contact>& stored);
    void contactReceivedName(const std::string& id, const std::optional<std::string>& name) override;

    int getNumberOfContacts();
    TableView* getTableView() const { return tableView.get(); }

private:
    void addAndShow(const std::string& id, const std::string& name, bool subscribe);
    void addStoredFriends();
};

}  // namespace qm
