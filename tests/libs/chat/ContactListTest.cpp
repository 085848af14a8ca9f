/*
 * Checks how a ContactList keeps its online and offline lists in step with the flags on its
 * contacts, and how a Contact is archived. A contact takes two steps to appear: addContact makes
 * it findable by id, and showContact then gives it a row in the list that matches its online flag.
 * After that the online and offline calls move it between the two lists and return the new row, or
 * -1 when no row moved. Rows are sorted by the bytes of the name.
 */
#include "libs/chat/ContactList.h"

#include <gtest/gtest.h>

#include "libs/chat/LarkChatManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class ContactListTest : public test::VirtualTimeTest {
protected:
    void TearDown() override {
        // Dropped before the base class tears down, so that a shared manager made during one test
        // does not reach the next.
        LarkChatManager::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }
    static std::shared_ptr<Contact> named(const std::string& id, const std::string& name, bool online = false) {
        auto c = Contact::contactWithId(id);
        c->setName(name);
        c->setOnline(online);
        return c;
    }
    static std::vector<std::string> names(const ContactList::Contacts& list) {
        std::vector<std::string> out;
        for (const auto& c : list) out.push_back(c->name());
        return out;
    }
    using Names = std::vector<std::string>;
    ContactList list;
};

TEST_F(ContactListTest, AContactMadeFromAnIdIsHiddenUntilShownAtItsSortedPlace) {
    auto made = Contact::contactWithId("7");
    EXPECT_TRUE(made->hidden());
    EXPECT_FALSE(made->online());
    // The hidden flag comes from contactWithId; a default-constructed contact starts out not
    // hidden.
    EXPECT_FALSE(Contact().hidden());

    // The comma operator runs showContact after addContact for each contact. Anna and Carl leave a
    // gap between them, so row 1 for Bob below must come from sorting; appending would give 2.
    for (auto c : {named("1", "Anna"), named("3", "Carl")}) list.addContact(c), list.showContact(c);
    auto bob = named("2", "Bob");
    test::LogCapture log(LogLevel::Info);
    list.addContact(bob);
    EXPECT_TRUE(log.contains("Adding contact 2 hidden 1 online: 0"));
    EXPECT_TRUE(list.hasUserWithId("2"));
    EXPECT_EQ(list.contactWithId("2"), bob);
    EXPECT_EQ(list.offlineContacts().size(), 2u);
    EXPECT_EQ(list.indexForContact(bob), ContactList::kNotFound);

    EXPECT_EQ(list.showContact(bob), 1);
    EXPECT_TRUE(log.contains("Showing contact 2 status 0"));
    EXPECT_FALSE(bob->hidden());
    EXPECT_EQ(names(list.offlineContacts()), (Names{"Anna", "Bob", "Carl"}));
    EXPECT_TRUE(list.onlineContacts().empty());
    EXPECT_EQ(list.description(), "Contact List: Total=3 Online=0 OffLine=3");
}

TEST_F(ContactListTest, GoingOnlineAndOfflineMovesRowsInByteOrder) {
    for (auto c : {named("a", "Anna", true), named("c", "Carl", true), named("x", "", true)})
        list.addContact(c), list.showContact(c);
    EXPECT_EQ(names(list.onlineContacts()), (Names{"", "Anna", "Carl"}));  // no name sorts first

    struct Case {
        const char* name;
        // The online rows are the empty name, Anna and Carl, at 0 to 2. Bob goes before Carl at 2,
        // but bob goes after it at 3, because lower-case b (0x62) is above C (0x43). A second Anna
        // lands behind the first. The last name starts with byte 0xC3, which sorts after Carl only
        // when bytes compare as unsigned.
        int row;  // in the online list
    } cases[] = {{"Bob", 2}, {"bob", 3}, {"Anna", 2}, {"Carla", 3}, {"\xc3\x81gata", 3}};
    for (const Case& c : cases) {
        auto moving = named(std::string("m-") + c.name, c.name);
        list.addContact(moving);
        ASSERT_EQ(list.showContact(moving), 0);
        test::LogCapture log(LogLevel::Info);
        EXPECT_EQ(list.contacWentOnline(moving), c.row) << c.name;
        // The text says online: 0 because it is written with the flag's value from before the
        // change.
        EXPECT_TRUE(log.contains("Contact going online m-" + std::string(c.name) + " hidden 0 online: 0"));
        EXPECT_TRUE(list.offlineContacts().empty());
        EXPECT_EQ(list.indexForContact(moving), c.row);
        // Online again: nothing moves.
        auto before = list.onlineContacts();
        EXPECT_EQ(list.contacWentOnline(moving), -1);
        EXPECT_EQ(list.onlineContacts(), before);
        // The offline list was empty, so the row is 0. Removing the contact afterwards restores
        // the three starting rows for the next case.
        EXPECT_EQ(list.contacWentOffline(moving), 0);
        EXPECT_FALSE(moving->online());
        list.removeContact(moving);
        EXPECT_FALSE(list.hasUserWithId(moving->id()));
        EXPECT_EQ(list.indexForContact(moving), ContactList::kNotFound);
    }
    EXPECT_EQ(names(list.onlineContacts()), (Names{"", "Anna", "Carl"}));
    EXPECT_EQ(list.contacts().size(), 3u);
    for (const auto& c : list.onlineContacts()) EXPECT_TRUE(c->online());
}

TEST_F(ContactListTest, HiddenOrUnknownContactsChangeTheirFlagButNoList) {
    auto hidden = named("h", "Hidden");
    list.addContact(hidden);
    EXPECT_EQ(list.contacWentOnline(hidden), -1);
    EXPECT_TRUE(hidden->online());
    EXPECT_TRUE(list.onlineContacts().empty());
    EXPECT_EQ(list.contacWentOffline(hidden), -1);
    EXPECT_TRUE(list.offlineContacts().empty());

    auto stranger = named("s", "Stranger");
    // Not hidden but not added either, so here it is the missing membership that keeps the contact
    // out of the lists.
    stranger->setHidden(false);
    EXPECT_EQ(list.contacWentOnline(stranger), -1);
    EXPECT_TRUE(list.onlineContacts().empty());

    // The list's lock is a recursive one the screens hold around a change and its table update.
    std::lock_guard outer(list.mutex());
    // Locking again on the same thread would be undefined behaviour with a plain std::mutex.
    std::lock_guard inner(list.mutex());
    EXPECT_EQ(list.showContact(hidden), 0);
    EXPECT_EQ(list.offlineContacts(), ContactList::Contacts{hidden});
}

TEST_F(ContactListTest, AnArchivedContactComesBackOfflineAndNotHidden) {
    auto saved = named("42", "Dana", true);
    saved->setNick("dee");
    saved->setPicture("https://pictures.example/42.png");
    saved->setProfile(Value(Value::Dictionary{{"level", 3}}));
    Value::Dictionary coder;
    saved->encodeWithCoder(coder);
    EXPECT_EQ(coder.size(), 4u);  // neither the flags nor the profile are archived

    Contact back;
    // Both flags start as true, so the false values read below must have been set by
    // initWithCoder.
    back.setHidden(true);
    back.setOnline(true);
    ASSERT_TRUE(back.initWithCoder(Value(coder)));
    EXPECT_EQ(back.id(), "42");
    EXPECT_EQ(back.name(), "Dana");
    EXPECT_EQ(back.nick(), "dee");
    EXPECT_EQ(back.picture(), "https://pictures.example/42.png");
    EXPECT_FALSE(back.online());
    EXPECT_FALSE(back.hidden());

    Value profile(Value::Dictionary{{"level", 3}});
    back.setProfile(profile);
    profile = Value(Value::Dictionary{{"level", 9}});  // the contact keeps its own copy
    EXPECT_EQ(back.profile(), Value(Value::Dictionary{{"level", 3}}));
}

}  // namespace
}  // namespace qm
