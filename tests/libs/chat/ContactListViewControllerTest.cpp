/*
 * Drives the contact list screens through a real LarkChatManager, with virtual time and simulated
 * touches. Incoming traffic is faked by handing stanzas to receiveStanza, and outgoing stanzas are
 * collected by a send observer, so a test can check both the visible rows and what was sent.
 * Section 0 of the table holds online contacts and section 1 offline ones. Friends and profile
 * data come from a scripted social network whose answers arrive through the run loop or when a
 * test releases them. Tests let virtual time pass after most actions before they read the cells.
 */
#include "libs/chat/ContactListViewController.h"

#include <gtest/gtest.h>

#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/chat/ChatViewController.h"
#include "libs/chat/Contact.h"
#include "libs/chat/ContactCell.h"
#include "libs/chat/FriendsViewController.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatFBContactListViewController.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatSocialNetwork.h"
#include "support/LogCapture.h"
#include "support/ScreenTest.h"
#include "support/SilentServer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutLoader.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace qm {
namespace {

// The base list with the subclass hooks counted.
class CountingList : public ContactListViewController {
public:
    explicit CountingList(LarkChatManager* chat) : ContactListViewController("ContactListViewController", chat) {}
    // Called for a message whose sender is not in the list. This override just records the id, so
    // the stranger gets no row, unlike in the social list tested at the end.
    void newContactReceived(const std::string& id) override { strangers.push_back(id); }
    void oldContactReceived(const std::string& id) override { rosterOnly.push_back(id); }
    std::vector<std::string> strangers, rosterOnly;
};

// The social network the screens ask, answering on the next turn of the run loop.
class ScriptedSocialNetwork : public LarkChatSocialNetwork {
public:
    std::vector<Friend> friends;
    // Keys must equal the requested path character for character, including the query, because the
    // lookup is a plain map find.
    std::map<std::string, Value> graph;  // path -> answer; absent: an error
    std::vector<std::string> asked;
    // While true, answers pile up in held and a test runs them itself, which lets it look at the
    // screen between request and answer.
    bool holdGraph = false;
    std::vector<std::function<void()>> held;
    void requestOrderedUserFriendsThatHaveTheApp(FriendsHandler handler) override {
        // The friends are copied into the task, so a later change to the member does not alter an
        // answer already on its way.
        RunLoop::main().post([handler, f = friends] { handler(f, std::nullopt); });
    }
    void graphRequest(const std::string& path, GraphHandler handler) override {
        asked.push_back(path);
        auto it = graph.find(path);
        // The result is looked up now and captured by value, since the closure may run long after
        // this call and after the graph map has changed.
        std::function<void()> answer = [handler, found = it != graph.end(), value = it != graph.end() ? it->second : Value()] {
            found ? handler(value, std::nullopt) : handler(Value(), std::string("unsupported request"));
        };
        if (holdGraph) held.push_back(answer);
        else RunLoop::main().post(answer);
    }
};

class ContactListScreenTest : public test::ScreenTest {
protected:
    // The order matters: the host, address and port are in the settings before the manager is
    // built and connects, and the social network is in place before a test creates a screen. The
    // observer is attached after connecting, so sent does not include anything sent during the
    // connect call.
    void SetUp() override {
        ScreenTest::SetUp();
        LayoutLoader::setLayoutFolder(Paths::shared().resources() / "layouts");
        LarkChatDatabase::resetSharedInstance();
        Settings::shared().set("chat.host", "chat.test");
        Settings::shared().set("chat.serverAddress", "127.0.0.1");
        Settings::shared().set("chat.port", server.port());
        chat = std::make_unique<LarkChatManager>();
        chat->setAppToken("larkrow_vessel");
        ASSERT_TRUE(chat->connectWithIDAndNickname("me", "Me"));  // "connecting": the local id is known
        chat->setSendObserver([this](const std::string& xml) { sent.push_back(xml); });
        social = std::make_shared<ScriptedSocialNetwork>();
        LarkChatSocialNetwork::setShared(social);
    }
    // The screens were given a raw pointer to the manager, so the stack, the list and the window's
    // root controller are let go before chat is destroyed.
    void TearDown() override {
        stack.reset();
        list.reset();
        window->setRootViewController(nullptr);
        LarkChatSocialNetwork::setShared(nullptr);
        chat.reset();
        LarkChatDatabase::resetSharedInstance();
        ScreenTest::TearDown();
    }
    void showList(std::shared_ptr<CountingList> screen = nullptr) {
        list = screen ? screen : std::make_shared<CountingList>(chat.get());
        stack = std::make_shared<NavigationController>(list);
        show(stack);
        advanceTime(0.1);
    }
    // Adds and then shows the contact, the two steps needed for a row, and lets half a second pass
    // so that the table has settled before cells are read.
    std::shared_ptr<Contact> shown(const std::string& id, const std::string& name, bool online) {
        auto c = Contact::contactWithId(id);
        c->setName(name);
        c->setOnline(online);
        list->addFriend(c);
        list->showFriend(c);
        advanceTime(0.5);
        return c;
    }
    // Gives nullptr when the table has no cell at that place or the cell is of another class;
    // names() turns that into a question mark instead of crashing.
    ContactCell* row(int section, int r) {
        return dynamic_cast<ContactCell*>(list->tableView->cellForRowAtIndexPath({section, r}));
    }
    std::vector<std::string> names(int section) {
        std::vector<std::string> out;
        for (int r = 0; r < list->tableView->numberOfRowsInSection(section); ++r)
            out.push_back(row(section, r) ? row(section, r)->nameLabel->text() : "?");
        return out;
    }
    static std::string address(const std::string& id) { return "larkrow_vessel_" + id + "@chat.test/phone"; }
    void messageFrom(const std::string& id, const std::string& text) {
        chat->receiveStanza("<message type='chat' from='" + address(id) + "'><body>" + text + "</body></message>");
    }
    // An empty type leaves the attribute out, which in XMPP means the sender is available. The
    // wait afterwards gives the row time to move.
    void presence(const std::string& id, const std::string& type = "") {
        chat->receiveStanza("<presence from='" + address(id) + "'" + (type.empty() ? "" : " type='" + type + "'") + "/>");
        advanceTime(0.5);
    }
    // Touches a third of the way across and halfway down the view, in window coordinates, and
    // holds for 0.6 seconds of virtual time so that the press counts as long before the finger
    // lifts.
    void longPress(View& view) {
        Point at = view.convertPointToView({view.bounds().size.width / 3, view.bounds().size.height / 2}, nullptr);
        touch(TouchPhase::Began, at);
        advanceTime(0.6);
        touch(TouchPhase::Ended, at);
    }
    // Searches everything sent since SetUp, so a negative check covers the whole test and not just
    // the latest step.
    bool sentContains(const std::string& text) const {
        for (const auto& s : sent)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    using Names = std::vector<std::string>;

    test::SilentServer server;
    std::unique_ptr<LarkChatManager> chat;
    std::shared_ptr<ScriptedSocialNetwork> social;
    std::shared_ptr<CountingList> list;
    std::shared_ptr<NavigationController> stack;
    std::vector<std::string> sent;
};

TEST_F(ContactListScreenTest, MessagesSetTheLastMessageAndBlinkWhileUnread) {
    showList();
    auto anna = shown("anna", "Anna", true);
    auto bob = shown("bob", "Bob", true);
    EXPECT_EQ(list->tableView->numberOfSections(), 2);
    EXPECT_EQ(list->tableViewTitleForHeaderInSection(*list->tableView, 0), "Online");
    EXPECT_EQ(list->tableViewTitleForHeaderInSection(*list->tableView, 1), "Offline");

    messageFrom("stranger", "hi");
    EXPECT_EQ(list->strangers, Names{"stranger"});
    EXPECT_EQ(names(0), (Names{"Anna", "Bob"}));

    // Handed straight to the list instead of through the chat manager, which allows a message
    // already marked as read. Its date of 0 counts from the reference date, so the label must
    // equal the formatter's output for 0 plus kReferenceDateOffset.
    list->newMessageReceived(Value(Value::Dictionary{
        {"sender", "anna"}, {"message", "seen already"}, {"read", true}, {"createdAt", Value::Date{0}}}));
    EXPECT_EQ(row(0, 0)->lastMessageLabel->text(), "seen already");
    EXPECT_FALSE(row(0, 0)->blinking());
    EXPECT_EQ(row(0, 0)->lastMessageDateLabel->text(), ContactCell::contactMessageDateFormatter(kReferenceDateOffset));

    messageFrom("anna", "rematch?");  // through the chat manager: stored unread
    EXPECT_EQ(row(0, 0)->lastMessageLabel->text(), "rematch?");
    EXPECT_TRUE(row(0, 0)->blinking());
    EXPECT_TRUE(row(0, 0)->statusImage->isAnimating());

    // An outgoing message also becomes the row's last message, but it must not blink, because
    // there is nothing for the user to read.
    chat->sendMessageTo("soon", "bob");
    EXPECT_EQ(row(0, 1)->lastMessageLabel->text(), "soon");
    EXPECT_FALSE(row(0, 1)->blinking());

    // With Bob's chat open his messages do not blink.
    list->openChatWith(bob);
    advanceTime(0.5);
    ASSERT_TRUE(list->isChatOpenWithContact(bob));
    EXPECT_FALSE(list->isChatOpenWithContact(anna));
    messageFrom("bob", "here");
    EXPECT_FALSE(row(0, 1)->blinking());
    EXPECT_EQ(stack->topViewController(), list->chatViewController().get());
    EXPECT_EQ(list->chatViewController()->title(), "Bob");

    // A list rebuilt later finds the last message in the store; an unread one from the contact blinks.
    stack->popViewControllerAnimated(false);
    // Rebuilds the rows, so the texts and Anna's blinking below must be recovered from stored
    // messages and not from the old cells.
    list->sortFriends();
    advanceTime(0.1);
    EXPECT_EQ(row(0, 0)->lastMessageLabel->text(), "rematch?");
    EXPECT_TRUE(row(0, 0)->blinking());
    EXPECT_EQ(row(0, 1)->lastMessageLabel->text(), "here");
}

TEST_F(ContactListScreenTest, PresenceMovesRowsToTheirSortedPlaceAndRefreshesTheIcon) {
    showList();
    shown("anna", "Anna", true);
    shown("carl", "Carl", true);
    shown("bob", "Bob", false);
    ASSERT_EQ(names(1), Names{"Bob"});
    EXPECT_EQ(row(1, 0)->statusImage->image()->name(), ContactCell::kOfflineIcon);

    // Nothing changes for a subscription request, our own presence or an unknown player.
    presence("bob", "subscribe");
    // This is the id passed to connectWithIDAndNickname, so the presence counts as our own.
    presence("me");
    presence("nobody");
    EXPECT_EQ(names(0), (Names{"Anna", "Carl"}));
    EXPECT_EQ(names(1), Names{"Bob"});

    // Bob leaves section 1 and must be inserted between Anna and Carl, at row 1, not appended at
    // row 2.
    presence("bob");
    EXPECT_EQ(names(0), (Names{"Anna", "Bob", "Carl"}));
    EXPECT_TRUE(names(1).empty());
    EXPECT_EQ(row(0, 1)->statusImage->image()->name(), ContactCell::kOnlineIcon);
    EXPECT_TRUE(list->contactList().contactWithId("bob")->online());

    // A blinking row keeps blinking, now with the offline icon.
    row(0, 1)->startBlinking();
    presence("bob", "unavailable");
    ASSERT_EQ(names(1), Names{"Bob"});
    // Fetched again because the row is now in section 1; the blinking state has to follow the
    // contact there.
    ContactCell* moved = row(1, 0);
    EXPECT_TRUE(moved->blinking());
    EXPECT_TRUE(moved->statusImage->isAnimating());
    EXPECT_EQ(moved->statusImage->image()->name(), ContactCell::kOfflineIcon);
    // Blinking alternates between the status icon and the blink icon, so the first frame has to
    // change along with the status.
    ASSERT_EQ(moved->statusImage->animationImages().size(), 2u);
    EXPECT_EQ(moved->statusImage->animationImages()[0]->name(), ContactCell::kOfflineIcon);
    EXPECT_EQ(moved->statusImage->animationImages()[1]->name(), ContactCell::kBlinkIcon);
}

TEST_F(ContactListScreenTest, ALongPressShowsDeleteSelectingEndsTheEditAndDeleteDropsEverything) {
    showList();
    shown("anna", "Anna", true);
    shown("bob", "Bob", true);
    shown("carl", "Carl", false);
    ContactCell* anna = row(0, 0);
    ContactCell* bob = row(0, 1);
    test::LogCapture log(LogLevel::Info);
    longPress(*anna);
    EXPECT_TRUE(log.contains("handleLongPress: StateBegan"));
    EXPECT_FALSE(anna->deleteButton->isHidden());
    EXPECT_TRUE(anna->statusImage->isHidden());
    EXPECT_EQ(list->cellBeingEdited(), anna);

    longPress(*bob);  // ends Anna's edit
    EXPECT_TRUE(anna->deleteButton->isHidden());
    EXPECT_FALSE(anna->statusImage->isHidden());
    EXPECT_FALSE(bob->deleteButton->isHidden());
    EXPECT_EQ(list->cellBeingEdited(), bob);

    // Carl's row is tapped while Bob's is being edited. The tap is used up by ending the edit, so
    // no chat controller is created.
    ASSERT_TRUE(tapView(*row(1, 0)));  // selecting only ends the edit
    EXPECT_TRUE(bob->deleteButton->isHidden());
    EXPECT_EQ(list->cellBeingEdited(), nullptr);
    EXPECT_EQ(list->chatViewController(), nullptr);
    EXPECT_EQ(stack->topViewController(), list.get());

    longPress(*bob);
    ASSERT_TRUE(tapView(*bob->deleteButton));
    advanceTime(0.5);
    EXPECT_EQ(names(0), Names{"Anna"});
    EXPECT_FALSE(list->hasContactWithId("bob"));
    EXPECT_EQ(list->cellForId("bob"), nullptr);
    EXPECT_EQ(list->cellBeingEdited(), nullptr);
    // Deleting also ends the subscription on the server, addressed to the contact without a
    // resource.
    EXPECT_TRUE(sentContains("to='larkrow_vessel_bob@chat.test' type='unsubscribe'"));

    // Selecting a row now opens the chat with that contact.
    ASSERT_TRUE(tapView(*row(1, 0)));
    advanceTime(0.5);
    ASSERT_NE(list->chatViewController(), nullptr);
    EXPECT_EQ(list->chatViewController()->contact()->id(), "carl");
}

TEST_F(ContactListScreenTest, PoppingTheListStopsItListeningAndCoveringItDoesNot) {
    // Any controller will do as the root. The list has to be pushed on top of something, because
    // showList would make it the root, which cannot be popped.
    auto root = std::make_shared<ChatViewController>();
    stack = std::make_shared<NavigationController>(root);
    show(stack);
    list = std::make_shared<CountingList>(chat.get());
    stack->pushViewController(list, false);
    advanceTime(0.1);
    auto anna = shown("anna", "Anna", true);
    list->openChatWith(anna);  // pushed over the list
    advanceTime(0.5);
    messageFrom("stranger1", "hi");
    EXPECT_EQ(list->strangers, Names{"stranger1"});
    ASSERT_EQ(stack->topViewController(), list->chatViewController().get());
    EXPECT_EQ(list->chatViewController()->navigationBar()->leftButton()->currentTitle(), "Back");
    ASSERT_TRUE(tapView(*list->chatViewController()->navigationBar()->leftButton()));  // back to the list
    EXPECT_EQ(stack->topViewController(), list.get());
    // The fixture still holds a reference to the list, so the object outlives the pop. That
    // stranger2 is not recorded therefore shows that it stopped listening, not that it was
    // destroyed.
    EXPECT_TRUE(stack->pressBack());  // and off the stack
    advanceTime(0.5);
    messageFrom("stranger2", "hi");
    EXPECT_EQ(list->strangers, Names{"stranger1"});
}

TEST_F(ContactListScreenTest, ThePickerOffersNewFriendsOnlyAndAddsTheChosenOnes) {
    showList();
    shown("300", "Zed", false);
    // Zed is already a contact and the last entry has no id, so two of the four remain. They are
    // offered in the order of this answer, Bea before Abe, without sorting.
    social->friends = {{"300", "Zed"}, {"200", "Bea"}, {"100", "Abe"}, {"", "No id"}};
    auto picker = std::make_shared<FriendsViewController>();
    // The picker is given the list so that it can leave out friends who are already contacts and
    // hand the chosen ones back.
    picker->setContactListViewController(list.get());
    test::LogCapture log(LogLevel::Info);
    list->presentViewController(picker, false);
    advanceTime(0.5);
    EXPECT_TRUE(log.contains("Friend data loaded."));
    ASSERT_EQ(picker->offeredFriends().size(), 2u);
    EXPECT_EQ(picker->offeredFriends()[0].name, "Bea");
    EXPECT_EQ(picker->offeredFriends()[1].name, "Abe");

    ASSERT_TRUE(tapView(*picker->tableView->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(tapView(*picker->tableView->cellForRowAtIndexPath({0, 1})));
    EXPECT_TRUE(log.contains("Current friend selections: (Bea, Abe)"));
    ASSERT_TRUE(tapView("navigationRightButton"));
    advanceTime(0.5);
    EXPECT_TRUE(log.contains("Selected friends: (Bea, Abe)"));
    EXPECT_EQ(list->presentedViewController(), nullptr);
    // The contact list does sort, so Abe now precedes Bea. Both are in the offline section, as no
    // presence has arrived for them.
    EXPECT_EQ(names(1), (Names{"Abe", "Bea", "Zed"}));
    EXPECT_TRUE(sentContains("to='larkrow_vessel_200@chat.test' type='subscribe'"));
    EXPECT_TRUE(sentContains("to='larkrow_vessel_100@chat.test' type='subscribe'"));

    // Cancel changes nothing.
    auto again = std::make_shared<FriendsViewController>();
    again->setContactListViewController(list.get());
    list->presentViewController(again, false);
    advanceTime(0.5);
    // All three friends with an id are contacts by now, so a second picker has nothing to offer.
    EXPECT_TRUE(again->offeredFriends().empty());
    ASSERT_TRUE(tapView("navigationLeftButton"));
    advanceTime(0.5);
    EXPECT_TRUE(log.contains("Canceled"));
    EXPECT_EQ(list->presentedViewController(), nullptr);
    EXPECT_EQ(list->contactList().contacts().size(), 3u);
}

TEST_F(ContactListScreenTest, TheSocialListAddsAStrangerAtOnceAndNamesHimWhenTheGraphAnswers) {
    social->graph["/me?fields=id,name,picture"] =
        Value(Value::Dictionary{{"id", "1"}, {"picture", Value::Dictionary{{"data", Value::Dictionary{{"url", "https://pics.example/me.png"}}}}}});
    social->graph["/1001/?fields=id,name,picture"] = Value(Value::Dictionary{
        {"id", "1001"}, {"name", "Rita"},
        {"picture", Value::Dictionary{{"data", Value::Dictionary{{"url", "https://pics.example/1001.png"}}}}}});
    // The picture is a number where a dictionary is expected. The name must still be taken and the
    // picture left empty.
    social->graph["/1002/?fields=id,name,picture"] = Value(Value::Dictionary{{"id", "1002"}, {"name", "Sam"}, {"picture", 7}});
    auto fb = std::make_shared<LarkChatFBContactListViewController>(chat.get());
    // With list empty, the fixture helpers that go through it cannot be used here; rows are read
    // from fb's own table.
    list.reset();
    stack = std::make_shared<NavigationController>(fb);
    show(stack);
    advanceTime(0.1);
    EXPECT_EQ(fb->myContact()->picture(), "https://pics.example/me.png");

    // Switched on after the request for our own profile has been answered, so the single held
    // entry below is the one for 1001.
    social->holdGraph = true;
    messageFrom("1001", "hello?");
    EXPECT_TRUE(fb->hasContactWithId("1001"));
    EXPECT_TRUE(sentContains("to='larkrow_vessel_1001@chat.test' type='subscribe'"));
    EXPECT_EQ(fb->tableView->numberOfRowsInSection(1), 0);  // hidden until the graph answers
    ASSERT_EQ(social->held.size(), 1u);
    // Runs the answer by hand. It fills in the name and picture and shows the contact, which moves
    // the offline row count from 0 to 1.
    social->held[0]();
    advanceTime(0.5);
    ASSERT_EQ(fb->tableView->numberOfRowsInSection(1), 1);
    auto* cell = dynamic_cast<ContactCell*>(fb->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel->text(), "Rita");
    EXPECT_EQ(fb->contactList().contactWithId("1001")->picture(), "https://pics.example/1001.png");

    // A roster entry without a usable picture is named; one that is no social-network id goes nowhere.
    social->holdGraph = false;
    // Remembers the count so that the check below can prove exactly one further request, the one
    // for 1002. The ids abc/../me and x1 must be rejected before they become part of a request
    // path.
    size_t asked = social->asked.size();
    fb->contactReceivedName("1002", std::nullopt);
    fb->contactReceivedName("abc/../me", std::nullopt);
    messageFrom("x1", "spam");
    // Answers are posted to the run loop again, so time must pass before Sam's name is there.
    advanceTime(0.5);
    EXPECT_EQ(social->asked.size(), asked + 1);
    EXPECT_EQ(fb->contactList().contactWithId("1002")->name(), "Sam");
    EXPECT_EQ(fb->contactList().contactWithId("1002")->picture(), "");
    EXPECT_FALSE(fb->hasContactWithId("abc/../me"));
    EXPECT_FALSE(fb->hasContactWithId("x1"));
    EXPECT_FALSE(sentContains("larkrow_vessel_1002@chat.test' type='subscribe'"));  // roster entries are followed already

    // The picker is presented over the list.
    ASSERT_TRUE(tapView("navigationRightButton"));
    advanceTime(0.5);
    // The controller on screen must be the very one that friendPickerController returns, not a
    // second picker.
    EXPECT_EQ(fb->presentedViewController(), fb->friendPickerController().get());
}

}  // namespace
}  // namespace qm
