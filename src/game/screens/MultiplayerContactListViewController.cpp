/*
 * Fills the friends list from friends stored in the records, ids reported by the chat and named
 * roster entries. A check by id keeps repeats out, which lets the stored friends be gone through
 * on load and again on each appearance. New entries pass through addAndShow() or
 * newAddedContactReceived(); both settle a display name, add the contact and show it, but only the
 * first can leave out the chat subscription.
 */
#include "game/screens/MultiplayerContactListViewController.h"

#include "core/Log.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace qm {

MultiplayerContactListViewController::MultiplayerContactListViewController(LarkChatManager* chat)
    : ContactListViewController("ContactListViewController", chat) {}

void MultiplayerContactListViewController::viewDidLoad() {
    ContactListViewController::viewDidLoad();
    setTitle("Friends");
    // The player's own entry carries the alias from the records as its name.
    auto me = std::make_shared<Contact>(chat().user());
    me->setName(RecordsManager::sharedRecordsManager().multiplayer_alias());
    setMyContact(me);
    addStoredFriends();
}

void MultiplayerContactListViewController::viewWillAppear(bool animated) {
    ContactListViewController::viewWillAppear(animated);
    // Picks up friends stored since the last appearance.
    addStoredFriends();
}

// The list is the root of its own stack, presented by the entry: Cancel closes the stack.
void MultiplayerContactListViewController::cancelButtonPressed() {
    // Holds the screen while it is being dismissed, since dismissal may release the last other
    // reference.
    auto keep = shared_from_this();
    ContactListViewController::cancelButtonPressed();
    NavigationController* stack = NavigationController::navigationControllerOf(this);
    // Without a navigation stack the screen itself is taken as the one presented.
    ViewController* shown = stack ? static_cast<ViewController*>(stack) : this;
    if (ViewController* presenting = shown->presentingViewController()) presenting->dismissViewController(true);
}

void MultiplayerContactListViewController::prepareCellForContact(TableViewCell& cell,
                                                                 const std::shared_ptr<Contact>& contact) {
    ContactListViewController::prepareCellForContact(cell, contact);
    cell.setOutletName("contactRow");  // input scripts tap a friend's row by this name
    // Read for the log line alone, with a limit of one message; the base call has already prepared
    // the cell.
    auto last = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(contact->id(), chat().user(), 1);
    if (!last.empty())
        QM_LOG_INFO("Friends: the row of %s shows \"%s\" (%s)", excerpt(contact->id()).c_str(),
                    excerpt(last.front()["message"].asString()).c_str(), last.front()["read"].asBool() ? "read" : "unread");
}

void MultiplayerContactListViewController::addStoredFriends() {
    // Null entries, empty ids and friends already listed are passed over.
    for (const auto& stored : RecordsManager::sharedRecordsManager().addedFriendsContactList())
        if (stored && !stored->id().empty() && !hasContactWithId(stored->id())) newAddedContactReceived(stored);
}

void MultiplayerContactListViewController::addAndShow(const std::string& id, const std::string& name, bool subscribe) {
    // An empty id or the player's own is ignored. Further down, an empty name falls back to the
    // id, so the row has something to show.
    if (id.empty() || id == chat().user()) return;
    auto contact = Contact::contactWithId(id);
    contact->setName(name.empty() ? id : name);
    addFriend(contact);
    if (subscribe) chat().addBuddies({id});
    showFriend(contact);
}

void MultiplayerContactListViewController::newContactReceived(const std::string& id) {
    if (!hasContactWithId(id)) addAndShow(id, {}, true);
}

void MultiplayerContactListViewController::oldContactReceived(const std::string& id) {
    if (!hasContactWithId(id)) addAndShow(id, {}, false);
}

void MultiplayerContactListViewController::newAddedContactReceived(const std::shared_ptr<Contact>& stored) {
    // Dereferences stored without a check, so callers must pass a contact that isn't null.
    auto contact = Contact::contactWithId(stored->id());
    contact->setName(stored->name().empty() ? stored->id() : stored->name());
    contact->setPicture(stored->picture());
    addFriend(contact);
    chat().addBuddies({stored->id()});
    showFriend(contact);
}

// A roster entry: a new one is added under its roster name (or its id); a known one takes the roster's name.
void MultiplayerContactListViewController::contactReceivedName(const std::string& id,
                                                               const std::optional<std::string>& name) {
    if (id.empty() || id == chat().user()) return;
    if (!hasContactWithId(id)) {
        addAndShow(id, name.value_or(std::string()), false);
        return;
    }
    if (!name || name->empty()) return;
    // Sorting runs only if the name really changed; a roster that repeats the same name leaves the
    // list as it is.
    if (auto contact = contactList().contactWithId(id); contact && contact->name() != *name) {
        contact->setName(*name);
        sortFriends();
    }
}

int MultiplayerContactListViewController::getNumberOfContacts() {
    // Two online and three offline friends give 5.
    return int(contactList().onlineContacts().size() + contactList().offlineContacts().size());
}

}  // namespace qm
