// The title screen, the options over it and the overlays' shared form, by what
// the player sees and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/BonusRoundShopViewController.h"
#include "game/screens/menus/CreditsViewController.h"
#include "game/screens/menus/DialogViewController.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/menus/OptionsViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/Contact.h"
#include "libs/social/BRMFacebookCache.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/Platform.h"
#include "platform/desktop/LocalSocialNetwork.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/MemorySecureStore.h"
#include "platform/headless/SilentAudio.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

// The fixture puts a fresh title screen in the window for each test, with its own configuration
// controller and profile screen behind it. Two static hooks copy analytics event names into
// `events` and update alerts into `updateAlerts`, so a test can read what was reported after it
// taps.
class MenuScreensTest : public test::GameScreenTest {
protected:
    // The base fixture goes first because the window comes from it. The session, the ranking
    // manager and the server-time flag are static, so they are put back here to keep one test's
    // login or clock out of the next. The title gets its configuration and profile screen before
    // it becomes the root, so both are there when it first appears.
    void SetUp() override {
        GameScreenTest::SetUp();
        BRMFacebookSessionWithCache::resetInstance();
        SingletonRankingManager::reset();
        WeaponUpgradeParameters::setNtpOffset_retrieved(false);
        // Both hooks are static but capture `this`, so they must not outlive the fixture; TearDown
        // replaces them with null.
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        ConfigController::setAlertPresenter([this](const ConfigController::UpdateAlert& a) { updateAlerts.push_back(a); });
        config = std::make_shared<ConfigController>();
        profile = std::make_shared<ProfileViewController>();
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(config);
        title->setControladorProfile(profile);
        window->setRootViewController(title);
    }
    // The window lets go of the title before the fixture does, and the base fixture is closed last
    // because the steps above still use its window.
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        ConfigController::setAlertPresenter(nullptr);
        GameAnalytics::setListener(nullptr);
        BRMFacebookSessionWithCache::resetInstance();
        BRMFacebookCache::resetInstance();
        SingletonRankingManager::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The desktop's profile-file network, logging in without asking.
    std::shared_ptr<LocalSocialNetwork> useSocialNetwork(const std::filesystem::path& profile) {
        // The parameter `profile` is a file path and hides the fixture's profile screen of the
        // same name inside this helper.
        auto network = std::make_shared<LocalSocialNetwork>(profile, LocalSocialNetwork::Policy::Approve,
                                                            std::make_shared<MemorySecureStore>(), "000000000000000", "");
        Platform::shared().socialNetwork = network;
        // Dropped after the swap, so that the next `instance()` is made with the new network
        // already in place.
        BRMFacebookSessionWithCache::resetInstance();
        return network;
    }
    // Keeps the order and the repeats of the recorded effects, and cuts each path to its bare
    // name: one ending in "loading_8.wav" becomes "loading_8".
    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const auto& e : audio->effects()) names.push_back(std::filesystem::path(e.path).stem().string());
        return names;
    }
    // Hands the current `config` a document as if it had been downloaded, so a test that wants a
    // new controller must replace `config` first. The app counts as version 1.9: "1.0" asks for no
    // update and "2.0" does. Both arguments are pasted into the JSON unescaped, so they must not
    // hold quotes or backslashes.
    void receiveConfig(const std::string& hard, const std::string& soft) {
        device->setAppVersion("1.9");
        const std::string body = R"({"Versioning": {"HardUpdate": {"version": ")" + hard +
                                 R"(", "title": "Hard", "message": "Must", "buttonCancel": "No", "buttonUpdate": "Go"},
            "SoftUpdate": {"version": ")" + soft +
                                 R"(", "title": "Soft", "message": "May", "buttonCancel": "No", "buttonUpdate": "Go"}}})";
        config->dataReceived(std::vector<uint8_t>(body.begin(), body.end()));
    }
    // An empty result means that no alert is up, which lets a table of cases use "" for "no alert
    // expected".
    std::string alertTitle() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->title() : ""; }
    // Waits 0.3 seconds, 18 refreshes, so that the opening slide is over before a test touches the
    // switches.
    std::shared_ptr<OptionsViewController> openOptions() {
        title->goOptions();
        advanceTime(0.3);
        return OptionsViewController::sharedOptionsViewController();
    }
    // Time passes in whole screen refreshes at 60 a second, and the fraction is cut off: 0.4 gives
    // 24 refreshes, while anything under a sixtieth of a second gives none.
    void advanceTime(double seconds) { refresh(int(seconds * 60)); }
    bool sent(const std::string& name) const { return std::count(events.begin(), events.end(), name) > 0; }

    std::vector<std::string> events;
    std::vector<ConfigController::UpdateAlert> updateAlerts;
    std::shared_ptr<ConfigController> config;
    std::shared_ptr<ProfileViewController> profile;
    std::shared_ptr<MainMenuViewController> title;
};

TEST_F(MenuScreensTest, TheTitlePlaysTheMenuMusicAndShowsPlayOptionsAndTheTwoPlayerButton) {
    ASSERT_EQ(title->loadError(), "");
    EXPECT_FALSE(audio->currentTrack().empty());
    for (const auto& shown : {title->bt_play, title->bt_options, title->bt_twoPlayer}) EXPECT_FALSE(shown->isHidden());
    // The list names its element type because these members are not all of one class; a plain
    // braced list of mixed pointer types would not compile.
    for (const auto& hidden : std::vector<std::shared_ptr<View>>{title->buttonMultiplayer, title->buttonSingleplayer,
                                                                  title->imageViewMultiplayerLock, title->viewStartersPack,
                                                                  title->viewAnniversaryPack, title->viewBonusSession,
                                                                  title->vi_weekly_badge})
        EXPECT_TRUE(hidden->isHidden());
    // The four-inch phone's own title picture.
    EXPECT_EQ(title->imgBackground->currentImage()->name(), "inicial_iphone5.png");
}

// The first two rows prove the order of the checks: with chapter 4 locked the player sees the lock
// alert whether or not the network is ready. The next two each lack one half of the network check,
// the document or the server time, and get the same alert. Only then do the versions count.
TEST_F(MenuScreensTest, TheTwoPlayerEntryChecksTheChapterThenTheNetworkThenTheVersion) {
    struct Case {
        const char* what;
        bool chapter4, config, offset;
        const char* hard;
        const char* soft;
        const char* alert;  // the alert shown, "" none
        // These two are independent. A hard update raises its alert and stops the player, while a
        // soft one raises its alert and still lets the player in.
        bool updateAlert, entered;
    } cases[] = {
        {"chapter 4 locked, network ready", false, true, true, "1.0", "1.0", "Multiplayer locked", false, false},
        {"chapter 4 locked, no network", false, false, false, "", "", "Multiplayer locked", false, false},
        {"no configuration", true, false, true, "", "", "Network check in progress", false, false},
        {"no server time", true, true, false, "1.0", "1.0", "Network check in progress", false, false},
        {"hard update", true, true, true, "2.0", "2.0", "", true, false},
        {"soft update", true, true, true, "1.0", "2.0", "", true, true},
        {"up to date", true, true, true, "1.0", "1.0", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        updateAlerts.clear();
        AlertView::dismissAll();
        // The soft update row leaves the profile screen presented. If it stayed up, the last row
        // would find it there and pass even if its own tap did nothing.
        if (title->presentedViewController()) {
            title->dismissViewController(false);
        }
        // The list counts from zero, so index 3 is chapter 4, the one that opens after chapter 3
        // is completed.
        record().chapters()[3]->setIsUnlocked(c.chapter4);
        // A new controller has received no document. Reusing the old one would carry the first
        // row's document into the "no configuration" row.
        config = std::make_shared<ConfigController>();
        title->setConfigController(config);
        if (c.config) receiveConfig(c.hard, c.soft);
        // Setting an offset must also mark the server time as known: the row before the hard
        // update clears the flag, and nothing else here raises it again.
        if (c.offset) WeaponUpgradeParameters::setNtpOffset(12);
        else WeaponUpgradeParameters::setNtpOffset_retrieved(false);

        title->goMultiplayer();
        EXPECT_EQ(alertTitle(), c.alert);
        if (std::string(c.alert) == "Multiplayer locked") {
            EXPECT_EQ(AlertView::visibleAlert()->message(), "Please complete chapter 3 to unlock it.");
        }
        EXPECT_EQ(!updateAlerts.empty(), c.updateAlert);
        // Entry is checked twice, by the screen presented and by the analytics event, so a refused
        // tap must neither open the profile screen nor report that it did.
        EXPECT_EQ(title->presentedViewController() == profile.get(), c.entered);
        EXPECT_EQ(sent("MULTIPLAYER - Jogador entrou na tela de profile."), c.entered);
        // Gives a screen that was just presented time to settle before the next row dismisses it.
        advanceTime(0.4);
    }
}

// The network alert alone does not say what the check waits on: the log says it, once, with the
// time servers asked or the configuration document's address.
TEST_F(MenuScreensTest, AWaitingNetworkCheckSaysOnceWhatItWaitsOn) {
    struct Case {
        const char* what;
        std::vector<std::string> hosts;
        const char* publisher;  // "" none
        bool config;
        // Pieces of text that must each turn up in exactly one log line. They are cut short where
        // the rest is of no interest: the first one stops before the port number.
        std::vector<std::string> said;
    } cases[] = {
        {"time servers that do not answer", {"a.time.test", "b.time.test"}, "", true,
         {"Two players: the network check waits for the network time; no time server has answered yet "
          "(asked: a.time.test, b.time.test, port "}},
        {"no time server", {}, "", true,
         {"Two players: the network check waits for the network time, and no time server is set (ntp.hosts)"}},
        {"no document yet and no time", {"a.time.test"}, "http://127.0.0.1:9/free/", false,
         {"waits for the configuration document from http://127.0.0.1:9/free/", "asked: a.time.test"}},
    };
    // The chapter lock is checked before the network, so without this each tap would end at the
    // lock alert and never reach the check.
    record().chapters()[3]->setIsUnlocked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines that are logged only once are remembered for the whole process. Without this, a
        // line already written by an earlier row or test would be missing here.
        Log::resetOnce();
        Value::Array hosts;
        for (const auto& host : c.hosts) hosts.push_back(Value(host));
        Settings::shared().set("ntp.hosts", Value(hosts));
        Settings::shared().set("publisher.freeBaseUrl", Value(std::string(c.publisher)));
        config = std::make_shared<ConfigController>();
        title->setConfigController(config);
        if (c.config) receiveConfig("1.0", "1.0");
        WeaponUpgradeParameters::setNtpOffset_retrieved(false);
        // The capture starts after the settings and the document are in place, so it counts only
        // what the taps cause.
        test::LogCapture log(LogLevel::Info);
        // Three taps raise the alert three times but may log the reason once. The old alert is
        // dismissed before each tap, so the title read afterwards belongs to the new one.
        for (int tap = 0; tap < 3; ++tap) {
            AlertView::dismissAll();
            title->goMultiplayer();
            EXPECT_EQ(alertTitle(), "Network check in progress");
        }
        for (const std::string& said : c.said) {
            // Counts lines, not occurrences. Zero would mean the reason was never given, and three
            // that it was repeated at each tap.
            EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                    [&](const std::string& line) { return line.find(said) != std::string::npos; }),
                      1)
                << said;
        }
    }
    AlertView::dismissAll();
}

// The status 7 is a marker that the rule has to replace when the title appears. Calling the rule
// again directly must then leave both status and number as they were, since the title can appear
// many times in a week.
TEST_F(MenuScreensTest, EachAppearanceRunsTheWeeklyRuleAndTheSecondRunChangesNothing) {
    record().setWeekly_status(7);
    title->viewWillAppear(false);
    const int status = record().weekly_status(), number = record().weekly_number();
    EXPECT_NE(status, 7);
    title->updateWeeklyChallenge();
    EXPECT_EQ(record().weekly_status(), status);
    EXPECT_EQ(record().weekly_number(), number);
}

// Follows each switch through three places: the sound that is playing, the button's picture and
// the saved records.
TEST_F(MenuScreensTest, TheSwitchesAreSavedAtOnceAndTheMusicStopsAndStarts) {
    auto options = openOptions();
    ASSERT_EQ(options->loadError(), "");
    EXPECT_TRUE(options->isOnTopOfParent());
    EXPECT_EQ(options->bt_music->currentBackgroundImage()->name(), "bt_on.png");
    options->toggleMusic();
    EXPECT_TRUE(audio->currentTrack().empty());
    EXPECT_EQ(options->bt_music->currentBackgroundImage()->name(), "bt_off.png");
    options->toggleInvertControl();
    // Forgets the effects played while the options opened and the other switches moved, so the two
    // checks below see the sound switch alone.
    audio->clearRecord();
    options->toggleSoundFX();
    EXPECT_TRUE(effectNames().empty()) << "the effects were just turned off";
    // Turning the effects back on is audible at once: the switch is already on when its own sound
    // is requested.
    options->toggleSoundFX();
    EXPECT_EQ(effectNames(), std::vector<std::string>{"loading_8"});

    // Drops the records in memory and reads them back, so the values below can only come from what
    // the toggles saved. Music was switched once, the inverted control once and the effects twice,
    // which gives off, on and on.
    RecordsManager::resetSharedRecordsManager();
    record().load();
    EXPECT_FALSE(record().playMusic());
    EXPECT_TRUE(record().playSoundFX());
    EXPECT_TRUE(record().invertControl());
    options->toggleMusic();
    EXPECT_FALSE(audio->currentTrack().empty());
}

TEST_F(MenuScreensTest, TwoQuickTapsStartOneLoginAndLogoutEmptiesTheFriends) {
    const auto file = Paths::shared().applicationSupport() / "profile.json";
    // An output stream does not create folders; without this the write below would fail silently
    // and the login would find no profile.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the network is made.
    std::ofstream(file) << R"({"id": "4200", "name": "Player", "friends": [{"id": "7", "name": "Friend"}]})";
    auto network = useSocialNetwork(file);
    int told = 0;
    // The observer holds a reference to the local `told`, so it has to be removed before the test
    // body ends.
    NotificationCenter::defaultCenter().addObserver(this, OptionsViewController::kFacebookGotUserInformation,
                                                    [&told](const Notification&) { ++told; });
    auto options = openOptions();
    options->toggleFacebook();
    // The second tap comes while the first login is still waiting for its answer. It must neither
    // ask again nor cancel, so the network counts one prompt and the switch stays locked until the
    // answer arrives.
    options->toggleFacebook();
    EXPECT_FALSE(options->canToggleFacebook());
    advanceTime(0.1);
    EXPECT_EQ(network->loginPrompts(), 1);
    EXPECT_TRUE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    EXPECT_TRUE(options->canToggleFacebook());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(options->buttonFacebook->currentBackgroundImage()->name(), "bt_on.png");
    // The player's id reaches the ranking manager later than the session opens, so the test runs
    // the loop until it is there instead of counting refreshes.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !SingletonRankingManager::getInstance().playerFacebookID().empty(); }));
    EXPECT_EQ(SingletonRankingManager::getInstance().playerFacebookID(), "4200");

    // A friend is added by hand so that the list is surely not empty; otherwise the check after
    // the logout would prove nothing.
    auto contact = std::make_shared<Contact>();
    contact->setId("7");
    record().addFacebookContact(contact);
    // With a session open the same switch logs out. No time is advanced afterwards, so the
    // session, the friends and the picture must all change within the call.
    options->toggleFacebook();
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    EXPECT_TRUE(record().facebookFriendsContactList().empty());
    EXPECT_EQ(options->buttonFacebook->currentBackgroundImage()->name(), "bt_off.png");
    NotificationCenter::defaultCenter().removeObserver(this);
}

// No file is written at this path, so the network has no profile to log in with. The switch must
// unlock again after the failure, or the player could not try a second time.
TEST_F(MenuScreensTest, AFailedLoginLeavesTheSwitchOffAndAllowsAnother) {
    useSocialNetwork(Paths::shared().applicationSupport() / "none.json");
    auto options = openOptions();
    options->toggleFacebook();
    advanceTime(0.1);
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    EXPECT_TRUE(options->canToggleFacebook());
    EXPECT_EQ(SingletonRankingManager::getInstance().playerFacebookID(), "");
}

// The credits hang inside the options' own view, not beside it, so going back from them leaves the
// options standing. Closing the options then takes their view away but keeps the instance for the
// next opening.
TEST_F(MenuScreensTest, BackRemovesTheOptionsAtOnceAndTheCreditsComeAndGoOverThem) {
    auto options = openOptions();
    options->goCredits();
    auto credits = options->controladorCreditos();
    EXPECT_EQ(credits->view()->superview(), options->view().get());
    EXPECT_TRUE(credits->isScrollAnimating());
    EXPECT_EQ(credits->labelTitleCredits->font().size, 21);  // 42 points at the phone's half scale
    credits->goBack();
    EXPECT_EQ(credits->view()->superview(), nullptr);
    options->back();
    EXPECT_FALSE(options->isOnTopOfParent());  // no closing slide
    EXPECT_EQ(OptionsViewController::sharedOptionsViewController(), options);
}

// The overlays' shared form: one instance per class, kept or made afresh after
// removal, no second copy on a second show, the four-inch fit once at creation.
TEST_F(MenuScreensTest, OverlayLifecycles) {
    // Each row wraps one class's own names for getting, showing and removing its overlay, so that
    // a single loop can put them all through the same steps. `persistent` says that the instance
    // outlives its removal when nobody else holds it.
    struct Member {
        const char* name;
        std::function<std::shared_ptr<OverlayScreen>()> shared;
        std::function<void(bool)> show, remove;
        bool persistent, fitsFourInch;
    };
    auto shop = [] { return BonusRoundShopViewController::sharedOverlay(); };
    const Member members[] = {
        {"options", [] { return OptionsViewController::sharedOptionsViewController(); },
         [](bool a) { OptionsViewController::sharedOptionsViewController()->goOptionsViewAnimated(a); },
         [](bool a) { OptionsViewController::sharedOptionsViewController()->removeOptionsViewAnimated(a); }, true, true},
        {"loading", [] { return LoadingViewController::sharedLoadingViewController(); },
         [](bool a) { LoadingViewController::sharedLoadingViewController()->goLoadingViewAnimated(a); },
         [](bool) { LoadingViewController::sharedLoadingViewController()->removeLoadingViewAnimated(false); }, true, true},
        {"dialog", [] { return DialogViewController::sharedDialogViewController(); },
         [](bool a) { DialogViewController::sharedDialogViewController()->goDialogViewAnimated(a); },
         [](bool) { DialogViewController::sharedDialogViewController()->removeDialogViewAnimated(false); }, false, false},
        {"bonus-round shop", shop, [](bool) {}, [](bool) { BonusRoundShopViewController::sharedOverlay()->removePlainly(); },
         false, true},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        std::shared_ptr<OverlayScreen> first = m.shared();
        EXPECT_EQ(first->parent(), nullptr);
        EXPECT_EQ(m.shared(), first) << "one instance";
        // The four-inch phone's fit at creation only: a later change of the frame stays.
        if (m.fitsFourInch) { EXPECT_EQ(first->view()->frame(), (Rect{{0, 0}, {568, 320}})); }
        // A size no layout would give. If fetching the instance fitted it again, the next line
        // would read 568 by 320 instead.
        first->view()->setFrame({{0, 0}, {100, 100}});
        EXPECT_EQ(m.shared()->view()->frame(), (Rect{{0, 0}, {100, 100}}));
        first->setParent(title.get());
        m.show(false);
        // A plain show followed by an animated one: the second finds the view already in place and
        // must not add it again.
        m.show(true);
        const auto& subviews = title->view()->subviews();
        // The shop's row has an empty show function, so its view is never added and there is
        // nothing to count.
        if (std::string(m.name) != "bonus-round shop") {
            EXPECT_EQ(std::count(subviews.begin(), subviews.end(), first->view()), 1) << "no second copy";
        }
        std::weak_ptr<OverlayScreen> weak = first;
        // The test lets go of its own pointer here. As long as it held one, no overlay could
        // expire and the disposable classes could not be told from the persistent ones.
        first.reset();
        m.remove(true);
        // Only the options row passes the animated flag on to its removal, and this wait lets that
        // slide finish. The other rows remove their overlay plainly.
        advanceTime(0.3);
        ASSERT_FALSE(weak.expired() && m.persistent);
        // The strong pointer lives only inside this block, so it no longer counts when expiry is
        // checked below.
        if (auto kept = weak.lock()) {
            EXPECT_FALSE(kept->isOnTopOfParent()) << "plain remove";
            EXPECT_FALSE(kept->view()->hasAnimations());
        }
        EXPECT_EQ(weak.expired(), !m.persistent);
        // For a persistent class both sides are the same object. For a disposable one the right
        // side is null and the left is a newly made overlay, so they differ.
        EXPECT_EQ(m.shared() == weak.lock(), m.persistent);
    }
}

}  // namespace
}  // namespace qm
