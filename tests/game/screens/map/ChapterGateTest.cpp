// The chapter gate on the map: which chapter and indeed operation each button
// carries, the alerts of chapters that are not ready, locked or missing their
// pictures, the roads into a chapter by group and weapon, the alerts' answers,
// the progress reset and the purchases the map finishes.
#include <gtest/gtest.h>

#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ChapterDownloads.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/ConfigController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponCatalogue.h"
#include "game/support/Utils.h"
#include "platform/ImageCodec.h"
#include "support/GameScreenTest.h"
#include "support/StoreTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

namespace qm {
namespace {

using W = WorldViewController;

// Tries to enter chapters from the map under different groups, unlock flags and weapons, and
// checks which alert, overlay or chapter follows. showMap() opens the map through the main menu,
// the tests call the gate's methods on it, and the outcome is read from the visible alert, the
// shared weapon or mode overlay, or the level manager. Entry is delayed, so enteredChapter() moves
// time on before it asks for the current chapter. The kind of pop-up, the alerts, the downloads
// and the picture folders are shared state, which set-up and tear-down clear between tests.
class ChapterGateTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
        W::setPopUpType(0);
        ChapterDownloads::reset();
    }
    // Alerts go first, while the map still lives, since one may have the map as its delegate, as
    // in the reset test. The window then releases the menu before the fixture does.
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        Utils::reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void setGroup(const char* key, int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, group); }
    W& showMap() {
        title->goPlayMenu();
        refresh(30);
        return *title->controladorMundo();
    }
    // Chapters are numbered from 1 and stored from 0, so n must run from 1 to the number of
    // chapters.
    Chapter& chapter(int n) { return *record().chapters()[size_t(n - 1)]; }
    void ownEveryWeapon() {
        for (const WeaponEntry& weapon : WeaponCatalogue::weapons()) weapon.unlock(record());
    }
    // Empty when no alert is up, so comparing with "" also checks that none appeared.
    std::string alertTitle() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->title() : ""; }
    std::string alertMessage() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->message() : ""; }
    std::vector<std::string> alertButtons() const {
        std::vector<std::string> titles;
        if (AlertView* alert = AlertView::visibleAlert())
            for (int i = 0; i < alert->numberOfButtons(); ++i) titles.push_back(alert->buttonTitleAtIndex(i));
        return titles;
    }
    // The chapter the level manager is in, after the gate's delayed start.
    int enteredChapter() {
        // The gate starts the chapter a moment after the call; without this step the level manager
        // would still hold its earlier chapter, or none, which reads as 0.
        advance(0.01);
        refresh(3);
        auto current = LevelManager::sharedLevelManager().curChapter();
        return current ? current->number() : 0;
    }

    std::shared_ptr<MainMenuViewController> title;
};

TEST_F(ChapterGateTest, EachButtonCarriesItsChapterAndTheMatchingIndeedOperation) {
    // Indexed by slot, with entry 0 unused. The order is not the plain one: slot 6 carries chapter
    // 14, slot 7 chapter 6 and slot 11 chapter 7.
    const int expected[] = {0, 1, 2, 3, 4, 5, 14, 6, 8, 9, 10, 7, 11, 12, 13, 15, 16, 17};
    for (int slot = 1; slot <= W::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(W::chapterForSlot(slot), expected[slot]);
        EXPECT_NE(W::indeedForChapter(expected[slot]), nullptr);
    }
    // No slot carries chapter 18, yet it has an operation; 19 is the first number past the end and
    // gives null.
    EXPECT_EQ(W::indeedForChapter(18), &W::goChapter18Indeed);
    EXPECT_EQ(W::indeedForChapter(19), nullptr);
    // Every button enters its chapter through the loading cover (goChapter6 the survival
    // chapter, goChapter11 chapter 7), with a weapon that fits it equipped.
    ownEveryWeapon();
    // Chapter 13's pictures as the build ships them.
    const auto shipped = dataDir->path() / "shipped";
    std::filesystem::create_directories(shipped);
    Image tiny;
    tiny.width = tiny.height = 1;
    // Four bytes, red, green, blue and alpha, for the single pixel; the content is irrelevant, the
    // files only have to exist as valid pictures.
    tiny.rgba = {10, 20, 30, 255};
    for (const std::string& name : ChapterDownloads::chapter13Files()) {
        // Cuts the name at its last underscore, so "a_b_2048.png" would become "a_b" and be
        // written as "a_b_1024.png".
        const std::string stem = name.substr(0, name.rfind('_'));
        ASSERT_TRUE(ImageCodec::writePng(shipped / (stem + "_1024.png"), tiny));
    }
    Utils::setImageFolders({shipped});
    // Indexed by slot like the table of expected chapters, so goChapter7 at index 7 must enter
    // chapter 6. The null entry keeps index 0 out of use.
    const std::vector<void (W::*)(View*)> buttons = {nullptr,        &W::goChapter1,  &W::goChapter2,  &W::goChapter3,
                                         &W::goChapter4,  &W::goChapter5,  &W::goChapter6,  &W::goChapter7,
                                         &W::goChapter8,  &W::goChapter9,  &W::goChapter10, &W::goChapter11,
                                         &W::goChapter12, &W::goChapter13, &W::goChapter14, &W::goChapter15,
                                         &W::goChapter16, &W::goChapter17};
    for (int slot = 1; slot <= W::kSlots; ++slot) {
        const int number = expected[slot];
        SCOPED_TRACE(testing::Message() << "slot " << slot << ", chapter " << number);
        W& map = showMap();
        chapter(number).setIsUnlocked(true);
        // Without a fitting weapon the gate would open the weapon screen instead of the loading
        // cover.
        record().setAim(WeaponScreenFamily::getAimToUseForChapter(chapter(number)));
        (map.*buttons.at(size_t(slot)))(nullptr);
        EXPECT_EQ(alertTitle(), "");
        EXPECT_TRUE(LoadingViewController::sharedLoadingViewController()->isOnTopOfParent());
        EXPECT_EQ(enteredChapter(), number);
        AlertView::dismissAll();
        // Steps back out, with refreshes after each call, so that the next turn can open the map
        // from the main menu again.
        map.menu();
        refresh(30);
        map.goBack();
        refresh(30);
    }
}

TEST_F(ChapterGateTest, TheSoftCurrencyGamesAlertsForChaptersNotReadyOrLocked) {
    W& map = showMap();
    struct Case {
        int chapter;
        const char* title;
        const char* message;
        std::vector<std::string> buttons;
    } cases[] = {
        {2, "Chapter locked!", "Complete previous missions to unlock this chapter.", {"OK"}},
        {14, "Survival Mode locked!",
         "Complete previous missions to play in the special Survival Mode. Do you want to unlock it now?",
         {"No, thanks", "Get it!"}},
        {15, "Christmas Pack locked!", "Please complete chapter 4 to unlock it.", {"OK"}},
        {16, "Easter Pack locked!", "Please complete chapter 4 to unlock it.", {"OK"}},
        {17, "Holiday Pack locked!", "Please complete chapter 4 to unlock it.", {"OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        chapter(c.chapter).setIsUnlocked(false);
        // Seven is only a marker: finding it afterwards shows that the alert left the kind alone,
        // while the two-button alert replaces it with 0.
        W::setPopUpType(7);
        map.goChapterSelector(c.chapter, W::indeedForChapter(c.chapter));
        EXPECT_EQ(alertTitle(), c.title);
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(alertButtons(), c.buttons);
        // Only the two-button alerts set the kind of alert.
        EXPECT_EQ(W::popUpType(), c.buttons.size() == 2 ? 0 : 7);
        AlertView::dismissAll();
    }
    // A chapter whose day has not come says so, even when it is open.
    setGroup(kABTest_delayAchievements, 4);
    // The chapter is open, so the day is the only thing left that can stop it.
    chapter(8).setIsUnlocked(true);
    map.goChapter8();
    EXPECT_EQ(alertTitle(), "Almost ready");
    EXPECT_EQ(alertButtons(), std::vector<std::string>{"OK"});
}

TEST_F(ChapterGateTest, TheNoSoftCurrencyGroupsCountWhatIsMissingAndAlwaysChooseTheWeapon) {
    // Set before the map is shown, so the map is built in this group from the start.
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    W& map = showMap();
    chapter(3).setIsUnlocked(false);
    map.goChapter3();
    EXPECT_EQ(alertTitle(), "Chapter locked!");
    // The expected count comes from the same rule the game uses, so the text is checked without
    // fixing a number of stars here.
    EXPECT_EQ(alertMessage(), "You need " + std::to_string(missingStarsToUnlockChapter(3)) +
                                  " more stars in the previous chapters to unlock it. Replay missions to get them.");
    AlertView::dismissAll();
    chapter(14).setIsUnlocked(false);
    // The sixth button leads to chapter 14, whose second button reads "Unlock now!" in this group
    // and "Get it!" in the soft-currency game.
    map.goChapter6();
    EXPECT_EQ(alertTitle(), "Survival Mode locked!");
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"No, thanks", "Unlock now!"}));
    AlertView::dismissAll();

    // The later-holidays variant counts achievements and the survival score.
    setGroup(kABTest_unlockHolidaysLater, 4);
    chapter(5).setIsUnlocked(false);
    map.goChapter5();
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"Back to menu", "Check it out"}));
    EXPECT_EQ(W::popUpType(), 2);
    AlertView::dismissAll();
    record().setInfinity_maxScore(3);
    chapter(7).setIsUnlocked(false);
    // While survival is locked there is nothing to try, so the alert has just "OK"; once it is
    // open, a second button offers to go there.
    for (bool survivalOpen : {false, true}) {
        SCOPED_TRACE(survivalOpen);
        chapter(14).setIsUnlocked(survivalOpen);
        map.goChapter11();
        EXPECT_EQ(alertMessage(),
                  "You must play Survival Mode and get a highscore of 10 to unlock this chapter. Your current highscore is 3.");
        EXPECT_EQ(alertButtons(), survivalOpen ? (std::vector<std::string>{"Back to menu", "Try now"})
                                               : std::vector<std::string>{"OK"});
        AlertView::dismissAll();
    }
    // The last pass had two buttons, and its kind has replaced the 2 left by chapter 5's alert.
    EXPECT_EQ(W::popUpType(), 1);

    // An open chapter goes through the weapon choice whatever is equipped.
    setGroup(kABTest_unlockHolidaysLater, 0);
    map.goChapter1();
    ASSERT_TRUE(ModeViewController::hasSharedOverlay());
    auto mode = ModeViewController::sharedModeViewController();
    EXPECT_TRUE(mode->isOnTopOfParent());
    EXPECT_EQ(mode->chapterToGo, 1);
    EXPECT_EQ(mode->chapter().get(), &chapter(1));
    EXPECT_EQ(mode->lb_requiredWeapons->text(), "");
    // Any weapon is used without buying it, and the chapter starts.
    mode->clicked_nightVision3();
    // The pick goes straight into the record: 13 is the aim of the weapon just clicked.
    EXPECT_EQ(record().aim(), 13);
    // Lets the mode screen's own delay run out; enteredChapter() then adds the gate's.
    advance(0.31);
    EXPECT_EQ(enteredChapter(), 1);
}

TEST_F(ChapterGateTest, AnOpenChapterGoesInWithAFittingWeaponOrToTheWeaponScreensCheck) {
    W& map = showMap();
    chapter(3).setIsUnlocked(true);
    record().setAim(0);
    // Guards the premise: if aim 0 fitted chapter 3, the gate would let the player in and the
    // checks below would mean nothing.
    ASSERT_FALSE(chapter(3).hasEquippedRequiredWeapon());
    map.goChapter3();
    ASSERT_TRUE(WeaponsViewController::hasSharedOverlay());
    auto weapons = WeaponsViewController::sharedWeaponsViewController();
    EXPECT_EQ(weapons->chapterToGo, 3);
    EXPECT_EQ(weapons->lb_requiredWeapons->text(), "This chapter requires a weapon with graduated scope:");
    EXPECT_FALSE(weapons->vi_blocker->isHidden());
    weapons->back();

    // Chapter 13 without its pictures and with no host to fetch them: the download alert.
    Utils::setImageFolders({});
    chapter(13).setIsUnlocked(true);
    // Button 14 carries chapter 13, the one whose pictures are downloaded.
    map.goChapter14();
    EXPECT_EQ(alertTitle(), "Download required!");
    EXPECT_EQ(alertMessage(),
              "Connect to the internet to download the content of this chapter.\nThis may take a few moments to conclude.");
}

TEST_F(ChapterGateTest, TheResetLeavesChapterOneOpenClearsTheStoryStarsAndRedrawsTheMap) {
    W& map = showMap();
    for (auto& c : record().chapters()) {
        // Every chapter starts open with two stars, so whatever the reset changes, and whatever it
        // spares, can be told apart.
        c->setIsUnlocked(true);
        c->setNStars(2);
    }
    record().setShouldUnlockAllChapters(true);
    record().setUnlocked_chapter_forced(4);
    int redraws = 0;
    NotificationCenter::defaultCenter().addObserver(this, "UpdateWorlds", [&](const Notification&) { ++redraws; });
    // Kind 3 makes the map take "Yes" as the order to reset; the alert's own title and message are
    // made up for the test.
    W::setPopUpType(3);
    auto alert = AlertView::create("Fast track", "Leave it?", &map, "No", {"Yes"});
    alert->show();
    alert->clickButtonWithTitle("Yes");
    // The observer writes to a local counter by reference, so it has to go before that counter
    // does.
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(chapter(1).isUnlocked());
    for (int n = 1; n <= 13; ++n) {
        EXPECT_EQ(chapter(n).nStars(), 0) << n;
        if (n >= 2) {
            EXPECT_FALSE(chapter(n).isUnlocked()) << n;
        }
    }
    // From chapter 14 on, the chapters lie outside the story and keep their two stars.
    for (int n = 14; n <= int(record().chapters().size()); ++n) EXPECT_EQ(chapter(n).nStars(), 2) << n;
    EXPECT_FALSE(record().shouldUnlockAllChapters());
    EXPECT_EQ(record().unlocked_chapter_forced(), -1);
    EXPECT_TRUE(map.vi_fastTrack->isHidden());
}

TEST_F(ChapterGateTest, ExtraChancesLeaveFourInTheRecordFiveOnTheLabelAndEnterTheWeeklyChapter) {
    W& map = showMap();
    record().setWeekly_chances(5);  // what the shop credited
    map.handleOnShopTransactionCompleted(ShopManager::productIdForWord("extrachances"));
    // One chance is spent on the entry that follows, 5 - 1 = 4, while the label still shows the
    // five that were bought.
    EXPECT_EQ(record().weekly_chances(), 4);
    EXPECT_EQ(map.lb_weekly_chancesLeft->text(), "5");
    // A second manager reads the stored record, which proves that the 4 was saved and not merely
    // held in memory.
    RecordsManager stored;
    stored.load();
    EXPECT_EQ(stored.weekly_chances(), 4);
}

TEST_F(ChapterGateTest, GetItBuysTheSurvivalChapterAndEntersIt) {
    // The store is put in place before the map is shown, and its file lies in the test's own data
    // folder.
    test::installAskingSandboxStore(dataDir->path() / "store.json");
    refresh(1);
    W& map = showMap();
    chapter(14).setIsUnlocked(false);
    map.goChapter6();
    ASSERT_EQ(alertTitle(), "Survival Mode locked!");
    AlertView::visibleAlert()->clickButtonWithTitle("Get it!");
    // The loading view stays up from the request until the store has answered, and hides again
    // once the purchase is through.
    EXPECT_FALSE(map.vi_loading->isHidden());
    ASSERT_NE(AlertView::visibleAlert(), nullptr);  // the store's own question
    AlertView::visibleAlert()->clickButtonWithTitle("Buy");
    // The store's answer reaches the map over the next refreshes; the chapter is unlocked then and
    // its delayed start is set going.
    refresh(2);
    EXPECT_TRUE(map.vi_loading->isHidden());
    EXPECT_TRUE(chapter(14).isUnlocked());
    EXPECT_EQ(enteredChapter(), 14);
    test::removeSandboxStore();
}

}  // namespace
}  // namespace qm
