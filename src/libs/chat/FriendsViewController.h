#pragma once
#include <memory>
#include <string>
#include <vector>

#include "libs/chat/LarkChatSocialNetwork.h"
#include "libs/chat/LarkChatViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace qm {

class ContactListViewController;
class TableView;

// The friend picker: the player's social-network friends who have the game and
// are not contacts of the list yet. Done adds the chosen ones to the list,
// follows their presence and shows them; Cancel closes it without a change.
class FriendsViewController : public LarkChatViewController, public TableViewDataSource, public TableViewDelegate {
public:
    FriendsViewController();

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void cancelButtonPressed() override;
    void donePressed();

    bool friendPickerViewControllerShouldIncludeUser(const LarkChatSocialNetwork::Friend& user) const;
    // The friends offered, and which of them are chosen.
    const std::vector<LarkChatSocialNetwork::Friend>& offeredFriends() const { return friends_; }
    std::vector<LarkChatSocialNetwork::Friend> selection() const;

    ContactListViewController* contactListViewController() const;
    void setContactListViewController(ContactListViewController* list);

    int tableViewNumberOfRowsInSection(TableView&, int) override { return int(friends_.size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath path) override;

    std::shared_ptr<TableView> tableView;

private:
    void friendsLoaded(const std::vector<LarkChatSocialNetwork::Friend>& friends);
    void close();

    std::weak_ptr<ViewController> list_;
    std::vector<LarkChatSocialNetwork::Friend> friends_;
    std::vector<bool> selected_;
};

}  // namespace qm
