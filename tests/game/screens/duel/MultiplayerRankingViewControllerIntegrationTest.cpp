// The ranking screen against the loopback ranking server: the player's place in the
// world ("#n" with the first load's scroll, or the tenth he stands in), the rows'
// positions with ties, the friends tab, the tab buttons and the lists that fail.
#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/MultiplayerRankingCell.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "libs/social/BRMFacebookCache.h"
#include "libs/social/BRMFacebookSession.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "platform/headless/ScriptedSocialNetwork.h"
#include "support/GameScreenTest.h"
#include "support/RankingServer.h"
#include "support/SocialTestSupport.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace qm {
namespace {

// The id of the scripted game center's default player. Server entries under this id count as the
// player's own.
constexpr const char* kMe = "G:1000000001";
// Yellow marks the player's own row, white the others.
const Color kYellow{1, 0.85f, 0.1f, 1}, kWhite{1, 1, 1, 1};

// Puts the ranking screen on a bare parent view, with a scripted game center for the player's
// identity and a ranking server that each test fills before opening the screen.
class MultiplayerRankingViewControllerIntegrationTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        // The service is in place before the shared object is reset, so the new instance made
        // below works with it.
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        ASSERT_TRUE(test::serveSharedRankingManager(server));
        SingletonGameCenter::getInstance().authenticateLocalUser();
        // Gives the sign-in time to be answered before any screen is opened.
        advance(0.1);
        home = std::make_shared<ViewController>();
        home->setView(std::make_shared<View>(Rect{0, 0, 568, 320}));
        window->setRootViewController(home);
        screen = std::make_shared<MultiplayerRankingViewController>();
        AppDelegate::sharedAppDelegate().setControladorRanking(screen);
    }
    // The window, the app delegate and the fixture let go of the views first; the server and the
    // shared managers they use go afterwards.
    void TearDown() override {
        window->setRootViewController(nullptr);
        AppDelegate::sharedAppDelegate().setControladorRanking(nullptr);
        screen.reset();
        home.reset();
        server.stop();
        ABTestManagerSniper::resetShared();
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        Settings::reset();
        GameScreenTest::TearDown();
    }
    // Others on the server: n players with scores from `top` down by one.
    void others(int n, long long top) {
        // Scores fall by one, so there are no ties: others(6, 5000) gives 5000 down to 4995.
        for (int i = 0; i < n; ++i) server.addPlayer("G:" + std::to_string(2000000 + i), top - i);
    }
    // Opened as the lobby opens it.
    void open() {
        screen->view()->setFrame(Rect{0, 0, 568, 320});
        home->view()->addSubview(screen->view());
        // Called once the view is in its parent. This starts the loading, so server data and test
        // groups must be set before open().
        screen->setup();
    }
    // Answers come over a real connection, so tests wait for a condition and not for a fixed time.
    // False means that the limit passed first.
    bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }
    // Takes any text as the answer. A label that already has text must be emptied beforehand, or
    // the wait ends at once.
    bool waitForLabel() {
        return waitFor([&] { return !screen->labelPlayerRanking->text().empty(); });
    }
    // Runs 20 steps of 0.05, one second in all, for animations and reloads, then lays out the view
    // so that the rows have cells.
    void settle() {
        for (int i = 0; i < 20; ++i) advance(0.05);
        screen->view()->layoutIfNeeded();
    }
    // Null when the table has no cell for the row or one of another class, so the result needs a
    // check before its labels are read.
    MultiplayerRankingCell* cellAt(TableView& table, int row) {
        return dynamic_cast<MultiplayerRankingCell*>(table.cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }

    std::shared_ptr<ScriptedGameCenter> service;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
    std::shared_ptr<ViewController> home;
    std::shared_ptr<MultiplayerRankingViewController> screen;
};

// The expected values fit counting the players ahead: rank 100 of 1000 has 99 ahead and is in the
// first tenth, rank 101 has 100 ahead and is in the second. This also puts 1 of 1 in the top 10. A
// rank beyond the count stays at 100, and a rank below 1 or an empty ranking has no answer.
TEST(MultiplayerRankingTopPercent, TellsTheTenthTheRankFallsInAndNothingWithoutAPlace) {
    struct Case {
        int64_t rank;
        int count;
        std::optional<int> percent;
    } cases[] = {{1, 1000, 10}, {100, 1000, 10}, {101, 1000, 20}, {1000, 1000, 100}, {1001, 1000, 100},
                 {1, 1, 10},     {5, 0, std::nullopt}, {0, 1000, std::nullopt}, {-3, 1000, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(MultiplayerRankingViewController::topPercent(c.rank, c.count), c.percent) << c.rank << " of " << c.count;
}

TEST(MultiplayerRankingCellText, NamesThePositions) {
    EXPECT_EQ(MultiplayerRankingCell::positionText(1), "1st");
    EXPECT_EQ(MultiplayerRankingCell::positionText(2), "2nd");
    EXPECT_EQ(MultiplayerRankingCell::positionText(3), "3rd");
    EXPECT_EQ(MultiplayerRankingCell::positionText(4), "4th");
    EXPECT_EQ(MultiplayerRankingCell::positionText(21), "21th");
    // Podium places have a bar of their own; a place such as 9 gets the plain one.
    EXPECT_EQ(MultiplayerRankingCell::backgroundFor(1), "Multiplayer_ranking_bar_1st.png");
    EXPECT_EQ(MultiplayerRankingCell::backgroundFor(3), "Multiplayer_ranking_bar_3rd.png");
    EXPECT_EQ(MultiplayerRankingCell::backgroundFor(9), "Multiplayer_ranking_bar.png");
}

// With 3000 players a tenth is 300 places. Score 99751 has 249 players above it, place 250, so TOP
// 10%. Score 99700 has 300 above, place 301, the first of the second tenth. Score 0 is last, so
// TOP 100%.
TEST_F(MultiplayerRankingViewControllerIntegrationTest, APlayerOutsideTheBestTwoHundredReadsHisTenth) {
    // 2999 others from 100000 trophies down; the player's score puts him 250th, 301st or last of 3000.
    struct Case {
        long long score;
        std::string label;
    } cases[] = {{100000 - 249, "You: TOP 10%"}, {100000 - 300, "You: TOP 20%"}, {0, "You: TOP 100%"}};
    // The fixture's server is not needed; each case starts its own.
    server.stop();
    // One server per score: the first world load asks the player's record afresh each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::RankingServer one{"abcdefghijklmn", "secretx"};
        ASSERT_TRUE(one.start());
        for (int i = 0; i < 2999; ++i) one.addPlayer("G:" + std::to_string(2000000 + i), 100000 - i);
        one.addPlayer(kMe, c.score);
        // The address is set before the manager is reset, so that the new manager asks this case's
        // server.
        Settings::shared().set("ranking.baseUrl", one.baseUrl());
        SingletonRankingManager::reset();
        SingletonRankingManager::getInstance().setHttp(std::make_shared<CurlHttp>());
        // Loads the view, without which the label in the next line would not exist yet.
        screen->view();
        // The label keeps the words of the previous case, which waitForLabel() would take for the
        // new answer.
        screen->labelPlayerRanking->setText("");
        open();
        ASSERT_TRUE(waitForLabel());
        EXPECT_EQ(screen->labelPlayerRanking->text(), c.label);
        // The list stops at 200 players, and so the player needs the percentage instead of a row
        // number.
        EXPECT_EQ(screen->rankedTops().size(), 200u);
        screen->goBack();
        one.stop();
    }
}

// Six players are above and 193 below, 200 with the player himself, so the list is full and long
// enough to scroll.
TEST_F(MultiplayerRankingViewControllerIntegrationTest, SeventhPlaceReadsItsNumberAndOnlyTheFirstLoadScrolls) {
    others(6, 5000);
    server.addPlayer(kMe, 4000);
    for (int i = 0; i < 193; ++i) server.addPlayer("G:" + std::to_string(3000000 + i), 3000 - i);
    open();
    ASSERT_TRUE(waitForLabel());
    EXPECT_EQ(screen->labelPlayerRanking->text(), "You: #7");
    settle();
    TableView& table = *screen->tableViewRankingTop;
    EXPECT_EQ(table.numberOfRowsInSection(0), 200);
    // Row 7 sits at the bottom of the visible rows.
    const Rect row = table.rectForRowAtIndexPath(IndexPath::forRow(6, 0));
    // The offset that puts the lower edge of the row on the lower edge of the table: row bottom
    // minus table height, within one point for rounding.
    EXPECT_NEAR(table.contentOffset().y, row.origin.y + row.size.height - table.bounds().size.height, 1);
    ASSERT_NE(cellAt(table, 6), nullptr);
    EXPECT_EQ(cellAt(table, 6)->labelPlayerRanking->text(), "7th");
    EXPECT_EQ(cellAt(table, 6)->labelPlayerAlias->textColor(), kYellow);

    // Seen again: the rows are there before the load, so it stays where the player left it.
    table.setContentOffset(Point{0, 0});
    screen->goBack();
    // Counted before opening again, so the wait below ends on a new request and not on the first
    // one.
    const int loads = server.count("GET /api/v1/players/top");
    open();
    ASSERT_TRUE(waitFor([&] { return server.count("GET /api/v1/players/top") > loads; }));
    settle();
    // Still at the top where the test left it; a second automatic scroll would have moved it down
    // to row 7.
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_EQ(screen->labelPlayerRanking->text(), "You: #7");
}

// A place is one more than the number of players with more trophies. The two with 800 have one
// above them and are both 2nd; the player has three above him and is 4th, so 3rd is skipped.
TEST_F(MultiplayerRankingViewControllerIntegrationTest, EqualTrophiesShareAPlaceAndThePlayerIsYellow) {
    server.addPlayer("G:900", 900);
    server.addPlayer("G:800a", 800);
    server.addPlayer("G:800b", 800);
    server.addPlayer(kMe, 700);
    open();
    ASSERT_TRUE(waitForLabel());
    EXPECT_EQ(screen->labelPlayerRanking->text(), "You: #4");
    settle();
    const char* expected[] = {"1st", "2nd", "2nd", "4th"};
    for (int row = 0; row < 4; ++row) {
        MultiplayerRankingCell* cell = cellAt(*screen->tableViewRankingTop, row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->labelPlayerRanking->text(), expected[row]) << row;
        EXPECT_EQ(cell->labelPlayerAlias->textColor(), row == 3 ? kYellow : kWhite) << row;
    }
    EXPECT_EQ(cellAt(*screen->tableViewRankingTop, 0)->labelPlayerTrophies->text(), "900");
    // The spinner is taken out of its parent once the list has arrived.
    EXPECT_FALSE(screen->activityIndicatorViewTop->superview());
}

// The tab buttons depend on the test group, which is looked at on each opening: hidden on the
// first visit, shown after the group is set to 1. Without social friends the list holds the player
// alone, in first place.
TEST_F(MultiplayerRankingViewControllerIntegrationTest, TheFriendsTabIsOnlyForTheChatGroupAndHoldsThePlayerAlone) {
    server.addPlayer(kMe, 1234);
    open();
    EXPECT_TRUE(screen->buttonRankingFriends->isHidden());
    EXPECT_TRUE(screen->labelRankingFriends->isHidden());
    screen->goBack();

    ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_sniperFacebookChat, 1);
    open();
    EXPECT_FALSE(screen->buttonRankingFriends->isHidden());
    screen->goRankingFriends();
    EXPECT_EQ(screen->currentTab(), MultiplayerRankingViewController::kTabFriends);
    // Both conditions are needed: before the build starts nothing is loading either, but the list
    // is still empty.
    ASSERT_TRUE(waitFor([&] { return !screen->loadingFriends() && !screen->rankedFriends().empty(); }));
    ASSERT_EQ(screen->rankedFriends().size(), 1u);
    EXPECT_EQ(screen->rankedFriends()[0]["ranking"].asInt(), 1);
    settle();
    MultiplayerRankingCell* cell = cellAt(*screen->tableViewRankingFriends, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelPlayerRanking->text(), "1st");
    EXPECT_EQ(cell->labelPlayerAlias->textColor(), kYellow);
    // Only the table of the current tab is in the content view; the other one is taken out, not
    // hidden.
    EXPECT_EQ(screen->tableViewRankingFriends->superview(), screen->viewRankingContent.get());
    EXPECT_EQ(screen->tableViewRankingTop->superview(), nullptr);
}

TEST_F(MultiplayerRankingViewControllerIntegrationTest, PressingTheCurrentTabAgainDoesNothing) {
    server.addPlayer(kMe, 10);
    open();
    ASSERT_TRUE(waitForLabel());
    settle();
    // Taken after the first load has settled, so any rise comes from the second press.
    const int loads = server.count("GET /api/v1/players/top");
    screen->goRankingTop();
    // Gives an unwanted request a chance to show up before the counts are compared.
    settle();
    EXPECT_EQ(screen->currentTab(), MultiplayerRankingViewController::kTabTop);
    EXPECT_EQ(server.count("GET /api/v1/players/top"), loads);
}

TEST_F(MultiplayerRankingViewControllerIntegrationTest, NoRankedPlayersKeepsTheLabelAndTheSpinner) {
    // Nobody on the server: the list is empty, the label keeps its text.
    screen->view();
    // The label has text from the start, so waitForLabel() would return at once; the test waits
    // for the request to reach the server instead.
    screen->labelPlayerRanking->setText("You: #3");
    open();
    ASSERT_TRUE(waitFor([&] { return server.count("GET /api/v1/players/top") > 0; }));
    settle();
    EXPECT_EQ(screen->labelPlayerRanking->text(), "You: #3");
    EXPECT_TRUE(screen->rankedTops().empty());
    // An empty answer does not count as loaded: the spinner stays in the content view.
    EXPECT_EQ(screen->activityIndicatorViewTop->superview(), screen->viewRankingContent.get());
}

// The first entry has no game_center_id and is dropped. The second is then shown as 1st although
// the answer ranks it 2, because places are worked out from the entries that remain.
TEST_F(MultiplayerRankingViewControllerIntegrationTest, BestPlayersWithoutAnIdAreLeftOutAndNamesAreShownAsTheyStand) {
    server.setMode(test::RankingServer::Mode::Raw);
    server.setRawAnswer(R"({"players": [{"id": 1, "score": 50, "ranking": 1},
                                        {"id": 2, "score": 40, "ranking": 2, "game_center_id": "G:%s%n"}]})");
    // The percent signs would be read as directives if a name were used as a format string; the
    // name must come out unchanged.
    service->setPlayer({"G:%s%n", "%s%n%d"});
    open();
    ASSERT_TRUE(waitFor([&] { return !screen->rankedTops().empty(); }));
    settle();
    ASSERT_EQ(screen->rankedTops().size(), 1u);
    EXPECT_EQ(screen->rankedTops()[0]["game_center_id"].text(), "G:%s%n");
    MultiplayerRankingCell* cell = cellAt(*screen->tableViewRankingTop, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->labelPlayerRanking->text(), "1st");
    EXPECT_EQ(cell->labelPlayerAlias->text(), "%s%n%d");
}

// The friends tab over a scripted social network: the player "5000" and his friends who have the game.
class RankingFriendsTabTest : public MultiplayerRankingViewControllerIntegrationTest {
protected:
    void SetUp() override {
        // Runs first, since the base makes the screen and the platform services that the steps
        // below build on.
        MultiplayerRankingViewControllerIntegrationTest::SetUp();
        social = std::make_shared<ScriptedSocialNetwork>(std::make_shared<MemorySecureStore>());
        Platform::shared().socialNetwork = social;
        // After the network is set, so that sessions made from now on use the scripted one.
        resetSocial();
        // Answers two requests, the player's own profile and the friends query; others get an
        // error. It reads friends and failFriends at the moment of the call, so a test can change
        // them between visits.
        social->setGraphResponder([this](const ScriptedSocialNetwork::GraphCall& call) -> ScriptedSocialNetwork::GraphAnswer {
            if (call.path == "me") {
                Value me = Value::dictionary();
                me.set("id", "5000");
                me.set("name", "Me On Social");
                return {me, std::nullopt};
            }
            if (call.path == "/fql" && failFriends) return {std::nullopt, SocialError{"friends unavailable", 2}};
            if (call.path == "/fql") return {test::SocialTest::friendsAnswer(friends), std::nullopt};
            return {std::nullopt, SocialError{"unsupported", 100}};
        });
        // The friends tab is hidden outside this group.
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_sniperFacebookChat, 1);
    }
    void TearDown() override {
        // The screen goes first, while the sessions and the network it may be using still exist.
        screen.reset();
        resetSocial();
        social.reset();
        MultiplayerRankingViewControllerIntegrationTest::TearDown();
    }
    // Used before and after each test, so that no login or stored friends list passes from one to
    // the next.
    static void resetSocial() {
        BRMFacebookSessionWithCache::resetInstance();
        BRMFacebookSession::resetInstance();
        BRMFacebookCache::resetInstance();
    }
    void openFriends() {
        open();
        screen->goRankingFriends();
    }
    // An empty list that is not loading is also the state before the build, hence both conditions.
    bool waitForFriends() {
        return waitFor([&] { return !screen->loadingFriends() && !screen->rankedFriends().empty(); });
    }
    // Each row as "place name trophies". A row without a cell becomes "?", which fails the
    // comparison with a readable text.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (int r = 0; r < screen->tableViewRankingFriends->numberOfRowsInSection(0); ++r) {
            MultiplayerRankingCell* cell = cellAt(*screen->tableViewRankingFriends, r);
            out.push_back(cell ? cell->labelPlayerRanking->text() + " " + cell->labelPlayerAlias->text() + " " +
                                     cell->labelPlayerTrophies->text()
                               : "?");
        }
        return out;
    }

    std::shared_ptr<ScriptedSocialNetwork> social;
    // Pairs of social id and name. The id is what links a friend to a player on the ranking
    // server.
    std::vector<std::pair<std::string, std::string>> friends;
    bool failFriends = false;
};

// Friends are matched by social id and ranked with the player by trophies. Ann has 900, Bea and
// Cid share 2nd with 800, the player is 4th with 700. Dee is kept with 0 trophies although the
// server does not know her. The player appears under his social name.
TEST_F(RankingFriendsTabTest, SocialFriendsAreRankedWithThePlayerInYellow) {
    friends = {{"5001", "Ann"}, {"5002", "Bea"}, {"5003", "Cid"}, {"5004", "Dee %s%n"}};
    server.addPlayer("G:3001", 900, "5001");
    server.addPlayer("G:3002", 800, "5002");
    server.addPlayer("G:3003", 800, "5003");  // Dee is unknown to the ranking server: 0 trophies
    server.addPlayer(kMe, 700, "5000");
    openFriends();
    ASSERT_TRUE(waitForFriends());
    settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"1st Ann 900", "2nd Bea 800", "2nd Cid 800", "4th Me On Social 700",
                                                "5th Dee %s%n 0"}));
    MultiplayerRankingCell* me = cellAt(*screen->tableViewRankingFriends, 3);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->labelPlayerAlias->textColor(), kYellow);
    EXPECT_EQ(cellAt(*screen->tableViewRankingFriends, 0)->labelPlayerAlias->textColor(), kWhite);
    EXPECT_FALSE(screen->activityIndicatorViewFriends->superview());
    // The player's social id went to the ranking server.
    ASSERT_TRUE(waitFor([&] { return server.player(kMe) && server.player(kMe)->fbUid == "5000"; }));
}

// An empty friends answer is a success: the build ends with the player's own row, under his social
// name.
TEST_F(RankingFriendsTabTest, WithoutFriendsWhoPlayThePlayerIsAloneAndFirst) {
    server.addPlayer(kMe, 50);
    openFriends();
    ASSERT_TRUE(waitForFriends());
    settle();
    EXPECT_EQ(rows(), std::vector<std::string>{"1st Me On Social 50"});
}

// Three visits in one test: login refused, friends query failing, and both working. The build must
// end each time, or the spinner would stay and a later visit could not start a new one.
TEST_F(RankingFriendsTabTest, ABuildThatCannotFinishStillEndsAndALaterVisitBuildsAgain) {
    server.addPlayer(kMe, 50);
    // The login is refused: the session never opens.
    social->setLoginApproved(false);
    openFriends();
    ASSERT_TRUE(waitFor([&] { return !screen->loadingFriends(); }));
    settle();
    EXPECT_FALSE(screen->activityIndicatorViewFriends->superview());
    // Without a session there is no social name, so the row carries the alias kept in the records.
    EXPECT_EQ(rows(), std::vector<std::string>{"1st " + RecordsManager::sharedRecordsManager().multiplayer_alias() + " 50"});

    // Logged in but the friends list fails: still the player's row, and the build ends again.
    social->setLoginApproved(true);
    failFriends = true;
    // Pressing the current tab does nothing, so a new visit has to go through the other tab.
    screen->goRankingTop();
    screen->goRankingFriends();
    // The row count is 1 after the refused login too. The social name is what shows that the new
    // build has finished.
    ASSERT_TRUE(waitFor([&] {
        return !screen->loadingFriends() && screen->rankedFriends().size() == 1 &&
               screen->rankedFriends()[0]["alias"].text() == "Me On Social";
    }));
    EXPECT_FALSE(screen->activityIndicatorViewFriends->superview());

    // The next visit with the friends list back builds it afresh.
    failFriends = false;
    friends = {{"5001", "Ann"}};
    server.addPlayer("G:3001", 900, "5001");
    screen->goRankingTop();
    screen->goRankingFriends();
    // Two rows can only come from the new build, as the earlier lists had one.
    ASSERT_TRUE(waitFor([&] { return !screen->loadingFriends() && screen->rankedFriends().size() == 2; }));
    settle();
    EXPECT_EQ(rows(), (std::vector<std::string>{"1st Ann 900", "2nd Me On Social 50"}));
}

// The second press comes while the first build may still be running. It must neither start another
// friends query nor add the player a second time.
TEST_F(RankingFriendsTabTest, PressingTheFriendsTabAgainStartsNoSecondBuild) {
    server.addPlayer(kMe, 50);
    openFriends();
    const size_t calls = social->graphCalls().size();
    screen->goRankingFriends();
    ASSERT_TRUE(waitForFriends());
    settle();
    size_t friendQueries = 0;
    // The comparison adds 1 for each friends query and 0 for any other call.
    for (const auto& call : social->graphCalls()) friendQueries += call.path == "/fql";
    EXPECT_LE(friendQueries, 1u);
    EXPECT_GE(social->graphCalls().size(), calls);
    EXPECT_EQ(rows().size(), 1u);
}

}  // namespace
}  // namespace qm
