/*
 * Keeps the contacts of one screen in three vectors and an id index, and reports row numbers a
 * table can use for its updates. addContact only registers a contact; showContact and the two
 * status methods end in moveBetween, which places it in the online or offline list. Contacts are
 * compared by pointer in the vectors and by id in the index. Callers need to add a contact before
 * showing it, since one missing from the index is not listed.
 */
#include "libs/chat/ContactList.h"

#include <algorithm>

#include "core/Log.h"
#include "libs/chat/LarkChatManager.h"

namespace qm {
namespace {

using Contacts = ContactList::Contacts;

int indexIn(const Contacts& list, const std::shared_ptr<Contact>& contact) {
    auto it = std::find(list.begin(), list.end(), contact);
    return it == list.end() ? ContactList::kNotFound : int(it - list.begin());
}

void eraseFrom(Contacts& list, const std::shared_ptr<Contact>& contact) {
    list.erase(std::remove(list.begin(), list.end(), contact), list.end());
}

}  // namespace

void ContactList::addContact(const std::shared_ptr<Contact>& contact) {
    if (!contact) return;
    QM_LOG_INFO("Adding contact %s hidden %d online: %d", excerpt(contact->id()).c_str(), contact->hidden(),
                contact->online());
    // There is no duplicate check: a second contact with the same id would replace the index entry
    // yet stay beside the first in contacts_, so callers ask hasUserWithId first.
    contactForId_[contact->id()] = contact;
    contacts_.push_back(contact);
}

void ContactList::removeContact(const std::shared_ptr<Contact>& contact) {
    if (!contact) return;
    LarkChatManager& chat = chat_ ? *chat_ : LarkChatManager::sharedInstance();
    chat.removeBuddies({contact->id()});
    eraseFrom(onlineContacts_, contact);
    eraseFrom(offlineContacts_, contact);
    eraseFrom(contacts_, contact);
    auto indexed = contactForId_.find(contact->id());
    // The entry goes only if it points at this very object; another contact indexed under the same
    // id stays findable.
    if (indexed != contactForId_.end() && indexed->second == contact) contactForId_.erase(indexed);
}

std::shared_ptr<Contact> ContactList::contactWithId(const std::string& id) const {
    auto it = contactForId_.find(id);
    return it == contactForId_.end() ? nullptr : it->second;
}

int ContactList::showContact(const std::shared_ptr<Contact>& contact) {
    if (!contact) return kNotFound;
    QM_LOG_INFO("Showing contact %s status %d", excerpt(contact->id()).c_str(), contact->online());
    // Must come before the status call, because moveBetween lists no hidden contact.
    contact->setHidden(false);
    return contact->online() ? contacWentOnline(contact) : contacWentOffline(contact);
}

int ContactList::contacWentOnline(const std::shared_ptr<Contact>& contact) {
    if (!contact) return kNotFound;
    QM_LOG_INFO("Contact going online %s hidden %d online: %d", excerpt(contact->id()).c_str(), contact->hidden(),
                contact->online());
    return moveBetween(contact, true);
}

int ContactList::contacWentOffline(const std::shared_ptr<Contact>& contact) {
    if (!contact) return kNotFound;
    QM_LOG_INFO("Contact going offline %s hidden %d online: %d", excerpt(contact->id()).c_str(), contact->hidden(),
                contact->online());
    return moveBetween(contact, false);
}

int ContactList::moveBetween(const std::shared_ptr<Contact>& contact, bool online) {
    // Set even when the contact is hidden or unknown, so that a later showContact files it under
    // its latest status.
    contact->setOnline(online);
    if (contact->hidden() || !hasUserWithId(contact->id())) return kNotFound;
    Contacts& to = online ? onlineContacts_ : offlineContacts_;
    Contacts& from = online ? offlineContacts_ : onlineContacts_;
    if (indexIn(from, contact) != kNotFound) {
        eraseFrom(from, contact);
        return sortedInsertContactContact(to, contact);
    }
    if (indexIn(to, contact) == kNotFound) return sortedInsertContactContact(to, contact);
    return kNotFound;
}

int ContactList::sortedInsertContactContact(Contacts& list, const std::shared_ptr<Contact>& contact) {
    // std::string compares bytes as unsigned values: literal, case-sensitive, not localised.
    auto at = std::upper_bound(list.begin(), list.end(), contact,
                               [](const auto& a, const auto& b) { return a->name() < b->name(); });
    // The row is taken before the insert, which may invalidate the iterator. With "Ana" and
    // "carla" listed, "Duda" gets row 1, as "D" sorts before "c"; an equal name goes after those
    // already there. The search relies on the list being in name order.
    auto row = at - list.begin();
    list.insert(at, contact);
    return int(row);
}

int ContactList::indexForContact(const std::shared_ptr<Contact>& contact) const {
    if (!contact) return kNotFound;
    // The online flag picks the list, so the answer is for the old place before a status change
    // and for the new place after it.
    return indexIn(contact->online() ? onlineContacts_ : offlineContacts_, contact);
}

std::string ContactList::description() const {
    return "Contact List: Total=" + std::to_string(contacts_.size()) +
           " Online=" + std::to_string(onlineContacts_.size()) +
           " OffLine=" + std::to_string(offlineContacts_.size());
}

}  // namespace qm
