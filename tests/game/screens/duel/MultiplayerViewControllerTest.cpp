// The find-match screen on the virtual clock with the scripted match layer: the
// tutorial bot, the sign-in rendezvous, the tiers and retries, the status line,
// the analytics buckets and the duck pond.
#include "game/screens/duel/MultiplayerViewController.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Random.h"
#include "game/shell/AppDelegate.h"
#include "game/multiplayer/MultiplayerRendezvous.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Runs one real screen, presented over a bare home controller, and reads its labels, flags and
// counters after moving virtual time. The fixture wires a scripted match service into the
// platform. A test picks the path with played(), which decides between the tutorial bot and the
// ranked search, presents the screen with show() and then steps time with advance() or until().
// Some tests call the screen's handlers directly to fix an order of events that timers would not
// give. Login state and failed look-ups belong to the process rather than to the screen, so they
// are reset both before and after each test.
class MultiplayerViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:1000000001", "Sharp Eye");
        // The scripted service goes in before the singletons are reset, so whatever they look up
        // from here on is this service and not one left from an earlier test.
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        MultiplayerViewController::resetProcessState();
        // The listener captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed. Only event names are kept; the values are dropped.
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        home = std::make_shared<ViewController>();
        home->setView(std::make_shared<View>());
        window->setRootViewController(home);
        screen = std::make_shared<MultiplayerViewController>();
        AppDelegate::sharedAppDelegate().setControladorMultiplayer(screen);
    }
    void TearDown() override {
        // The window and the app delegate let go of their references first, so that the resets of
        // screen and home below can release the last ones while the singletons are still in place.
        window->setRootViewController(nullptr);
        AppDelegate::sharedAppDelegate().setControladorMultiplayer(nullptr);
        screen.reset();
        home.reset();
        GameAnalytics::setListener(nullptr);
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        MultiplayerViewController::resetProcessState();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // All duels are booked as wins, so the total played equals the first argument. The second
    // argument goes into both tutorial limits: played(2, 3) stays below the limit and meets the
    // bot, while played(5, 3) is past it and searches for a real opponent.
    void played(int duels, int tutorialDuels) {
        record().setMultiplayer_wins(duels);
        record().setMultiplayer_draws(0);
        record().setMultiplayer_defeats(0);
        record().setTimesToShowTutorial(tutorialDuels);
        record().setTimesToShowTutorial2(tutorialDuels);
    }
    void show() { home->presentViewController(screen, false); }
    // Steps of 0.05 s until the predicate holds; the seconds it took, or -1.
    double until(const std::function<bool()>& done, double limit) {
        // The predicate is tested before time moves, so a condition that already holds gives 0. An
        // event is noticed up to one step late, which is why the callers widen their bounds by
        // 0.05: a wait of 2 to 5 s is checked as 1.95 to 5.05. The -1 of a timeout fails the lower
        // bounds.
        for (double t = 0; t <= limit; t += 0.05) {
            if (done()) return t;
            advance(0.05);
        }
        return -1;
    }
    std::string status() const { return screen->labelOperationInfo->text(); }

    std::shared_ptr<ScriptedGameCenter> service;
    std::shared_ptr<ViewController> home;
    std::shared_ptr<MultiplayerViewController> screen;
    std::vector<std::string> events;
};

TEST_F(MultiplayerViewControllerTest, TutorialDuelsMeetTheBotWithoutAskingTheServer) {
    played(2, 3);
    // The bot's delays are random, so several seeds check the bounds with different draws on the
    // same screen object.
    for (uint64_t seed : {1u, 7u, 99u}) {
        Random::seedShared(seed);
        // Each pass ends with the rendezvous in Started. Without this reset the next pass would
        // fail the check that the duel has not started yet.
        MultiplayerRendezvous::reset();
        show();
        ASSERT_TRUE(screen->active());
        // The sign-in answers at once here; the search starts at the end of the 0.3 s fade.
        const double login = until([&] { return status() == "Searching match..."; }, 1);
        ASSERT_GE(login, 0);
        const double found = until([&] { return status() == "Match found!"; }, 6);
        EXPECT_GE(found, 1.95) << seed;
        EXPECT_LE(found, 5.05) << seed;
        const double card = until([&] { return screen->botAlias().has_value(); }, 3);
        EXPECT_GE(card, 0.45) << seed;
        EXPECT_LE(card, 2.05) << seed;
        EXPECT_FALSE(screen->labelFriendAlias->isHidden());
        EXPECT_EQ(screen->labelFriendAlias->text(), *screen->botAlias() + " ");
        EXPECT_FALSE(screen->opponentStats->isHidden());
        EXPECT_FALSE(screen->buttonBack->isEnabled()) << "no way back once the bot is there";
        EXPECT_TRUE(screen->isStartGameScheduled());
        // The card was noticed at most 0.05 s late, so this stops between 0.95 and 1.0 s after it,
        // and the next 0.1 s passes the 1 s mark in either case.
        advance(0.95);
        EXPECT_NE(MultiplayerRendezvous::multiplayerGameProcessingState(), MultiplayerRendezvous::Started);
        advance(0.1);
        EXPECT_EQ(MultiplayerRendezvous::multiplayerGameProcessingState(), MultiplayerRendezvous::Started)
            << "the duel starts 1 s after the card";
        EXPECT_TRUE(service->requests().empty()) << "a tutorial duel never searches";
        EXPECT_EQ(record().multiplayer_alias(), "Sharp Eye");
        advance(1);  // the game screen in front
        home->dismissViewController(false);
        EXPECT_FALSE(screen->active());
    }
    // The events are not cleared between passes, so three means exactly one start event for each
    // seed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "MULTIPLAYER_GERAL - Jogador iniciou partida."), 3);
}

TEST_F(MultiplayerViewControllerTest, TheBotGrowsWithTheDuelsPlayed) {
    // lo and hi bound the bot's trophies, and e is its highest gear level; levels lie in e - 2 to
    // e. For 14 duels that is 40 to 180 trophies and levels 3 to 5.
    struct Case { int duels, lo, hi, e; };
    // The cases sit on both sides of the steps: 3 and 4 duels, then 13 and 14. The tutorial limit
    // of 100 set below keeps all of them on the bot's path.
    for (const Case& c : {Case{3, 0, 40, 2}, Case{4, 20, 100, 3}, Case{13, 20, 100, 3}, Case{14, 40, 180, 5}}) {
        played(c.duels, 100);
        show();
        // Trophies and levels are drawn anew for each bot, so the ranges are checked over 40
        // draws. Calling the two steps directly skips the waits between them.
        for (int i = 0; i < 40; ++i) {
            screen->findMatchWithBot();
            screen->handleBotFound();
            EXPECT_GE(screen->botTrophies(), c.lo) << c.duels;
            EXPECT_LE(screen->botTrophies(), c.hi) << c.duels;
            ASSERT_EQ(screen->botLevels().size(), 6u);
            for (int l : screen->botLevels()) {
                EXPECT_GE(l, c.e - 2) << c.duels;
                EXPECT_LE(l, c.e) << c.duels;
            }
        }
        // The statistics follow the levels (firepower: (l + 1) / 32 * 900, truncated).
        EXPECT_EQ(screen->labelOpponentFirepower->text(), std::to_string(int((screen->botLevels()[0] + 1) / 32.0 * 900)));
        home->dismissViewController(false);
    }
}

TEST_F(MultiplayerViewControllerTest, TheLoginFadeAndTheSignInMeetOnceInEitherOrder) {
    played(0, 3);
    show();
    advance(0.05);
    // The scripted sign-in answered within the fade: the search waits for the fade's end.
    EXPECT_EQ(MultiplayerViewController::loginState(), 2);
    EXPECT_EQ(status(), "Logging into Game Center...");
    advance(0.3);
    // The two halves add up: 2 stands for the answered sign-in, 1 for the finished fade, and only
    // 3 starts the search. Here the state goes from 2 to 3 when the fade ends.
    EXPECT_EQ(MultiplayerViewController::loginState(), 3);
    EXPECT_EQ(status(), "Searching match...");
    // The other order: the fade ends first, the sign-in later.
    screen->handleGameCenterLoginState(0);
    screen->handleGameCenterLoginState(1);
    EXPECT_EQ(MultiplayerViewController::loginState(), 1);
    screen->handleGameCenterLoginState(2);
    EXPECT_EQ(MultiplayerViewController::loginState(), 3);
    // Other steps wait for the rendezvous.
    screen->handleGameCenterLoginState(0);
    // From 0, a step that is neither half leaves the state untouched, so it cannot start a search
    // early.
    screen->handleGameCenterLoginState(5);
    EXPECT_EQ(MultiplayerViewController::loginState(), 0);
}

TEST_F(MultiplayerViewControllerTest, ThePlayersAliasTrophyAndCountLineUpWhicheverComesFirst) {
    show();
    advance(0.5);
    // The texts are fixed by hand so that the layout has known content to measure. The trailing
    // and leading spaces are part of the measured width on each side of the trophy.
    screen->labelPlayerAlias->setText("Sharp Eye ");
    screen->labelPlayerTrophies->setText(" 1000");
    auto clear = [&] {
        const Rect alias = screen->labelPlayerAlias->frame(), trophy = screen->imageViewPlayerTrophy->frame(),
                   count = screen->labelPlayerTrophies->frame();
        EXPECT_LE(alias.maxX(), trophy.minX() + 0.5f) << "the alias ends before the trophy";
        EXPECT_LE(trophy.maxX(), count.minX() + 0.5f) << "the count follows the trophy";
        const float photoCentre = screen->imageViewPlayerPhoto->frame().midX();
        // The whole group is centred, not the alias alone: the midpoint runs from the alias's left
        // edge to the count's right edge, so a wider count shifts the alias to the left.
        EXPECT_NEAR((alias.minX() + count.maxX()) / 2, photoCentre, 1) << "the line is centred under the photo";
    };
    // The trophies before the player's card (the ranking client's copy answers at once).
    screen->doAnimationPlayerTrophies();
    screen->doAnimationGameCenterPlayerDataLoaded();
    clear();
    // The usual order.
    screen->imageViewPlayerTrophy->setHidden(true);
    screen->labelPlayerTrophies->setHidden(true);
    screen->doAnimationGameCenterPlayerDataLoaded();
    screen->doAnimationPlayerTrophies();
    clear();
}

TEST_F(MultiplayerViewControllerTest, TiersFollowTheFirstValueAboveTheTrophies) {
    // The tier is the index of the first value strictly greater than the trophies. With 100
    // trophies the value 100 does not qualify but 300 does, giving tier 1; with 600 or more
    // nothing qualifies and the tier is the list's length, 3.
    const Value::Array tiers{Value(100), Value(300), Value(600)};
    struct Case { double trophies; int tier; };
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{299, 1}, Case{300, 2}, Case{599, 2},
                          Case{600, 3}, Case{5000, 3}})
        EXPECT_EQ(MultiplayerViewController::tierForTrophies(c.trophies, tiers), c.tier) << c.trophies;
    // Strings holding numbers count (the stored default is of strings); anything else is skipped.
    const Value::Array mixed{Value("500"), Value("lots"), Value(Value::Dictionary{}), Value("900")};
    // Skipped entries do not take up an index: "500" is not above 700, the next two are ignored,
    // and "900" therefore gives 1, not 3. An empty list gives tier 0.
    EXPECT_EQ(MultiplayerViewController::tierForTrophies(700, mixed), 1);
    EXPECT_EQ(MultiplayerViewController::tierForTrophies(700, {}), 0);
}

TEST_F(MultiplayerViewControllerTest, FailedLookupsWaitLongerUpToTwentyTwoSeconds) {
    float failures = 0;
    std::vector<double> waits;
    // The counter is passed by reference and the call itself raises it, so calling in a loop walks
    // the whole sequence: 2 s more each time until the cap of 22 is reached at the eleventh
    // failure.
    for (int i = 0; i < 13; ++i) waits.push_back(MultiplayerViewController::retryDelayAfterFailure(failures));
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 22, 22}));
    // On the screen: no ranking server, so each search's look-up fails and the next waits.
    played(5, 3);
    show();
    advance(0.4);
    EXPECT_EQ(MultiplayerViewController::failedLookups(), 1);
    EXPECT_TRUE(screen->isSearchScheduled());
    // The first look-up runs at about 0.3 s, when the fade ends, so the second is due at 2.3 s and
    // the third at 6.3 s. The checks fall just before and after: 2.2 and 2.4 s, then 6.2 and 6.4
    // s.
    advance(1.8);
    EXPECT_EQ(MultiplayerViewController::failedLookups(), 1);
    advance(0.2);
    EXPECT_EQ(MultiplayerViewController::failedLookups(), 2) << "the second look-up 2 s after the first";
    advance(3.8);
    EXPECT_EQ(MultiplayerViewController::failedLookups(), 2);
    advance(0.2);
    EXPECT_EQ(MultiplayerViewController::failedLookups(), 3) << "then 4 s";
    EXPECT_TRUE(service->requests().empty());
    // Leaving cancels the pending search; nothing runs afterwards.
    screen->goBack();
    EXPECT_FALSE(screen->isSearchScheduled());
    // Longer than the greatest delay of 22 s, so a search that survived goBack() would have raised
    // the counter by now.
    advance(30);
    EXPECT_EQ(MultiplayerViewController::failedLookups(), 3);
}

// Without a ranking server the search still retries, and says once, plainly, why it waits.
TEST_F(MultiplayerViewControllerTest, WithoutARankingServerTheReasonIsLoggedOnceAndTheRetriesGoOn) {
    // Forgets which once-only lines were already logged; otherwise an earlier test in the same
    // process could have used up the line counted here.
    Log::resetOnce();
    test::LogCapture log(LogLevel::Info);
    played(5, 3);
    show();
    // With waits of 2, 4, 6, 8 and 10 s, the look-ups come at about 0.3, 2.3, 6.3, 12.3, 20.3 and
    // 30.3 s, which leaves room above the four required, and the next one is still pending at 40
    // s.
    advance(40);
    EXPECT_GE(MultiplayerViewController::failedLookups(), 4);
    EXPECT_TRUE(screen->isSearchScheduled());
    int reasons = 0, retries = 0;
    for (const std::string& line : log.lines()) {
        if (line.find("no ranking server is set (ranking.baseUrl)") != std::string::npos) ++reasons;
        if (line.find("find match: the player's record is not known") != std::string::npos) ++retries;
    }
    EXPECT_EQ(reasons, 1);
    EXPECT_EQ(retries, 0) << "no line for every retry";
    screen->goBack();
}

TEST_F(MultiplayerViewControllerTest, ANoMatchErrorSearchesAgainAfterTwoSeconds) {
    played(5, 3);
    show();
    advance(0.4);
    screen->connectionError(GameCenterError{"No match found", 0});
    EXPECT_TRUE(screen->buttonBack->isEnabled());
    EXPECT_TRUE(screen->isSearchScheduled());
    screen->connectionSuccess();
    EXPECT_EQ(status(), "Match found!");
    screen->connectionError(GameCenterError{"Player was disconnected", 0});
    EXPECT_EQ(status(), "Retrying...");
    // Not shown: the pending search goes and nothing new is scheduled.
    home->dismissViewController(false);
    EXPECT_FALSE(screen->isSearchScheduled());
    screen->connectionError(GameCenterError{"No match found", 0});
    EXPECT_FALSE(screen->isSearchScheduled());
}

TEST_F(MultiplayerViewControllerTest, TheStatusLineMovesThroughItsThreeTexts) {
    played(5, 3);
    show();
    advance(0.4);
    EXPECT_EQ(status(), "Searching match...");
    screen->deactivate();  // no retry restarting the texts
    screen->doAnimationGameCenterFindingMatchStart();
    // a in [5, 10] blinks of 0.8 s, b in [12 - a, 18]: the second text within 4 to 8 s.
    EXPECT_GE(until([&] { return status() == "Checking online players..."; }, 9), 3.9);
    // The third text needs b more blinks, at most 18 of 0.8 s or 14.4 s, so a limit of 15 s covers
    // the longest draw.
    EXPECT_GE(until([&] { return status() == "Completing matchmaking..."; }, 15), 0);
}

TEST_F(MultiplayerViewControllerTest, TimeBuckets) {
    show();
    struct Case { double seconds; const char* bucket; };
    // A bucket includes its lower bound and excludes its upper one: 2.9 s is still in the first, 3
    // s is already in the second, and 60 s opens the last.
    for (const Case& c : {Case{0, "0 a 3 segundos"}, Case{2.9, "0 a 3 segundos"}, Case{3, "3 a 6 segundos"},
                          Case{8, "6 a 9 segundos"}, Case{14, "9 a 15 segundos"}, Case{19, "15 a 20 segundos"},
                          Case{29, "20 a 30 segundos"}, Case{59, "30 a 60 segundos"}, Case{60, "60+ segundos"}}) {
        // Moving the entry time into the past gives the elapsed time without advancing the clock,
        // so no timers of the screen run between cases.
        screen->setTimeWhenPlayerEntered(clock->monotonic() - c.seconds);
        EXPECT_EQ(screen->getAnalyticsTimeElapsed(), c.bucket) << c.seconds;
    }
}

TEST_F(MultiplayerViewControllerTest, PlayerStatisticsComeFromTheGear) {
    // Levels count from 0, so one is added before scaling. Item 8 at 31 gives 32 / 32 * 900 = 900.
    // Items 3 and 6 share the precision: 11 + 21 = 32 of 64, times 1300, is 650. Item 2 at 0 gives
    // 600 / 32 = 18.75, shown as 18.
    record().setLevel_item8(31);
    record().setLevel_item3(10);
    record().setLevel_item6(20);
    record().setLevel_item2(0);
    show();
    EXPECT_EQ(screen->labelPlayerFirepower->text(), "900");
    EXPECT_EQ(screen->labelPlayerPrecision->text(), std::to_string(int(32 / 64.0 * 1300)));
    EXPECT_EQ(screen->labelPlayerZoom->text(), std::to_string(int(1 / 32.0 * 600)));
}

// ---- the duck pond ------------------------------------------------------------

TEST_F(MultiplayerViewControllerTest, ThePondHoldsTwoToTenDucks) {
    played(5, 3);  // searching (and failing) all along
    show();
    EXPECT_GE(screen->duckCount(), 2u);
    EXPECT_LE(screen->duckCount(), 4u);
    EXPECT_EQ(screen->labelScoreDucks->text(), "SCORE: 0 DUCKS");
    // Twenty calls would overfill the pond, so the exact count of 10 shows that generateDucks()
    // stops at the limit.
    for (int i = 0; i < 20; ++i) screen->generateDucks();
    EXPECT_EQ(screen->duckCount(), 10u);
    advance(20);  // ducks drift off and are replaced
    EXPECT_GE(screen->duckCount(), 1u);
    EXPECT_LE(screen->duckCount(), 10u);
}

TEST_F(MultiplayerViewControllerTest, OneShotHitsEveryDuckUnderTheScopeOnce) {
    played(0, 3);
    show();
    screen->cleanUpMinigame();
    screen->setupMinigame();
    // This is a copy of the list that shares ownership of the ducks, so they stay valid for the
    // checks below even after they leave the pond.
    auto ducks = screen->viewDucks->subviews();
    ASSERT_GE(ducks.size(), 2u);
    // Two ducks on top of each other, standing still in the pond.
    for (size_t i = 0; i < 2; ++i) {
        // The drift has to be removed first, or it could carry the ducks away from the frame set
        // next.
        ducks[i]->removeAllAnimations();
        ducks[i]->setFrame({{100, 10}, {40, 34}});
    }
    advance(0.01);
    const Point origin = screen->viewDucks->frame().origin;
    // shootAt() takes a point in the space that holds the pond, so the pond's origin is added. The
    // offset is the ducks' centre: 100 + 40 / 2 = 120 and 10 + 34 / 2 = 27.
    const Point target{origin.x + 120, origin.y + 27};
    screen->shootAt(target);
    EXPECT_EQ(screen->scoreDucks(), 2);
    EXPECT_EQ(screen->labelScoreDucks->text(), "SCORE: 2 DUCKS");
    EXPECT_FALSE(screen->canShoot());
    advance(0.1);
    screen->shootAt(target);  // within the recoil: nothing
    EXPECT_EQ(screen->scoreDucks(), 2);
    advance(0.15);
    EXPECT_TRUE(screen->canShoot());
    // The hit ducks sink; shooting them again scores nothing.
    auto hit = std::dynamic_pointer_cast<ImageView>(ducks[0]);
    ASSERT_TRUE(hit && screen->isDuckDown(*hit));
    // Calling shootDuck() directly passes by the aiming and the recoil, so only the duck's own
    // down state can keep the score at 2.
    screen->shootDuck(hit);
    EXPECT_EQ(screen->scoreDucks(), 2);
    advance(1.1);
    EXPECT_FALSE(hit->superview()) << "a sunk duck leaves the pond";
}

TEST_F(MultiplayerViewControllerTest, LeavingMidAnimationAddsNoDucks) {
    played(5, 3);
    show();
    advance(0.5);
    home->dismissViewController(false);
    EXPECT_EQ(screen->duckCount(), 0u);
    EXPECT_FALSE(screen->minigameActive());
    // Gives pending animation ends time to run; one that still added a replacement duck would show
    // up in the count.
    advance(10);
    EXPECT_EQ(screen->duckCount(), 0u);
    // Background and foreground while shown: the pond restarts.
    show();
    advance(0.5);
    screen->handleApplicationDidEnterBackground();
    EXPECT_EQ(screen->duckCount(), 0u);
    advance(5);
    EXPECT_EQ(screen->duckCount(), 0u);
    screen->handleApplicationWillEnterForeground();
    EXPECT_GE(screen->duckCount(), 2u);
    // The restart begins a new round, so the score is back at 0 along with the fresh ducks.
    EXPECT_EQ(screen->scoreDucks(), 0);
}

}  // namespace
}  // namespace qm
