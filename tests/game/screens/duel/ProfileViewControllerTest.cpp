// The two-player lobby: the gear's prices, statistics, builds on the corrected
// clock and finishing them; energy coming back by the period and the refill;
// and the lobby's gates before a duel.
#include "game/screens/duel/ProfileViewController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/TwoPlayerEntrance.h"
#include "game/services/ConfigController.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

using W = WeaponUpgradeParameters;

// Drives the lobby through its public methods and reads the results from the shared record, the
// labels and the overlays. Time is the virtual clock plus a network offset, so builds and energy
// move only when a test advances the run loop or writes a start time into the record. SetUp
// creates the lobby without showing it: tests that need the screen and its timers call open, while
// others call a method directly. Scheduled notifications and analytics event names are captured
// for checking, and TearDown undoes these hooks together with the shared state.
class ProfileViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        notifications = std::make_shared<ScheduledNotifications>();
        Platform::shared().notifications = notifications;
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        // With a zero offset the corrected clock equals the device's clock, until a test sets
        // another one.
        W::setNtpOffset(0.0);
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        lobby = std::make_shared<ProfileViewController>();
    }
    void TearDown() override {
        AlertView::dismissAll();
        // The delegate and the root controller are cleared before the lobby is released, so
        // neither still refers to it when it goes.
        SingletonGameCenter::getInstance().setViewDelegate(nullptr);
        window->setRootViewController(nullptr);
        lobby.reset();
        root.reset();
        // The listener captures this fixture, so it must not outlive it.
        GameAnalytics::setListener(nullptr);
        Platform::shared().notifications.reset();
        W::reset();
        Settings::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Can be called again after goBack: the same lobby object is presented a second time, which is
    // how tests check what it restores. The half second lets the presentation settle.
    void open() {
        root->presentViewController(lobby, false);
        RunLoop::main().advance(0.5);
    }
    // The corrected time, on which the record keeps build and energy times. It stands still
    // between advances, so tests can compare it exactly.
    double now() const { return Clock::shared().now() + W::getNtpOffset(); }
    bool sent(const std::string& name) const { return std::count(events.begin(), events.end(), name) > 0; }
    // An overlay counts as open while it is a direct child of the lobby's view; closing it takes
    // it out of there.
    bool covering(const std::shared_ptr<View>& overlay) { return overlay->superview() == lobby->view().get(); }

    std::shared_ptr<ScheduledNotifications> notifications;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<ProfileViewController> lobby;
    std::vector<std::string> events;
};

TEST_F(ProfileViewControllerTest, TheFirstWeightLevelCostsFiftyBucksAndFiveMinutes) {
    open();
    EXPECT_EQ(lobby->loadError(), "");
    lobby->selectItem1();
    EXPECT_EQ(lobby->labelBucksPrice->text(), "50");
    EXPECT_EQ(lobby->labelTimeToUpgrade->text(), "in 5m");
    // Stored levels start at 0 and shown levels at 1, so a fresh item reads level 1 and its next
    // build leads to level 2.
    EXPECT_EQ(lobby->labelUpgradingToLevel->text(), "level 2");
    EXPECT_EQ(lobby->currentLevelLabels[0]->text(), "level 1");
    EXPECT_FALSE(lobby->viewFinishNow->isHidden());
    EXPECT_FALSE(lobby->statPreviews[ProfileViewController::Movement]->isHidden());
}

TEST_F(ProfileViewControllerTest, TimeTexts) {
    struct Case { int seconds; const char* build; const char* countdown; };
    // Hours do not roll over into days: 93600 s is 26 h. From one hour up the seconds are dropped,
    // so 3725 s, which is 1 h 2 min 5 s, ends at the minutes. At exactly 300 s the build text
    // leaves out the zero seconds, while the countdown keeps them as 00.
    for (const Case& c : {Case{93600, "in 26h", "26h 00min"}, Case{59, "in 59s", "59s"}, Case{61, "in 1m01s", "1min 01s"},
                          Case{300, "in 5m", "5min 00s"}, Case{3725, "in 1h02m", "1h 02min"}}) {
        EXPECT_EQ(ProfileViewController::getStringWithTimeToUpgrade(c.seconds), c.build) << c.seconds;
        EXPECT_EQ(ProfileViewController::countdownText(c.seconds), c.countdown) << c.seconds;
    }
}

TEST_F(ProfileViewControllerTest, StatisticsFollowTheItemsAndOutOfRangeLevelsCountAsTheNearest) {
    using P = ProfileViewController;
    EXPECT_EQ(P::statValue(P::Zoom), 18);
    EXPECT_EQ(P::statValue(P::Armor), 46);
    EXPECT_EQ(P::statValue(P::Precision), 40);
    // Armor is read again after item 4 is put at its lowest level and item 7 at its highest, 31.
    record().setLevel_item4(0);
    record().setLevel_item7(31);
    EXPECT_EQ(P::statValue(P::Armor), 773);
    record().setLevel_item8(40);  // beyond the table
    // The record still holds 40; the limit is applied on reading, so the statistic and the panel
    // both work with 31.
    EXPECT_EQ(P::itemLevel(8), 31);
    EXPECT_EQ(P::statValue(P::Firepower), 900);
    open();
    lobby->selectItem8();
    EXPECT_TRUE(lobby->viewFinishNow->isHidden());  // nothing left to build
}

TEST_F(ProfileViewControllerTest, ABuildRunsOnTheCorrectedClockAndFinishesByTime) {
    W::setNtpOffset(40.0);
    record().setBuck(100);
    open();
    lobby->selectItem1();
    lobby->upgradeButtonClicked();
    EXPECT_EQ(record().buck(), 50);
    EXPECT_TRUE(record().is_upgrading_weapon_multiplayer());
    EXPECT_EQ(record().upgrading_part(), 1);
    // With the offset of 40 the stored finish is the device's time plus 340, that is 40 of
    // correction and 300 of build.
    EXPECT_DOUBLE_EQ(record().upgrade_finish_time(), now() + 300);
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    // The notification is on the device's clock: the corrected finish less the offset.
    EXPECT_DOUBLE_EQ(notifications->scheduled()[0].fireDate, Clock::shared().now() + 300);
    EXPECT_EQ(notifications->scheduled()[0].body, "Your upgrade is ready!");
    EXPECT_TRUE(lobby->buttonUpgrade->isHidden());
    // 290 of the 300 s are gone, so 10 s remain. The next advance brings the total to 301, just
    // past the end.
    RunLoop::main().advance(290);
    EXPECT_EQ(lobby->labelTimeLeft->text(), "10s");
    EXPECT_EQ(lobby->finishDiamondPrice(), 2);  // by the whole build, not the time left
    RunLoop::main().advance(11);
    EXPECT_FALSE(record().is_upgrading_weapon_multiplayer());
    EXPECT_EQ(record().level_item1(), 1);
    // Item 1 also raises the moving speed, so finishing a build writes two record fields.
    EXPECT_EQ(record().level_movingSpeed(), 1);
    // A build that ended on screen must leave no notification waiting.
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_FALSE(lobby->isUpgradeTimerRunning());
}

TEST_F(ProfileViewControllerTest, WithoutNetworkTimeTheCountdownWaitsAndReadsNoNetwork) {
    W::setNtpOffset_retrieved(false);
    open();
    lobby->upgradeItem(1);
    // 400 s is longer than the 300 s build, so only the missing network time keeps it from
    // finishing.
    RunLoop::main().advance(400);
    EXPECT_TRUE(record().is_upgrading_weapon_multiplayer());
    EXPECT_EQ(lobby->labelTimeLeft->text(), "no network");
    EXPECT_TRUE(lobby->finishNowButton->isHidden());
}

TEST_F(ProfileViewControllerTest, FinishingTheBootsRaisesSpeedButNotMovement) {
    open();
    const int movement = ProfileViewController::statValue(ProfileViewController::Movement);
    record().setDiamante(10);
    lobby->upgradeItem(5);
    lobby->finishNow();
    EXPECT_EQ(record().level_item5(), 1);
    EXPECT_EQ(record().level_movingSpeed(), 1);
    // Item 5 changes the moving speed in the record, but the Movement statistic does not follow
    // that field. Item 1 raises the same field and does preview Movement, so the two must not be
    // treated as one value.
    EXPECT_EQ(ProfileViewController::statValue(ProfileViewController::Movement), movement);
    // The price itself is left open; the check is only that finishing cost something.
    EXPECT_LT(record().diamante(), 10);
}

TEST_F(ProfileViewControllerTest, ARunningBuildKeepsThePanelTitleWhileAnotherItemIsPriced) {
    record().setLevel_item6(3);
    open();
    // From here two items matter: item 2 is being built and owns the title and target level, while
    // item 6 is merely selected and supplies the price, the time and the statistic preview.
    lobby->upgradeItem(2);
    lobby->selectItem6();
    EXPECT_EQ(lobby->labelUpgradingPart->text(), "Zoom");
    EXPECT_EQ(lobby->labelUpgradingToLevel->text(), "level 2");
    // Item 6 is at stored level 3, and the price is looked up by that current level, not by the
    // level it would reach.
    EXPECT_EQ(lobby->labelBucksPrice->text(), std::to_string(W::priceForItemAtLevel(6, 3)));
    EXPECT_EQ(lobby->labelTimeToUpgrade->text(),
              ProfileViewController::getStringWithTimeToUpgrade(W::finishTimeForItemAtLevel(6, 3)));
    EXPECT_FALSE(lobby->statPreviews[ProfileViewController::Precision]->isHidden());
    EXPECT_FALSE(lobby->buttonUpgrade->isHidden());
    // A second build: the alert, nothing started.
    lobby->upgradeButtonClicked();
    ASSERT_TRUE(AlertView::visibleAlert());
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Upgrade in progress");
    // The whole sentence, price included, however long it is.
    EXPECT_THAT(AlertView::visibleAlert()->message(),
                testing::MatchesRegex("Your weapon is being upgraded right now\\. You can use [0-9]+ diamonds to "
                                      "finish it now\\."));
    // Still item 2: the refused request for item 6 must not overwrite the running build.
    EXPECT_EQ(record().upgrading_part(), 2);
}

TEST_F(ProfileViewControllerTest, ABuildEndingByTimeUnderTheAlertIsNotFinishedTwice) {
    record().setDiamante(50);
    open();
    lobby->upgradeItem(1);
    lobby->selectItem2();
    // Asks for item 2 while item 1 is being built, which brings up the alert that offers to finish
    // the running build.
    lobby->upgradeButtonClicked();
    AlertView* alert = AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    RunLoop::main().advance(301);  // the build ends by time, the alert still up
    EXPECT_EQ(record().level_item1(), 1);
    // The button acts on a build that no longer exists. It has to look at the record again when
    // clicked, otherwise item 1 would gain a second level or 50 diamonds would shrink.
    alert->clickButtonWithTitle("Finish now");
    EXPECT_EQ(record().level_item1(), 1);
    EXPECT_EQ(record().level_movingSpeed(), 1);
    EXPECT_EQ(record().diamante(), 50);
    // Both direct ways to finish get the same check: with no build running they change neither
    // diamonds nor levels.
    lobby->finishNow();
    EXPECT_EQ(record().diamante(), 50);
    lobby->finishNowNotButton();
    EXPECT_EQ(record().level_item1(), 1);
}

TEST_F(ProfileViewControllerTest, ShortagesOpenTheirOverlaysAndChargeNothing) {
    // 10 bucks are below the 50 that the first level of item 1 costs.
    record().setBuck(10);
    record().setDiamante(0);
    open();
    lobby->upgradeItem(1);
    EXPECT_TRUE(covering(lobby->viewNotEnoughCoins));
    EXPECT_FALSE(record().is_upgrading_weapon_multiplayer());
    lobby->notEnoughCoinsCloseButton();
    record().setBuck(100);
    lobby->upgradeItem(1);
    lobby->finishNow();
    EXPECT_TRUE(covering(lobby->viewNotEnoughDiamonds));
    // The failed purchase leaves the build running, so the player can still wait for it.
    EXPECT_TRUE(record().is_upgrading_weapon_multiplayer());
}

TEST_F(ProfileViewControllerTest, EscapeClosesTheFrontOverlayOneAtATimeBeforeTheLobby) {
    record().setBuck(10);
    open();
    lobby->goInfo();
    EXPECT_TRUE(covering(lobby->vi_info));
    // The return value tells the caller whether the key press was used up. Only false lets Esc go
    // on to leave the lobby.
    EXPECT_TRUE(lobby->closeFrontOverlay());  // Esc on the help closes the help
    EXPECT_FALSE(covering(lobby->vi_info));
    EXPECT_EQ(root->presentedViewController(), lobby.get()) << "the lobby stays";
    lobby->upgradeItem(1);  // the shortage over the lobby, then the help over both
    lobby->goInfo();
    // The help was opened last, so it closes first and the shortage below it stays for the next
    // call.
    EXPECT_TRUE(lobby->closeFrontOverlay());
    EXPECT_FALSE(covering(lobby->vi_info));
    EXPECT_TRUE(covering(lobby->viewNotEnoughCoins));
    EXPECT_TRUE(lobby->closeFrontOverlay());
    EXPECT_FALSE(covering(lobby->viewNotEnoughCoins));
    EXPECT_FALSE(lobby->closeFrontOverlay()) << "nothing open: Esc is the lobby's own back";
}

TEST_F(ProfileViewControllerTest, ComingBackShowsTheRunningBuildElseTheOpponents) {
    open();
    EXPECT_FALSE(lobby->viewPlayers->isHidden());
    EXPECT_TRUE(lobby->viewDetails->isHidden());
    lobby->upgradeItem(3);
    // A click outside normally drops the selection, but not during a build.
    lobby->clickedOut();  // a build running: its item stays selected
    EXPECT_EQ(lobby->selectedButton(), 3);
    lobby->goBack();
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(lobby->isUpgradeTimerRunning());
    // The second opening takes the build from the record: item 3 is selected again, the details
    // replace the opponents and the countdown restarts.
    open();
    EXPECT_EQ(lobby->selectedButton(), 3);
    EXPECT_FALSE(lobby->viewDetails->isHidden());
    EXPECT_TRUE(lobby->viewPlayers->isHidden());
    EXPECT_TRUE(lobby->isUpgradeTimerRunning());
    EXPECT_TRUE(lobby->buttonUpgrade->isHidden());
}

TEST_F(ProfileViewControllerTest, AnUnknownUpgradingPartIsShownAsTheNearestItem) {
    record().setIs_upgrading_weapon_multiplayer(true);
    // Items run from 1 to 9, so a stored 12 is shown as 9. The finish time lies 1000 s ahead to
    // keep the build from ending as the lobby opens.
    record().setUpgrading_part(12);
    record().setUpgrade_finish_time(now() + 1000);
    open();
    EXPECT_EQ(lobby->labelUpgradingPart->text(), "Health");
    EXPECT_EQ(lobby->selectedButton(), 9);
}

// ---- energy -------------------------------------------------------------------------

TEST_F(ProfileViewControllerTest, EnergyComesBackByThePeriod) {
    struct Case { int energy; double ago; int after; bool labelShown; const char* label; bool restarted; };
    // One energy returns per 600 s, up to 10. After 1199 s one period is complete and 9 becomes
    // 10; after 1900 s three are, and 7 becomes 10. At exactly 600 s nothing is paid yet and the
    // label reads 0s, because the period must be exceeded. After 655 s one is paid and the label
    // shows 600 less the 55 s left over, 545 s or 9min 05s.
    for (const Case& c : {Case{9, 1199, 10, false, "", true}, Case{7, 1900, 10, false, "", true},
                          Case{8, 600, 8, true, "0s", false}, Case{5, 655, 6, true, "9min 05s", true}}) {
        record().setEnergy(c.energy);
        record().setFirst_energy_used_time(now() - c.ago);
        const double before = record().first_energy_used_time();
        lobby->giveEnergy();
        EXPECT_EQ(record().energy(), c.after) << c.energy;
        EXPECT_EQ(!lobby->labelEnergyTime->isHidden(), c.labelShown) << c.energy;
        if (c.labelShown) { EXPECT_EQ(lobby->labelEnergyTime->text(), c.label) << c.energy; }
        // The start time moves only when energy is paid out, and it moves to the present moment.
        EXPECT_EQ(record().first_energy_used_time() != before, c.restarted) << c.energy;
        if (c.restarted) { EXPECT_DOUBLE_EQ(record().first_energy_used_time(), now()); }
    }
    // One second after the payment of 655 s the label counts from the new start.
    RunLoop::main().advance(1.0);
    lobby->giveEnergy();
    // 600 less the 1 s since the new start gives 599 s.
    EXPECT_EQ(lobby->labelEnergyTime->text(), "9min 59s");
}

TEST_F(ProfileViewControllerTest, EnergyWaitsForTheNetworkTime) {
    W::setNtpOffset_retrieved(false);
    record().setEnergy(3);
    // 5000 s hold eight full periods, enough to fill 3 up to 10, so an unchanged 3 shows that
    // nothing is counted without the network time.
    record().setFirst_energy_used_time(now() - 5000);
    lobby->giveEnergy();
    EXPECT_EQ(record().energy(), 3);
    EXPECT_FALSE(lobby->labelNoInternetConnection->isHidden());
    EXPECT_TRUE(lobby->labelEnergyTime->isHidden());
}

TEST_F(ProfileViewControllerTest, TheRefillIsFreeBelowThirtyTwoGearLevels) {
    struct Case { int item1; int item5; int diamonds; int priceShown; int diamondsAfter; int energyAfter; };
    // The sum of the gear levels decides: 31 is free and 32 costs 25 diamonds. The third case adds
    // 31 levels on item 5 and is still free. The last has 24 diamonds, one too few, so neither
    // diamonds nor energy change.
    for (const Case& c : {Case{31, 10, 0, 0, 0, 10}, Case{32 - 0, 0, 25, 25, 0, 10}, Case{31, 31, 25, 0, 25, 10},
                          Case{32, 0, 24, 25, 24, 0}}) {
        // item 1 at up to 31, the rest on item 2; item 5 never counts
        record().setLevel_item1(std::min(c.item1, 31));
        // One item holds at most 31 levels, so a sum of 32 is split into 31 on item 1 and 1 on
        // item 2.
        record().setLevel_item2(c.item1 - std::min(c.item1, 31));
        record().setLevel_item5(c.item5);
        record().setDiamante(c.diamonds);
        record().setEnergy(0);
        lobby->notEnoughEnergy();
        EXPECT_EQ(lobby->labelFillEnergyPrice->text(), std::to_string(c.priceShown)) << c.item1;
        lobby->fillEnergy();
        EXPECT_EQ(record().diamante(), c.diamondsAfter) << c.item1;
        EXPECT_EQ(record().energy(), c.energyAfter) << c.item1;
        // The energy overlay closes in every case, also when the diamonds do not suffice.
        EXPECT_FALSE(covering(lobby->viewNotEnoughEnergy));
    }
}

TEST_F(ProfileViewControllerTest, EnergyIconsAndTheTimerFollowTheScreen) {
    record().setEnergy(4);
    record().setFirst_energy_used_time(now());
    open();
    EXPECT_EQ(lobby->labelEnergy->text(), "Energy 4");
    // The icons count from 0, so with 4 energy index 3 is the last one visible.
    EXPECT_FALSE(lobby->energyIcons[3]->isHidden());
    EXPECT_TRUE(lobby->energyIcons[4]->isHidden());
    EXPECT_TRUE(lobby->isEnergyTimerRunning());
    // One second beyond the 600 s period, since exactly 600 s pays nothing.
    RunLoop::main().advance(601);
    EXPECT_EQ(record().energy(), 5);
    // Dismissed without goBack, so the timer has to stop with the screen's disappearance and not
    // only through the back button.
    lobby->dismissViewController(false);
    RunLoop::main().advance(0.5);
    EXPECT_FALSE(lobby->isEnergyTimerRunning());
}

// ---- the lobby's gates ----------------------------------------------------------------------

TEST_F(ProfileViewControllerTest, TheFriendsButtonShowsOnlyInItsGroup) {
    for (int group : {0, 1, 2}) {
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_sniperFacebookChat, group);
        // Called directly, once per group, because the button's visibility is decided at each
        // appearance.
        lobby->viewWillAppear(false);
        EXPECT_EQ(lobby->buttonFacebook->isHidden(), group != 1) << group;
    }
}

TEST_F(ProfileViewControllerTest, FindMatchWithoutEnergyShowsTheOverlayAfterTheFirstEvent) {
    auto screen = std::make_shared<ViewController>();
    lobby->setFindMatchScreen([screen] { return screen; });
    record().setEnergy(0);
    open();
    lobby->goFindMatch();
    // Two events mark the way into a match: the click, sent even when the gate refuses, and the
    // entry, sent only once the gate is passed. The names are compared letter by letter, accents
    // included.
    EXPECT_TRUE(sent("MULTIPLAYER - Jogador clicou no botão de find match."));
    EXPECT_FALSE(sent("MULTIPLAYER - Jogador entrou na tela de find match."));
    EXPECT_TRUE(covering(lobby->viewNotEnoughEnergy));
    EXPECT_EQ(lobby->presentedViewController(), nullptr);
    // With energy and the network time it opens.
    lobby->notEnoughEnergyCloseButton();
    // A single energy is enough to pass the gate.
    record().setEnergy(1);
    lobby->goFindMatch();
    RunLoop::main().advance(0.5);
    EXPECT_EQ(lobby->presentedViewController(), screen.get());
}

TEST_F(ProfileViewControllerTest, ADuelNeedsTheConfigurationAndTheNetworkTime) {
    auto screen = std::make_shared<ViewController>();
    lobby->setFindMatchScreen([screen] { return screen; });
    open();
    struct Case { bool host; bool time; };
    // The first case has a host and the time, yet this test hands over no configuration, so the
    // duel is still refused. The second lacks both.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        Settings::shared().set("publisher.freeBaseUrl", c.host ? "http://127.0.0.1:9/" : "");
        W::setNtpOffset_retrieved(c.time);
        lobby->goFindMatch();
        ASSERT_TRUE(AlertView::visibleAlert()) << c.host;
        EXPECT_EQ(AlertView::visibleAlert()->title(), "Network error");
        EXPECT_FALSE(lobby->checkIfShouldProceed());
        // Dismissed in each round so that the next one cannot pass on an alert left from this one.
        AlertView::dismissAll();
        EXPECT_EQ(lobby->presentedViewController(), nullptr);
    }
}

// Without a publisher host no configuration document comes: the lobby waits as the title's
// TWO PLAYERS entry does, and the log says why once.
TEST_F(ProfileViewControllerTest, WithoutAPublisherHostTheLobbyAndTheTitleEntryBothWait) {
    auto screen = std::make_shared<ViewController>();
    lobby->setFindMatchScreen([screen] { return screen; });
    auto config = std::make_shared<ConfigController>();
    lobby->setConfigController(config);
    open();
    Settings::shared().set("publisher.freeBaseUrl", "");
    W::setNtpOffset_retrieved(true);
    // The reason is logged only once per process, so an earlier test could already have used it
    // up. This must come before the calls that are counted.
    Log::resetOnce();
    test::LogCapture log(LogLevel::Info);
    lobby->goFindMatch();
    ASSERT_TRUE(AlertView::visibleAlert());
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Network error");
    AlertView::dismissAll();
    EXPECT_EQ(lobby->presentedViewController(), nullptr);
    // The title's entry gets the same configuration object and refuses too, but under a different
    // alert title.
    EXPECT_FALSE(TwoPlayerEntrance::checkIfShouldProceed(config.get()));
    ASSERT_TRUE(AlertView::visibleAlert());
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Network check in progress");
    AlertView::dismissAll();
    // Both refusals ran under the capture, so a count of 1 shows that they share the one message.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("no publisher host is set") != std::string::npos; }),
              1);
}

TEST_F(ProfileViewControllerTest, LeavingWithoutAMatchButtonSendsTheLeaveEvent) {
    const std::string leave = "MULTIPLAYER - Jogador saiu da tela de profile sem ter clicado em nenhum botao de match.";
    open();
    lobby->goBack();
    RunLoop::main().advance(0.5);
    EXPECT_TRUE(sent(leave));
    // Cleared because the first visit already sent the leave event and would hide the result of
    // the second.
    events.clear();
    open();
    record().setEnergy(0);
    // Without energy no match opens, yet the click alone counts as having used a match button.
    lobby->goFindMatch();
    lobby->goBack();
    EXPECT_FALSE(sent(leave));
}

TEST_F(ProfileViewControllerTest, ABotStartsFiveToTwelveSecondsAfterConnectionAndBackWaitsTwelve) {
    open();
    int started = 0;
    lobby->setStartGameHook([&] { ++started; });
    lobby->opponentIsBot = true;
    lobby->playerConnected("bot");
    EXPECT_FALSE(lobby->buttonBackMatchStarting->isEnabled());
    // Just below the earliest start at 5 s. The next advance brings the total to 12.1 s, past the
    // latest start and past the back button's wait.
    RunLoop::main().advance(4.9);
    EXPECT_EQ(started, 0);
    RunLoop::main().advance(7.2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(lobby->buttonBackMatchStarting->isEnabled());
    lobby->opponentIsBot = false;
    lobby->playerConnected("real");
    // A real opponent gets no delay: the game starts almost at once, as the second call of the
    // same hook.
    RunLoop::main().advance(0.01);
    EXPECT_EQ(started, 2);
    lobby->matchStarted();
}

TEST_F(ProfileViewControllerTest, TrophiesFadeInBesideTheirIconAndOpenTheRanking) {
    open();
    // Until the trophies are known there is no number to show and the ranking cannot be opened.
    EXPECT_FALSE(lobby->buttonRanking->isEnabled());
    EXPECT_TRUE(lobby->labelPlayerTrophies->isHidden());
    lobby->handlePlayerTrophies(1234);
    EXPECT_EQ(record().multiplayer_trophies(), 1234);
    EXPECT_EQ(lobby->labelPlayerTrophies->text(), "1,234");
    EXPECT_FALSE(lobby->labelPlayerTrophies->isHidden());
    EXPECT_TRUE(lobby->buttonRanking->isEnabled());
    const Rect icon = lobby->imageViewTrophy->frame();
    // The label starts one tenth of the icon's width beyond its right edge, so it follows the
    // icon's place and size.
    EXPECT_FLOAT_EQ(lobby->labelPlayerTrophies->frame().origin.x, icon.origin.x + 1.1f * icon.size.width);
    RunLoop::main().advance(0.4);
    EXPECT_FLOAT_EQ(lobby->labelPlayerTrophies->alpha(), 1.0f);
}

TEST_F(ProfileViewControllerTest, TheRankingButtonLaysTheRankingOverTheLobbyOnce) {
    open();
    lobby->goRanking(nullptr);  // no screen handed over: logged, nothing opens
    auto ranking = std::make_shared<MultiplayerRankingViewController>();
    // The factory returns the same screen every time, so a second press could add the same view
    // again.
    lobby->setRankingScreen([ranking] { return ranking; });
    lobby->goRanking(nullptr);
    EXPECT_EQ(ranking->view()->superview(), lobby->view().get());
    lobby->goRanking(nullptr);
    // Counts the ranking's view among the lobby's children: the second press must leave exactly
    // one.
    EXPECT_EQ(std::count(lobby->view()->subviews().begin(), lobby->view()->subviews().end(), ranking->view()), 1);
    ranking->view()->removeFromSuperview();
}

}  // namespace
}  // namespace qm
