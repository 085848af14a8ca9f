/*
 * Shows a ContactList as a table with an online and an offline section and keeps the two in step
 * while the chat manager reports messages and presence. viewDidLoad registers for that news, and
 * unregister ends it when the screen leaves its stack or is destroyed. Cells are recycled, so the
 * id map only suggests a cell and cellShowing confirms whose contact it holds. Where rows move,
 * the list and the table change together under the list's mutex, between beginUpdates and
 * endUpdates.
 */
#include "libs/chat/ContactListViewController.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "libs/chat/ChatViewController.h"
#include "libs/chat/ContactCell.h"
#include "libs/chat/ContactCellProtocol.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace qm {
namespace {

// Gives null for a null cell and for a plain cell without the protocol, so callers test this one
// result for both.
ContactCellProtocol* protocolOf(TableViewCell* cell) { return dynamic_cast<ContactCellProtocol*>(cell); }

std::optional<double> dateOf(const Value& value) {
    if (value.type() != Value::Type::Date) return std::nullopt;
    // Stored dates count from the reference date, while the cells expect seconds since 1970; the
    // offset converts one to the other. A value of another type gives no date, and the row leaves
    // its date blank.
    return value.asDate().sinceReferenceDate + kReferenceDateOffset;
}

}  // namespace

ContactListViewController::ContactListViewController(std::string layoutName, LarkChatManager* chat)
    : LarkChatViewController(std::move(layoutName)), chat_(chat), contactList_(std::make_unique<ContactList>(chat)) {}

ContactListViewController::~ContactListViewController() { unregister(); }

// A null chat_ means the shared manager, looked up at each call; the contact list was given the
// same pointer and resolves it the same way.
LarkChatManager& ContactListViewController::chat() const { return chat_ ? *chat_ : LarkChatManager::sharedInstance(); }

const LayoutBindings& ContactListViewController::layoutBindings() const {
    static const LayoutBindings bindings = LayoutBindings()
                                               .include(LarkChatViewController::layoutBindings())
                                               .outlet("tableView", &ContactListViewController::tableView);
    return bindings;
}

void ContactListViewController::viewDidLoad() {
    LarkChatViewController::viewDidLoad();
    tableView->setSeparatorColor({0, 0, 0, 0});
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    // The manager is remembered together with a token of its lifetime, so unregister addresses the
    // one that was actually registered with and can tell whether it still exists.
    registeredChat_ = &chat();
    registeredLifetime_ = registeredChat_->lifetime();
    registeredChat_->addMessageDelegate(this);
    registeredChat_->addContactsDelegate(this);
    registered_ = true;
}

void ContactListViewController::unregister() {
    // Both viewWillDisappear and the destructor come here; the flag makes the second call do
    // nothing.
    if (!registered_) return;
    registered_ = false;
    if (registeredLifetime_.expired()) return;  // the chat client went first
    registeredChat_->removeMessageDelegate(this);
    registeredChat_->removeContactsDelegate(this);
}

// Popped off its stack (or leaving without one): it stops listening. Covered
// by a screen pushed over it, it keeps listening.
void ContactListViewController::viewWillDisappear(bool animated) {
    LarkChatViewController::viewWillDisappear(animated);
    // An open delete button is closed even when the screen is merely covered and goes on
    // listening.
    endEditCell();
    NavigationController* stack = NavigationController::navigationControllerOf(this);
    if (!stack || !stack->containsViewController(this)) unregister();
}

std::shared_ptr<TableViewCell> ContactListViewController::createCell() {
    ContactCell::registerCellClass();
    LayoutLoader::Result loaded = LayoutLoader::load("ContactCell", nullptr);
    for (const auto& root : loaded.roots)
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(root)) {
            // Must be the identifier the table dequeues with, or the cell would not be found for
            // reuse.
            cell->setReuseIdentifier(cellIdentifier());
            return cell;
        }
    QM_LOG_ERROR("ContactListViewController: no cell in the layout ContactCell%s%s",
                 loaded.ok() ? "" : ": ", loaded.error.c_str());
    // A plain cell keeps the table working when the layout gives none. It does not implement the
    // row protocol, so it stays empty and the other methods pass over it.
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, cellIdentifier());
}

int ContactListViewController::tableViewNumberOfRowsInSection(TableView&, int section) {
    if (section == kOnlineSection) return int(contactList_->onlineContacts().size());
    if (section == kOfflineSection) return int(contactList_->offlineContacts().size());
    return 0;
}

std::string ContactListViewController::tableViewTitleForHeaderInSection(TableView&, int section) {
    if (section == kOnlineSection) return "Online";
    if (section == kOfflineSection) return "Offline";
    return {};
}

std::shared_ptr<TableViewCell> ContactListViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                        IndexPath path) {
    std::shared_ptr<TableViewCell> cell = table.dequeueReusableCellWithIdentifier(cellIdentifier());
    if (!cell) {
        cell = createCell();
        cell->setBackgroundColor({0, 0, 0, 0});
    }
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    // A cell is returned in every case, also for an unknown section or, below, a row past the end
    // of the list; such a cell gets no contact.
    if (path.section != kOnlineSection && path.section != kOfflineSection) return cell;
    const auto& list = path.section == kOnlineSection ? contactList_->onlineContacts() : contactList_->offlineContacts();
    ContactCellProtocol* row = protocolOf(cell.get());
    if (path.row >= 0 && size_t(path.row) < list.size()) {
        const auto& contact = list[size_t(path.row)];
        prepareCellForContact(*cell, contact);
        if (row) {
            // Comes after prepareCellForContact, which may have started the blink: this call sets
            // the right presence icon and resumes the blink with it.
            row->didChangeContactStatus(*this);
            row->setContactListViewController(this);
        }
        // Overwrites the cell noted earlier for this id. Entries of contacts whose cell has since
        // been recycled remain, which is why cellShowing compares ids.
        cellForId_[contact->id()] = cell;
    } else if (row) {
        row->setContact(nullptr);
    }
    return cell;
}

void ContactListViewController::prepareCellForContact(TableViewCell& cell, const std::shared_ptr<Contact>& contact) {
    ContactCellProtocol* row = protocolOf(&cell);
    if (!row) return;
    row->setContactInfo(contact);
    // A limit of 1 asks for a single message, which serves both as the row's preview and as the
    // test for unread news.
    auto messages = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(contact->id(), chat().user(), 1);
    if (messages.empty()) return;
    const Value& last = messages.front();
    row->setLastMessageWithDate(last["message"].asString(), dateOf(last["createdAt"]));
    bool unread = !last["read"].asBool();
    // Blinks only for an unread message the contact sent, while the contact is online and its chat
    // is not on screen. If the user wrote last, the row stays still.
    if (contact->online() && !isChatOpenWithContact(contact) && last["sender"].asString() == contact->id() && unread)
        row->startBlinking();
}

void ContactListViewController::tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath path) {
    // While a delete button is open, a tap anywhere in the list only closes it; the next tap opens
    // a chat.
    if (cellBeingEdited()) {
        endEditCell();
        return;
    }
    TableViewCell* cell = table.cellForRowAtIndexPath(path);
    ContactCellProtocol* row = protocolOf(cell);
    if (row) row->stopBlinking();
    const auto& list = path.section == kOnlineSection ? contactList_->onlineContacts() : contactList_->offlineContacts();
    if (path.row >= 0 && size_t(path.row) < list.size()) openChatWith(list[size_t(path.row)]);
}

void ContactListViewController::openChatWith(const std::shared_ptr<Contact>& contact) {
    auto chatScreen = std::make_shared<ChatViewController>(chat_);
    // Kept so that isChatOpenWithContact can later suppress the blink for messages the user is
    // already looking at.
    chatViewController_ = chatScreen;
    chatScreen->setContact(contact);
    chatScreen->setMyContact(myContact_);
    if (NavigationController* stack = NavigationController::navigationControllerOf(this))
        stack->pushViewController(chatScreen, true);
    else
        presentViewController(chatScreen, true);
}

// Held weakly: the pointer is null once the cell is destroyed, and callers use it at once rather
// than keep it.
TableViewCell* ContactListViewController::cellBeingEdited() const { return cellBeingEdited_.lock().get(); }

TableViewCell* ContactListViewController::cellForId(const std::string& id) const {
    auto it = cellForId_.find(id);
    return it == cellForId_.end() ? nullptr : it->second.lock().get();
}

TableViewCell* ContactListViewController::cellShowing(const std::string& id) const {
    TableViewCell* cell = cellForId(id);
    ContactCellProtocol* row = protocolOf(cell);
    // A recycled cell holds another contact, or none, although the map still names it for this id.
    // Without this test a message could be written into the wrong row.
    if (!row || !row->contact() || row->contact()->id() != id) return nullptr;
    return cell;
}

void ContactListViewController::editCell(TableViewCell& cell) {
    TableViewCell* previous = cellBeingEdited();
    // The same cell pressed again is not ended, so its delete button stays open.
    if (previous && previous != &cell)
        if (ContactCellProtocol* row = protocolOf(previous)) row->endEdit();
    cellBeingEdited_ = std::static_pointer_cast<TableViewCell>(cell.shared_from_this());
}

void ContactListViewController::endEditCell() {
    // With no row being edited the cast yields null and this does nothing, so it can be called at
    // any time.
    if (ContactCellProtocol* row = protocolOf(cellBeingEdited())) row->endEdit();
    cellBeingEdited_.reset();
}

void ContactListViewController::addFriend(const std::shared_ptr<Contact>& contact) {
    if (!contact) return;
    std::lock_guard lock(contactList_->mutex());
    // A contact whose id is already known is ignored, even if it is a different object. The new
    // one gets no row until showFriend or a presence change lists it.
    if (!contactList_->hasUserWithId(contact->id())) contactList_->addContact(contact);
}

void ContactListViewController::showFriend(const std::shared_ptr<Contact>& contact) {
    if (!contact) return;
    std::lock_guard lock(contactList_->mutex());
    // Before the view is loaded only the list changes; the table reads it when it first asks for
    // its rows.
    if (!tableView) {
        contactList_->showContact(contact);
        return;
    }
    tableView->beginUpdates();
    // Already listed under its other flag, the row moves rather than appears twice.
    std::optional<IndexPath> listedAt;
    // Both lists are searched by pointer because the online flag may have been changed beforehand
    // and no longer name the list the contact is in. A contact at offline row 2 whose flag is
    // already true is found there, and showContact then moves it to its online row.
    for (int section : {kOnlineSection, kOfflineSection}) {
        const auto& list = section == kOnlineSection ? contactList_->onlineContacts() : contactList_->offlineContacts();
        for (size_t r = 0; r < list.size(); ++r)
            if (list[r] == contact) listedAt = IndexPath::forRow(int(r), section);
    }
    // A result of -1 means the contact was already in the right list or was never added; the table
    // is then left as it is.
    int row = contactList_->showContact(contact);
    if (row >= 0 && listedAt)
        tableView->moveRowAtIndexPathToIndexPath(*listedAt, indexForContact(contact));
    else if (row >= 0)
        tableView->insertRowsAtIndexPaths({indexForContact(contact)}, TableViewRowAnimation::Top);
    tableView->endUpdates();
}

void ContactListViewController::deleteCell(TableViewCell& cell) {
    ContactCellProtocol* row = protocolOf(&cell);
    if (!row || !row->contact()) return;
    // Copied, since the row returns a reference to its own member, which is cleared when the cell
    // is prepared for reuse.
    std::shared_ptr<Contact> contact = row->contact();
    // Keeps the cell alive to the end of the method: the call comes from the cell's own button,
    // and deleting the row may drop the table's reference.
    auto keep = cell.shared_from_this();
    std::lock_guard lock(contactList_->mutex());
    if (cellBeingEdited() == &cell) cellBeingEdited_.reset();
    tableView->beginUpdates();
    // Looked up before the contact leaves the list, while the cell still stands at its old row.
    std::optional<IndexPath> path = tableView->indexPathForCell(&cell);
    cellForId_.erase(contact->id());
    contactList_->removeContact(contact);
    if (path) tableView->deleteRowsAtIndexPaths({*path}, TableViewRowAnimation::Top);
    tableView->endUpdates();
    // Without a known path no single row can be deleted, so the table rereads the shortened list.
    if (!path) tableView->reloadData();
}

IndexPath ContactListViewController::indexForContact(const std::shared_ptr<Contact>& contact) {
    // Row and section both follow the online flag. For a contact in no visible list the row is -1,
    // which callers check before using the path as a source.
    return IndexPath::forRow(contactList_->indexForContact(contact), contact->online() ? kOnlineSection : kOfflineSection);
}

void ContactListViewController::sortFriends() {
    // The lists are sorted as contacts are inserted, so only the display is refreshed here.
    if (tableView) tableView->reloadData();
}

bool ContactListViewController::isChatOpen() const {
    // The controller is kept after its screen closes, so its existence proves nothing; it counts
    // as open only while its view is in a window.
    return chatViewController_ && chatViewController_->isViewLoaded() && chatViewController_->view()->window();
}

bool ContactListViewController::isChatOpenWithContact(const std::shared_ptr<Contact>& contact) const {
    // Compares objects, not ids: a second Contact with the same id would count as a different one.
    return isChatOpen() && chatViewController_->contact() == contact;
}

int ContactListViewController::changeContactStatusToContact(const std::string& status,
                                                            const std::shared_ptr<Contact>& contact) {
    if (status == "available") return contactList_->contacWentOnline(contact);
    if (status == "unavailable") return contactList_->contacWentOffline(contact);
    // This 0 would read as a table row, so buddyChangedStatusStatus filters out other statuses
    // before calling.
    return 0;
}

void ContactListViewController::newContactReceived(const std::string& id) {
    QM_LOG_WARN("ContactListViewController: a message from %s, who is not a contact, is left alone",
                excerpt(id).c_str());
}

void ContactListViewController::oldContactReceived(const std::string& id) {
    QM_LOG_INFO("ContactListViewController: roster entry %s is not a contact of this list", excerpt(id).c_str());
}

// ---- the chat manager's news ----

void ContactListViewController::newMessageReceived(const Value& message) {
    std::string sender = message["sender"].asString();
    // A sender outside the list is handed to a method that subclasses can override, and no row is
    // touched.
    if (!contactList_->hasUserWithId(sender)) {
        newContactReceived(sender);
        return;
    }
    TableViewCell* cell = cellShowing(sender);
    ContactCellProtocol* row = protocolOf(cell);
    // A contact without a cell on show needs nothing now; when its cell is made,
    // prepareCellForContact reads the latest message from the database.
    if (!row) return;
    row->setLastMessageWithDate(message["message"].asString(), dateOf(message["createdAt"]));
    if (!isChatOpenWithContact(row->contact()) && !message["read"].asBool()) row->startBlinking();
}

void ContactListViewController::newMessageSent(const Value& message) {
    std::string receiver = message["receiver"].asString();
    // The receiver's row shows the user's own message as the latest one. It starts no blink, as
    // there is nothing unread in it.
    if (ContactCellProtocol* row = protocolOf(cellShowing(receiver)))
        row->setLastMessageWithDate(message["message"].asString(), dateOf(message["createdAt"]));
}

void ContactListViewController::buddyChangedStatusStatus(const std::string& id, const std::string& status) {
    // The user's own presence is not listed, and the two accepted words are the ones
    // changeContactStatusToContact turns into rows.
    if (id == chat().user() || (status != "available" && status != "unavailable")) return;
    std::lock_guard lock(contactList_->mutex());
    // Three cases follow: the contact's cell is on show, its mapped cell exists but is recycled or
    // off the table, or there is no cell. A destroyed cell is null here and falls into the last
    // case.
    TableViewCell* mapped = cellForId(id);
    TableViewCell* showing = cellShowing(id);
    // The source path is read before the list changes. If "available" moves a contact from offline
    // row 2 to online row 0, the table needs the old path as well as the new one.
    std::optional<IndexPath> shownAt = showing && tableView ? tableView->indexPathForCell(showing) : std::nullopt;
    if (showing && shownAt) {
        ContactCellProtocol* row = protocolOf(showing);
        std::shared_ptr<Contact> contact = row->contact();
        if (cellBeingEdited() == showing) cellBeingEdited_.reset();
        tableView->beginUpdates();
        int result = changeContactStatusToContact(status, contact);
        // A result of -1 means the contact was already in that list or is hidden: no row moves and
        // the icon keeps its state.
        if (result != -1)
            tableView->moveRowAtIndexPathToIndexPath(
                *shownAt, IndexPath::forRow(result, contact->online() ? kOnlineSection : kOfflineSection));
        tableView->endUpdates();
        if (result != -1) row->didChangeContactStatus(*this);
        return;
    }
    std::shared_ptr<Contact> contact = contactList_->contactWithId(id);
    if (!contact) return;
    if (mapped && tableView) {
        tableView->beginUpdates();
        // Has to precede the status change, which flips the flag this lookup depends on;
        // afterwards it would give the new place.
        IndexPath from = indexForContact(contact);
        int result = changeContactStatusToContact(status, contact);
        if (result != -1) {
            IndexPath to = IndexPath::forRow(result, contact->online() ? kOnlineSection : kOfflineSection);
            // A source row of -1 means the contact was in no visible list, so there is nothing to
            // move and its row is inserted.
            if (from.row >= 0)
                tableView->moveRowAtIndexPathToIndexPath(from, to);
            else
                tableView->insertRowsAtIndexPaths({to}, TableViewRowAnimation::Top);
        }
        tableView->endUpdates();
        return;
    }
    // No cell was ever made for it: the table learns the new rows from a reload.
    if (changeContactStatusToContact(status, contact) != -1 && tableView) tableView->reloadData();
}

void ContactListViewController::contactReceivedName(const std::string& id, const std::optional<std::string>&) {
    // The name itself is not used; the call serves to pass on roster entries that this list does
    // not know.
    if (!contactList_->hasUserWithId(id)) oldContactReceived(id);
}

void ContactListViewController::profileReceivedForBuddy(const Value& profile, const std::string& id) {
    // The profile is stored on the shared Contact without a table update; an unknown id is
    // ignored.
    if (auto contact = contactList_->contactWithId(id)) contact->setProfile(profile);
}

}  // namespace qm
