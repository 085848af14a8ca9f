#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/chat/Contact.h"

namespace qm {

class LarkChatManager;

// A screen's contacts: every contact added, by id, and the visible ones split
// into an online and an offline list, each sorted by display name (plain byte
// order, so "B" sorts before "a"; contacts without a name come first). A hidden
// contact stays in the index but in neither visible list until it is shown.
// The list takes no lock itself: whoever changes it together with a table holds
// mutex() for both.
class ContactList {
public:
    using Contacts = std::vector<std::shared_ptr<Contact>>;
    static constexpr int kNotFound = -1;

    // chat: whose presence subscriptions removeContact drops; none: the shared chat manager.
    explicit ContactList(LarkChatManager* chat = nullptr) : chat_(chat) {}
    ContactList(const ContactList&) = delete;
    ContactList& operator=(const ContactList&) = delete;

    // Indexed and kept, but in no visible list until shown or its status changes.
    void addContact(const std::shared_ptr<Contact>& contact);
    // Also stops following the contact's presence.
    void removeContact(const std::shared_ptr<Contact>& contact);
    bool hasUserWithId(const std::string& id) const { return contactForId_.count(id) != 0; }
    std::shared_ptr<Contact> contactWithId(const std::string& id) const;

    // Clears hidden and files the contact under its online flag; the row it got, or -1.
    int showContact(const std::shared_ptr<Contact>& contact);
    // Marks the contact online (offline) and moves or inserts it into the online
    // (offline) list. The new row, or -1 when no visible list changed: hidden,
    // not in the index, or already there.
    int contacWentOnline(const std::shared_ptr<Contact>& contact);
    int contacWentOffline(const std::shared_ptr<Contact>& contact);
    // Inserts at the contact's sorted place (binary search) and returns the row.
    static int sortedInsertContactContact(Contacts& list, const std::shared_ptr<Contact>& contact);
    // The row in the list its online flag names; kNotFound when it is not there.
    int indexForContact(const std::shared_ptr<Contact>& contact) const;

    const Contacts& contacts() const { return contacts_; }
    const Contacts& onlineContacts() const { return onlineContacts_; }
    const Contacts& offlineContacts() const { return offlineContacts_; }

    void hideContact(const std::shared_ptr<Contact>&) {}
    int contacChangedStatusStatus(const std::shared_ptr<Contact>&, int) { return 0; }
    std::string description() const;

    // The lock of every change made together with a table update (recursive: a
    // screen's handler may call back into code that takes it again).
    std::recursive_mutex& mutex() { return mutex_; }

private:
    int moveBetween(const std::shared_ptr<Contact>& contact, bool online);

    LarkChatManager* chat_;
    Contacts contacts_;
    Contacts onlineContacts_;
    Contacts offlineContacts_;
    std::unordered_map<std::string, std::shared_ptr<Contact>> contactForId_;
    std::recursive_mutex mutex_;
};

}  // namespace qm
