/*
 * Loads the player's social-network friends, offers those the contact list lacks as rows that
 * toggle, and on Done turns the chosen ones into contacts. viewDidLoad wires the table and starts
 * the request; its answer fills friends_ and selected_, two vectors of equal length matched by
 * index, which the row methods and selection() read. The contact list is held weakly and looked up
 * at each use, so once it is gone the picker filters out no known contacts and adds none. Done and
 * Cancel both end in close().
 */
#include "libs/chat/FriendsViewController.h"

#include "core/Log.h"
#include "libs/chat/Contact.h"
#include "libs/chat/ContactListViewController.h"
#include "libs/chat/LarkChatManager.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace qm {
namespace {

// Gives "(A, B)" for two friends and "()" for none; used for log lines only.
std::string namesOf(const std::vector<LarkChatSocialNetwork::Friend>& friends) {
    std::string text = "(";
    for (size_t i = 0; i < friends.size(); ++i) text += (i ? ", " : "") + excerpt(friends[i].name);
    return text + ")";
}

}  // namespace

FriendsViewController::FriendsViewController() : LarkChatViewController("FriendsViewController") {
    setTitle("Add friends");
}

const LayoutBindings& FriendsViewController::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .include(LarkChatViewController::layoutBindings())
                                               .outlet("tableView", &FriendsViewController::tableView);
    return bindings;
}

// Null when no list was set, when it has been destroyed, or when the controller is of another
// type. The local lock ends on return, so the pointer is good only while another owner keeps the
// list.
ContactListViewController* FriendsViewController::contactListViewController() const {
    auto list = list_.lock();
    return dynamic_cast<ContactListViewController*>(list.get());
}

void FriendsViewController::setContactListViewController(ContactListViewController* list) {
    // weak_from_this() is empty unless a shared_ptr already owns the list, so the list must be
    // owned before it is passed here.
    list_ = list ? list->weak_from_this() : std::weak_ptr<ViewController>();
}

void FriendsViewController::viewDidLoad() {
    LarkChatViewController::viewDidLoad();
    navigationBar()->setRightButton("Done", [this] { donePressed(); });
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->registerClassForCellReuseIdentifier(
        [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "friendCell"); }, "friendCell");
    std::weak_ptr<ViewController> weak = weak_from_this();
    LarkChatSocialNetwork::shared().requestOrderedUserFriendsThatHaveTheApp(
        [this, weak](const std::vector<LarkChatSocialNetwork::Friend>& friends, const std::optional<std::string>& error) {
            // The answer may come after the picker is gone, so this is tested before any member is
            // touched.
            if (!weak.lock()) return;
            // An error is only logged: friends that came with it are still offered, and none
            // leaves an empty table.
            if (error) QM_LOG_WARN("FriendsViewController: friends not loaded: %s", excerpt(*error, 200).c_str());
            friendsLoaded(friends);
        });
}

bool FriendsViewController::friendPickerViewControllerShouldIncludeUser(const LarkChatSocialNetwork::Friend& user) const {
    ContactListViewController* list = contactListViewController();
    return !user.id.empty() && !(list && list->hasContactWithId(user.id));
}

void FriendsViewController::friendsLoaded(const std::vector<LarkChatSocialNetwork::Friend>& friends) {
    friends_.clear();
    for (const auto& f : friends)
        if (friendPickerViewControllerShouldIncludeUser(f)) friends_.push_back(f);
    // Sized after the filtering so that index i means the same friend in both vectors; earlier
    // choices are dropped. Five friends of whom two are contacts give three rows, all unchosen.
    selected_.assign(friends_.size(), false);
    QM_LOG_INFO("Friend data loaded.");
    if (tableView) tableView->reloadData();
}

std::vector<LarkChatSocialNetwork::Friend> FriendsViewController::selection() const {
    std::vector<LarkChatSocialNetwork::Friend> chosen;
    for (size_t i = 0; i < friends_.size(); ++i)
        if (selected_[i]) chosen.push_back(friends_[i]);
    return chosen;
}

std::shared_ptr<TableViewCell> FriendsViewController::tableViewCellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("friendCell");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "friendCell");
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    if (path.row < 0 || size_t(path.row) >= friends_.size()) return cell;
    bool chosen = selected_[size_t(path.row)];
    cell->textLabel()->setText(friends_[size_t(path.row)].name);
    // Cells are reused, so font and background are set for both states; otherwise an unchosen row
    // could keep the bold, green look of an earlier one.
    cell->textLabel()->setFont(Font::named(chosen ? "Arvo-Bold" : "Arvo", 15));
    cell->setBackgroundColor(chosen ? Color{0.78f, 0.9f, 0.78f, 1} : Color{1, 1, 1, 1});
    return cell;
}

void FriendsViewController::tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath path) {
    if (path.row < 0 || size_t(path.row) >= friends_.size()) return;
    selected_[size_t(path.row)] = !selected_[size_t(path.row)];
    QM_LOG_INFO("Current friend selections: %s", namesOf(selection()).c_str());
    // The look of a row is derived from selected_ when its cell is built, so the toggled row must
    // be reloaded to show the change.
    table.reloadRowsAtIndexPaths({path}, TableViewRowAnimation::None);
}

void FriendsViewController::donePressed() {
    // Keeps this object alive to the end of the method, as close() may release its last other
    // owner.
    auto keep = shared_from_this();
    auto chosen = selection();
    QM_LOG_INFO("Selected friends: %s", namesOf(chosen).c_str());
    if (ContactListViewController* list = contactListViewController()) {
        for (const auto& f : chosen) {
            // Asked again because the list may have gained this contact since the friends were
            // loaded.
            if (list->hasContactWithId(f.id)) continue;
            auto contact = Contact::contactWithId(f.id);
            contact->setName(f.name);
            // The list holds the named contact before addBuddies is called, so a presence change
            // that follows can find it.
            list->addFriend(contact);
            list->chat().addBuddies({f.id});
            list->showFriend(contact);
        }
        // One sort after the loop covers all the added contacts.
        list->sortFriends();
    }
    close();
}

void FriendsViewController::cancelButtonPressed() {
    QM_LOG_INFO("Canceled");
    close();
}

void FriendsViewController::close() {
    auto keep = shared_from_this();
    if (NavigationController* stack = NavigationController::navigationControllerOf(this))
        stack->popViewControllerAnimated(true);
    else if (presentingViewController())
        presentingViewController()->dismissViewController(true);
}

}  // namespace qm
