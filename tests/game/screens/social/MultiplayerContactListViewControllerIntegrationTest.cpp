// The friend list embedded in a stand-in of the play-with-friends screen, against the
// loopback ranking server (real HTTP), a scripted social network and a chat client fed
// stanzas: who gets in (added friends, social friends who play, strangers the ranking
// server can name; never the player himself), the challenge button's states, the last
// message's two forms, the banners, the swipe's delete button and deleting.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/FriendMatchMaker.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/social/MultiplayerContactCell.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "libs/chat/ChatViewController.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatSocialNetwork.h"
#include "libs/social/BRMFacebookCache.h"
#include "libs/social/BRMFacebookSession.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/Platform.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "platform/headless/ScriptedSocialNetwork.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "support/RankingServer.h"
#include "support/SilentServer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NotificationBannerView.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace qm {
namespace {

using List = MultiplayerContactListViewController;
using Cell = MultiplayerContactCell;

// The play-with-friends screen as the list sees it: its matchmaker, whether it shows, and what it heard.
class FriendsScreen : public ViewController, public MultiplayerContactListParent, public FriendMatchMakerParent {
public:
    // The matchmaker gets this screen as its parent, so a challenge arriving over the chat ends in
    // handleMatchInvite and can be read from heard.
    explicit FriendsScreen(LarkChatManager& chat) : maker(this, FriendMatchMakerParentKind::FriendsScreen, chat) {}
    FriendMatchMaker* friendMatchMaker() override { return &maker; }
    // The list asks this before raising a banner; a test sets active to false to play a screen
    // that is out of sight.
    bool isActive() const override { return active; }
    // Each callback leaves a short text, so one list holds both what was called and in which
    // order. The tests compare these texts literally.
    void invitePlayer(const std::string& id) override { heard.push_back("invite " + id); }
    void handleMatchInvite(const std::string& id) override { heard.push_back("challenged by " + id); }
    void handleFinishPopulatingContacts() override { heard.push_back("finished"); }
    void checkLabelNoFriendsWereFound() override { heard.push_back("check label"); }
    // The interfaces demand these callbacks, but no test here follows a challenge as far as a
    // match.
    void startMatchWithFriendGamecenterIDWithToken(const std::string&, uint32_t) override {}
    void handleMatchCancel(const std::string&) override {}
    void handleMatchReject() override {}
    void cancelChallenge() override {}

    FriendMatchMaker maker;
    bool active = true;
    std::vector<std::string> heard;
};

// Real list, chat client and ranking client, with scripted services around them. Much of what they
// use is a shared instance, so SetUp and TearDown both reset them; otherwise friends, names or
// requests of one test would show up in another.
class MultiplayerContactListIntegrationTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        LarkChatDatabase::resetSharedInstance();
        NotificationBannerView::reset();
        // The scripted services are put into the platform before the session, cache and game
        // center instances are reset, so whatever is created afterwards finds them.
        games = std::make_shared<ScriptedGameCenter>();
        Platform::shared().gameCenter = games;
        social = std::make_shared<ScriptedSocialNetwork>(std::make_shared<MemorySecureStore>());
        Platform::shared().socialNetwork = social;
        BRMFacebookSessionWithCache::resetInstance();
        BRMFacebookSession::resetInstance();
        BRMFacebookCache::resetInstance();
        LarkChatSocialNetwork::setShared(nullptr);
        SingletonGameCenter::resetInstance();
        ASSERT_TRUE(test::serveSharedRankingManager(ranking));
        // The chat reads its server from the settings, so they must point to the local one before
        // the client connects.
        chatServer.pointChatSettingsHere();
        // Without its prefix this id is "me", the id the chat connects with below. That match is
        // how the player can be told from his friends.
        RecordsManager::sharedRecordsManager().setMultiplayer_gamecenterID("G:me");
        chat = std::make_unique<LarkChatManager>();
        // The token becomes the front part of every chat address, so address() has to build its
        // names with the same text.
        chat->setAppToken("larkrow_vessel");
        ASSERT_TRUE(chat->connectWithIDAndNickname("me", "Me"));
        screen = std::make_shared<FriendsScreen>(*chat);
        // The screen gets a plain view by hand, which openList later uses as the list's superview.
        screen->setView(std::make_shared<View>(Rect{0, 0, 568, 320}));
        window->setRootViewController(screen);
    }
    void TearDown() override {
        // The order follows the pointers: the list was given raw pointers to the chat and the
        // screen, and the screen's matchmaker was built on the chat. So the list goes first, then
        // the screen, then the chat.
        list.reset();
        window->setRootViewController(nullptr);
        screen.reset();
        chat.reset();
        ranking.stop();
        NotificationBannerView::reset();
        LarkChatSocialNetwork::setShared(nullptr);
        BRMFacebookSessionWithCache::resetInstance();
        BRMFacebookSession::resetInstance();
        BRMFacebookCache::resetInstance();
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        LarkChatDatabase::resetSharedInstance();
        // Drops the chat settings that SetUp pointed at the local server.
        Settings::reset();
        GameScreenTest::TearDown();
    }

    // Replaces the stored friends as a whole. Call it before openList, since the list takes its
    // added friends from the record when it is populated.
    void addedFriends(const std::vector<std::pair<std::string, std::string>>& friends) {
        Contacts added;
        for (const auto& [id, name] : friends) {
            auto c = Contact::contactWithId(id);
            c->setName(name);
            added.push_back(c);
        }
        RecordsManager::sharedRecordsManager().setAddedFriendsContactList(added);
    }
    // The session opens asynchronously, so the run loop turns until the handler reports it open,
    // for at most 5 s. A failed assertion here ends this helper, not the calling test.
    void logIn() {
        bool open = false;
        BRMFacebookSessionWithCache::instance().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
            true, {}, "000000000000000", "", [&open](bool isOpen, const BRMFacebookSession::Error&) { open = isOpen; });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return open; }, 5));
    }
    // The list embedded in the screen, its roster loaded.
    void openList(bool populate = true) {
        list = std::make_shared<List>(chat.get(), screen.get());
        list->view()->setFrame(Rect{0, 0, 568, 320});
        screen->view()->addSubview(list->view());
        // Called by hand in place of the chat's signal that the roster has arrived; this is what
        // makes the list gather its friends.
        if (populate) list->didFinishPopulatingContacts();
        settle();
    }
    // Brings the list to rest in two passes. Ranking requests are waited out first, then the clock
    // moves and the tables are laid out. Laying out creates rows, which can ask the server again,
    // so a second wait and a short step let those answers arrive too.
    void settle(double seconds = 0.5) {
        // Stops at the first idle moment and gives up after 40 tries, so a stuck request cannot
        // hang the test for ever.
        for (int i = 0; i < 40 && !waitIdle(); ++i) advance(0.01);
        advance(seconds);
        window->layoutIfNeeded();
        list->tableView->layoutIfNeeded();
        waitIdle();
        advance(0.05);
    }
    bool waitIdle() {
        // The requests use real HTTP and need real time, so this turns the run loop instead of
        // moving the test clock. The count is read again afterwards because the wait may have
        // ended by its 10 s limit.
        RunLoop::main().runUntil([] { return SingletonRankingManager::getInstance().requestsInFlight() == 0; }, 10);
        return SingletonRankingManager::getInstance().requestsInFlight() == 0;
    }
    // Online friends come before offline ones, so the order changes with presence; a test with
    // several friends sorts the result or counts it.
    std::vector<std::string> ids() {
        std::vector<std::string> all = list->onlineContactIds();
        for (auto& id : list->offlineContactIds()) all.push_back(id);
        return all;
    }
    // A full chat address: token and id joined by an underscore, then the host and the device
    // part. The list has to strip all of this to get back to "bob".
    static std::string address(const std::string& id) { return "larkrow_vessel_" + id + "@chat.test/phone"; }
    void presence(const std::string& id, const std::string& type = "") {
        // In the chat protocol a presence without a type means available, so the attribute is left
        // out for a friend coming online and set to "unavailable" when he leaves.
        chat->receiveStanza("<presence from='" + address(id) + "'" + (type.empty() ? "" : " type='" + type + "'") + "/>");
        settle(0.1);
    }
    void messageFrom(const std::string& id, const std::string& text) {
        // The text goes into the stanza as it is, so it must not contain characters that mean
        // something in XML.
        chat->receiveStanza("<message type='chat' from='" + address(id) + "'><body>" + text + "</body></message>");
        settle(0.1);
    }
    void challengeFrom(const std::string& id) {
        // Each challenge carries a fresh id, so two challenges from one friend are not taken for
        // the same one.
        chat->receiveStanza("<message type='custom_match_invite' from='" + address(id) + "' to='" + address("me") +
                            "'><body><invitation_uuid>" + FriendMatchMaker::uuid() + "</invitation_uuid></body></message>");
        settle(0.1);
    }
    // Looks the row up afresh on each call. A presence change can move a friend to the other
    // section, so tests ask again instead of keeping an old pointer. The result can be null.
    Cell* cell(const std::string& id) { return list->cellForContactId(id); }

    std::shared_ptr<ScriptedGameCenter> games;
    std::shared_ptr<ScriptedSocialNetwork> social;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
    test::SilentServer chatServer;
    std::unique_ptr<LarkChatManager> chat;
    std::shared_ptr<FriendsScreen> screen;
    std::shared_ptr<List> list;
};

TEST(MultiplayerContactListText, BannerDurationsAndCutsCountCharacters) {
    // The numbers fit 3 s plus a tenth of a second per character, with a limit of 6 s: 20
    // characters give 5, an empty text 3, and 100 would give 13 but are held at 6.
    EXPECT_DOUBLE_EQ(List::messageBannerDuration(std::string(100, 'x')), 6.0);
    EXPECT_DOUBLE_EQ(List::messageBannerDuration(std::string(20, 'x')), 5.0);
    EXPECT_DOUBLE_EQ(List::messageBannerDuration(""), 3.0);
    // Five characters give 3.5 s. Counted as the ten bytes they take in UTF-8, they would give 4.
    EXPECT_DOUBLE_EQ(List::messageBannerDuration("ééééé"), 3.5);  // characters, not bytes
    EXPECT_EQ(List::bannerText("short"), "short");
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "é";
    const std::string cut = List::bannerText(longText);
    // Each é takes two bytes, so the kept characters count double, and the three dots are added on
    // top of the limit. Cutting by bytes could split a character in half.
    EXPECT_EQ(cut.size(), List::kMaxBannerCharacters * 2 + 3);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(chatIdForGameCenterId("G:123"), "123");
    // An id that is just the prefix leaves an empty chat id, which callers must not take for a
    // friend.
    EXPECT_EQ(chatIdForGameCenterId("G:"), "");
}

// Two sources meet here: the stored added friends and the social network's friends, whom the
// ranking server turns into game ids. The player is planted in both, as an added friend and as
// social id 1004, and must be dropped from each.
TEST_F(MultiplayerContactListIntegrationTest, AddedAndSocialFriendsAreListedAndThePlayerNeverIs) {
    addedFriends({{"bob", "Bob"}, {"me", "Myself"}});
    ranking.addPlayer("G:bob", 1200);
    ranking.addPlayer("G:sue", 900, "1001");   // a social friend with a name on the network
    ranking.addPlayer("G:tom", 800, "1002");   // a social friend the network does not name: his alias
    ranking.addPlayer("", 700, "1003");        // no Game Center id: not added
    ranking.addPlayer("G:me", 600, "1004");    // the player himself among his friends' answer
    games->setPlayer({"G:tom", "Tommy"});
    social->setGraphResponder([](const ScriptedSocialNetwork::GraphCall& call) -> ScriptedSocialNetwork::GraphAnswer {
        // The friend query returns five rows. The one whose uid is a text is skipped with a
        // warning, and the other four go on to the ranking server.
        if (call.path == "fql" && call.parameters.count("q") && call.parameters.at("q") == List::kFriendsQuery) {
            Value data = Value::array();
            for (Value uid : {Value(int64_t(1001)), Value("not a number"), Value(int64_t(1002)), Value(int64_t(1003)),
                              Value(int64_t(1004))}) {
                Value row = Value::dictionary();
                row.set("uid", uid);
                data.push(row);
            }
            Value answer = Value::dictionary();
            answer.set("data", data);
            return {answer, std::nullopt};
        }
        // Only 1001 gets a name. The request for 1002 ends in the error below, so that friend's
        // name falls back to his Game Center alias, "Tommy".
        if (call.path == "/1001/?fields=id,name,picture") {
            Value answer = Value::dictionary();
            answer.set("name", "Sue %s%n");
            return {answer, std::nullopt};
        }
        return {std::nullopt, SocialError{"unknown", 803}};
    });
    logIn();
    // Capture starts before the list opens, because both warnings are logged while it is being
    // filled.
    test::LogCapture logs(LogLevel::Warning);
    openList();
    settle(0.5);
    std::vector<std::string> listed = ids();
    // Sorted because the order in which the answers arrive is not part of the rule being tested.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"bob", "sue", "tom"}));
    EXPECT_EQ(list->getNameWithFriendID("sue"), "Sue %s%n");  // a name is text, never a format
    EXPECT_EQ(list->getNameWithFriendID("tom"), "Tommy");
    EXPECT_EQ(list->getNameWithFriendID("me"), std::nullopt);
    EXPECT_TRUE(list->hasPopulatedContacts());
    // Accepted social friends are also written to the record, under the chat id without its
    // prefix; the player is kept out there as well.
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().hasFacebookFriendWithId("sue"));
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().hasFacebookFriendWithId("me"));
    EXPECT_TRUE(logs.contains("\"uid\" is not a number"));
    EXPECT_TRUE(logs.contains("no \"game_center_id\""));
    // The no-friends check follows 3 s after the last addition.
    screen->heard.clear();
    // Just past the 3 s delay. heard was emptied first, so the entry found must come from this
    // wait.
    advance(3.1);
    EXPECT_NE(std::find(screen->heard.begin(), screen->heard.end(), "check label"), screen->heard.end());

    // Trophies from the ranking server, with thousands formatting.
    ASSERT_TRUE(cell("bob"));
    EXPECT_FALSE(cell("bob")->labelTrophies->isHidden());
    EXPECT_EQ(cell("bob")->labelTrophies->text(), "1,200");
    EXPECT_EQ(cell("sue")->nameLabel->text(), "Sue %s%n");

    // A roster entry or a message mapping back to the player adds nothing.
    list->oldContactReceived("me");
    // The capital letters check that the player is recognised whatever the case of his id.
    list->newContactReceived("ME");
    settle();
    EXPECT_EQ(ids().size(), 3u);
}

// The parent waits for the list to be complete before it can say that no friends were found. A
// query that cannot run or answers badly must therefore still finish the job, and bob, who comes
// from the record, must stay.
TEST_F(MultiplayerContactListIntegrationTest, AFailedSocialQueryStillCompletesTheList) {
    // Logged out: the query cannot run, the list still counts as complete and the label is checked.
    addedFriends({{"bob", "Bob"}});
    openList();
    EXPECT_TRUE(list->hasPopulatedContacts());
    EXPECT_EQ(ids(), std::vector<std::string>{"bob"});
    advance(3.1);
    EXPECT_NE(std::find(screen->heard.begin(), screen->heard.end(), "check label"), screen->heard.end());

    // An answer without "data" adds nobody and completes too.
    social->setGraphResponder([](const ScriptedSocialNetwork::GraphCall&) -> ScriptedSocialNetwork::GraphAnswer {
        return {Value::dictionary(), std::nullopt};
    });
    // Logged in this time, so the query really runs and meets the answer without data.
    logIn();
    test::LogCapture logs(LogLevel::Warning);
    // Populates the same list a second time. Bob is already there and must not appear twice.
    list->didFinishPopulatingContacts();
    settle();
    EXPECT_TRUE(logs.contains("no \"data\" list"));
    EXPECT_EQ(ids(), std::vector<std::string>{"bob"});
}

TEST_F(MultiplayerContactListIntegrationTest, AStrangerIsListedOnlyWhenTheRankingServerKnowsHim) {
    // The server knows the prefixed id, while the message below comes from the plain chat id; the
    // list has to join the two before it can show a name.
    ranking.addPlayer("G:ann", 100);
    games->setPlayer({"G:ann", "Annie"});
    openList();
    messageFrom("ann", "hello");
    messageFrom("ghost", "boo");  // unknown to the ranking server: stays hidden
    settle();
    EXPECT_EQ(ids(), std::vector<std::string>{"ann"});
    EXPECT_EQ(list->getNameWithFriendID("ann"), "Annie");
    // An unlisted sender gives no name at all, not an empty one, so a caller can tell him from a
    // nameless friend.
    EXPECT_EQ(list->getNameWithFriendID("ghost"), std::nullopt);
}

// Three looks of the button are told apart: full and enabled for an online friend, 0.2 and
// disabled for an offline one, and 0 and disabled while a challenge is pending in either
// direction.
TEST_F(MultiplayerContactListIntegrationTest, TheChallengeButtonFollowsPresenceAndPendingChallenges) {
    addedFriends({{"bob", "Bob"}, {"cat", "Cat"}});
    openList();
    presence("bob");
    ASSERT_TRUE(cell("bob") && cell("cat"));
    struct Expect {
        const char* id;
        float alpha;
        bool enabled;
    };
    // The row is looked up for each expectation, so the check holds after a friend has changed
    // sections. An assertion failing in here leaves the lambda, not the test.
    auto check = [&](std::initializer_list<Expect> expected, const char* when) {
        for (const Expect& e : expected) {
            SCOPED_TRACE(std::string(when) + " " + e.id);
            ASSERT_TRUE(cell(e.id));
            EXPECT_FLOAT_EQ(cell(e.id)->actionButton->alpha(), e.alpha);
            EXPECT_EQ(cell(e.id)->actionButton->isEnabled(), e.enabled);
        }
    };
    check({{"bob", 1, true}, {"cat", 0.2f, false}}, "online, offline");

    // Bob challenges the player: the parent hears it, the row hides the button; no banner while the screen shows.
    challengeFrom("bob");
    // The challenge travels from the chat through the matchmaker to the parent, and the list
    // changes the row on its side.
    EXPECT_NE(std::find(screen->heard.begin(), screen->heard.end(), "challenged by bob"), screen->heard.end());
    check({{"bob", 0, false}}, "challenged");
    EXPECT_EQ(NotificationBannerView::visibleBanner(), nullptr);

    // The player's own challenge to Cat, once she is online, hides hers too.
    presence("cat");
    ASSERT_TRUE(screen->maker.sendMatchInvitationToWithMessage("cat", ""));
    // The invitation was sent straight through the matchmaker, past the list, so the row must be
    // told to read its state again. The same holds for the removed invite further down.
    list->resetCell("cat");
    check({{"cat", 0, false}}, "own challenge");

    // The button of an online friend asks the parent to invite; an offline one's does nothing.
    screen->maker.removeInvitesWithPlayerID("bob");
    list->resetCell("bob");
    check({{"bob", 1, true}}, "challenge gone");
    cell("bob")->sendInvite();
    presence("bob", "unavailable");
    ASSERT_TRUE(cell("bob"));
    check({{"bob", 0.2f, false}}, "gone offline");
    cell("bob")->sendInvite();
    // sendInvite was called twice, once online and once offline, and exactly one call may reach
    // the parent.
    EXPECT_EQ(std::count(screen->heard.begin(), screen->heard.end(), "invite bob"), 1);
}

// The two labels swap roles: a message from 13 hours ago puts its text into the date label and
// leaves the other empty, while one from 5 minutes ago shows time and text in the message label.
TEST_F(MultiplayerContactListIntegrationTest, TheLastMessageShowsItsTimeWhenRecentAndItsTextWhenOld) {
    addedFriends({{"bob", "Bob"}});
    openList();
    ASSERT_TRUE(cell("bob"));
    const double now = Clock::shared().now();
    Cell& row = *cell("bob");
    row.setLastMessageWithDate("old news", now - 13 * 3600);
    EXPECT_EQ(row.lastMessageDateLabel->text(), "old news");
    EXPECT_EQ(row.lastMessageLabel->text(), "");
    // Emptied in between, so the second message is not judged against what the first one left.
    row.clearMessage();
    row.setLastMessageWithDate("see you %s", now - 5 * 60);
    // The percent sign in the message must come through unchanged: the text is joined to the time,
    // not used as a format.
    EXPECT_EQ(row.lastMessageLabel->text(), Cell::contactMessageDateFormatterInstance(now - 5 * 60) + ": see you %s");
    EXPECT_EQ(row.lastMessageDateLabel->text(), "");
    EXPECT_EQ(Cell::contactMessageDateFormatterInstance(now).size(), 5u);  // "HH:mm"
    EXPECT_EQ(Cell::contactMessageDateFormatterInstance(now)[2], ':');
}

// While the player is on the friends screen the rows already show the news, so banners are for the
// time he is elsewhere. They carry the friend's name as title, which is why a sender without a
// name in the list gets none.
TEST_F(MultiplayerContactListIntegrationTest, BannersShowOnlyWhileTheScreenIsAwayAndOnlyForKnownFriends) {
    addedFriends({{"bob", "Bob"}});
    openList();
    screen->active = false;
    struct Case {
        std::string text;
        double seconds;
    } cases[] = {{std::string(100, 'a'), 6.0}, {std::string(20, 'b'), 5.0}};
    for (const Case& c : cases) {
        // Clears the banner of the round before, so the one found belongs to this message.
        NotificationBannerView::reset();
        messageFrom("bob", c.text);
        NotificationBannerView* banner = NotificationBannerView::visibleBanner();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->text(), "Bob");
        EXPECT_EQ(banner->detail(), c.text);
        EXPECT_DOUBLE_EQ(banner->duration(), c.seconds);
    }
    // Presence and a friend's challenge: 4 s each.
    NotificationBannerView::reset();
    presence("bob");
    ASSERT_NE(NotificationBannerView::visibleBanner(), nullptr);
    EXPECT_EQ(NotificationBannerView::visibleBanner()->detail(), "is online.");
    EXPECT_DOUBLE_EQ(NotificationBannerView::visibleBanner()->duration(), 4.0);
    NotificationBannerView::reset();
    challengeFrom("bob");
    ASSERT_NE(NotificationBannerView::visibleBanner(), nullptr);
    EXPECT_EQ(NotificationBannerView::visibleBanner()->detail(), "has challenged you!");

    // A stranger's challenge reaches the screen but raises no banner.
    NotificationBannerView::reset();
    screen->heard.clear();
    screen->maker.removeInvitesWithPlayerID("bob");  // one received challenge at a time
    challengeFrom("stranger");
    // Comparing the whole list shows that the challenge was passed on once and that nothing else
    // was.
    EXPECT_EQ(screen->heard, std::vector<std::string>{"challenged by stranger"});
    EXPECT_EQ(NotificationBannerView::visibleBanner(), nullptr);

    // An oversized message: the banner's text is cut, its time still 6 s.
    NotificationBannerView::reset();
    messageFrom("bob", std::string(900, 'z'));
    ASSERT_NE(NotificationBannerView::visibleBanner(), nullptr);
    // 900 characters are cut to the limit plus three dots. These letters take one byte each, so
    // the size in bytes equals the count of characters.
    EXPECT_EQ(NotificationBannerView::visibleBanner()->detail().size(), List::kMaxBannerCharacters + 3);
    EXPECT_DOUBLE_EQ(NotificationBannerView::visibleBanner()->duration(), 6.0);
}

// The delete button borrows the place of the challenge button: while one shows, the other is
// transparent and disabled, so a tap cannot reach both.
TEST_F(MultiplayerContactListIntegrationTest, ASwipeRevealsTheDeleteButtonForFourSecondsAndDeletingRemovesTheFriend) {
    addedFriends({{"bob", "Bob"}, {"cat", "Cat"}});
    openList();
    presence("bob");
    ASSERT_TRUE(cell("bob"));
    // Taken after the presence change, which may move the row; the same row is then followed up to
    // the deletion.
    Cell* row = cell("bob");
    row->didSwipe();
    // Gives the fade time to end, since the alpha values are compared exactly.
    advance(0.4);
    EXPECT_TRUE(row->isShowingDeleteButton());
    EXPECT_FLOAT_EQ(row->deleteButton->alpha(), 1);
    EXPECT_TRUE(row->deleteButton->isEnabled());
    EXPECT_FLOAT_EQ(row->actionButton->alpha(), 0);
    EXPECT_FALSE(row->actionButton->isEnabled());
    // It hides itself 4 s after the swipe; the challenge button comes back.
    advance(3.5);
    // 0.4 + 3.5 makes 3.9 s since the swipe, just short of the limit. The next 0.2 s brings it to
    // 4.1 and past it.
    EXPECT_TRUE(row->isShowingDeleteButton());
    advance(0.2);
    EXPECT_FALSE(row->isShowingDeleteButton());
    EXPECT_FLOAT_EQ(row->deleteButton->alpha(), 0);
    EXPECT_FALSE(row->deleteButton->isEnabled());
    EXPECT_FLOAT_EQ(row->actionButton->alpha(), 1);
    EXPECT_TRUE(row->actionButton->isEnabled());
    // Swiped again before the 4 s, it hides at once and nothing is left pending.
    row->didSwipe();
    advance(1);
    row->didSwipe();
    EXPECT_FALSE(row->isShowingDeleteButton());
    // The removal waiting from the first swipe must be cancelled. Left running, it would hide the
    // button too early after the next swipe.
    EXPECT_FALSE(row->hasPendingDeleteButtonRemoval());

    // Deleting: gone from the stored added friends and from the list.
    row->didSwipe();
    advance(0.4);
    // The row may be gone after this, so the checks below go to the record and the list, not to
    // the old pointer.
    row->deleteUser();
    settle();
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().hasAddedFriendWithId("bob"));
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().hasAddedFriendWithId("cat"));
    EXPECT_EQ(ids(), std::vector<std::string>{"cat"});
    EXPECT_EQ(list->getNumberOfContacts(), 1);
}

TEST_F(MultiplayerContactListIntegrationTest, EmbeddedTheListHasNoBarAndOpensTheChatOverItsParent) {
    addedFriends({{"bob", "Bob"}});
    openList();
    // Passes both when there is no bar at all and when there is one that is not part of any view.
    EXPECT_EQ(list->navigationBar() ? list->navigationBar()->superview() : nullptr, nullptr);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0) + list->tableView->numberOfRowsInSection(1), 1);
    // No presence has come from Bob, so he is the first row of the offline section.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView, IndexPath::forRow(0, ContactListViewController::kOfflineSection));
    settle();
    // The chat must be presented by the embedding screen, not by the list. The cast gives null for
    // any other kind of screen, which the assertion then reports.
    auto* chatScreen = dynamic_cast<ChatViewController*>(screen->presentedViewController());
    ASSERT_NE(chatScreen, nullptr);
    EXPECT_EQ(chatScreen->contact()->id(), "bob");
}

// The ranking client keeps one friend record for the match at hand. The rows use the same client
// for their trophies, so their requests must bring back Bob's 1,200 without replacing Zed's
// record.
TEST_F(MultiplayerContactListIntegrationTest, TheRowsLookupsLeaveTheOpponentsRecordAlone) {
    // The record of the friend a match is about stays the ranking client's, whatever the rows fetch.
    ranking.addPlayer("G:zed", 5, "7777");
    ranking.addPlayer("G:bob", 1200);
    bool cached = false;
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        "G:zed", false, [&](const std::optional<Value>& record, const std::optional<std::string>&) { cached = bool(record); });
    // Waits until Zed's record is stored; otherwise the rows' requests could run first and the
    // final check would prove nothing.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return cached; }, 10));
    addedFriends({{"bob", "Bob"}});
    openList();
    // Forces one more request for Bob after those made on opening, so a refresh is covered as well
    // as the first load.
    list->forceUpdateCell("bob");
    settle();
    ASSERT_TRUE(cell("bob"));
    EXPECT_EQ(cell("bob")->labelTrophies->text(), "1,200");
    ASSERT_TRUE(SingletonRankingManager::getInstance().friendData());
    EXPECT_EQ((*SingletonRankingManager::getInstance().friendData())["game_center_id"].text(), "G:zed");
}

}  // namespace
}  // namespace qm
