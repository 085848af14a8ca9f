// The achievement banner over the game screen and the achievements table over
// the map: texts by the four cases of a row, stars, ticks against rewards, and
// no coins where the no-soft-currency groups hide them.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/AchievementViewController.h"
#include "game/screens/map/AchievementsListViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "support/GameScreenTest.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace qm {
namespace {

// Puts the achievement banner on a game screen and the achievements table on the map, then
// compares their texts and hidden flags with what levels and chapters report. Groups and records
// live in shared managers, so they are set before the view that reads them is shown, or update()
// is called on a table already open. showTable() goes through the main menu to the map and hands
// back the list, which row() then asks for cells as a table view would. The banner is one shared
// instance, so it is reset before and after each test.
class AchievementsTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // The waiting texts count days from install, so the delegate needs a retention manager;
        // "Available in 3 days" for chapter 4 holds only while today is the install day.
        AppDelegate::sharedAppDelegate().setUserRetention(UserRetentionManager::init());
        AchievementViewController::reset();
    }
    // The window lets go of the menu before the fixture drops its own pointer, and the base tears
    // down last because the window comes from it.
    void TearDown() override {
        AchievementViewController::reset();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void setGroup(const char* key, int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, group); }
    AchievementsListViewController& showTable() {
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
        title->goPlayMenu();
        // Gives the move from menu to map time to finish before the pop-up opens on it.
        refresh(30);
        WorldViewController& map = *title->controladorMundo();
        map.goPopupAchievements();
        auto& list = *map.achievementsListViewController();
        EXPECT_TRUE(map.view()->containsSubview(list.view().get()));
        return list;
    }
    // The cell pointer is local, so the returned reference is good only because the list keeps its
    // cells. A cell of another type makes the cast throw.
    AchievementsListCell& row(AchievementsListViewController& list, int r) {
        auto cell = list.tableViewCellForRowAtIndexPath(*list.achievementsTableView, IndexPath::forRow(r, 0));
        return dynamic_cast<AchievementsListCell&>(*cell);
    }
    static std::vector<std::string> texts(const std::array<std::shared_ptr<Label>, 5>& labels) {
        std::vector<std::string> out;
        for (const auto& label : labels) out.push_back(label->text());
        return out;
    }
    // Reads just the image's own flag; a hidden parent would not be noticed.
    static std::vector<bool> shown(const std::array<std::shared_ptr<ImageView>, 5>& images) {
        std::vector<bool> out;
        for (const auto& image : images) out.push_back(!image->isHidden());
        return out;
    }

    std::shared_ptr<MainMenuViewController> title;
};

TEST_F(AchievementsTest, TheBannerDropsInWithTheMissionsAchievementAndItsRewardOrCheck) {
    showGameScreen();
    auto level = LevelManager::levelFromIntAndChapter(1, 1);
    ASSERT_TRUE(level && level->achievementString());
    LevelManager::sharedLevelManager().setCurLevel(level);
    // Removing it before it ever showed does nothing.
    AchievementViewController::sharedAchievementViewController().removeAchievementViewAnimated(false);
    // Both passes use the same banner, so the second also proves that text and coin are set anew
    // on each showing.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        setGroup(kABTest_NoSoftCurrencyMode, mode);
        AchievementViewController& banner = AchievementViewController::sharedAchievementViewController();
        banner.goAchievementViewAnimatedWithParent(true, game.get());
        ASSERT_TRUE(banner.isOnTopOfParent());
        std::string expected = *level->achievementString();
        // The cast matters: toupper is undefined for a negative char.
        for (char& c : expected) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(banner.lb_comment->text(), expected);
        EXPECT_EQ(banner.lb_reward->text(), mode == 1 ? "CHECK!" : level->achievementRewardString());
        EXPECT_EQ(banner.im_money->isHidden(), mode == 1);
        // Slid down from above the upper edge, its top on the game screen's.
        const float height = banner.view()->bounds().size.height;
        // After a quarter second the slide is over: with the top at 0, a banner 60 high has its
        // centre at 30.
        advance(0.25);
        EXPECT_FLOAT_EQ(banner.view()->center().y, height / 2);
        banner.removeAchievementViewAnimated(false);
        EXPECT_FALSE(banner.isOnTopOfParent());
        EXPECT_EQ(&AchievementViewController::sharedAchievementViewController(), &banner);  // kept for the run
    }
}

TEST_F(AchievementsTest, TheTableHasARowForEachStoryAndHolidayChapter) {
    AchievementsListViewController& list = showTable();
    ASSERT_EQ(list.tableViewNumberOfRowsInSection(*list.achievementsTableView, 0), 16);
    for (int r = 0; r < 16; ++r) {
        SCOPED_TRACE(r);
        // Row 12 gives "Chapter 13" and row 13 takes index 0, "Christmas". This local hides the
        // fixture's title inside the loop only.
        const std::string title = r < 13 ? "Chapter " + std::to_string(r + 1)
                                         : std::vector<std::string>{"Christmas", "Easter", "4th of July"}[size_t(r - 13)];
        EXPECT_EQ(row(list, r).lb_Achiev->text(), title);
    }
    // The same cell comes back for a row.
    EXPECT_EQ(&row(list, 2), &row(list, 2));
    list.pressBack();
    EXPECT_FALSE(title->controladorMundo()->view()->containsSubview(list.view().get()));
}

TEST_F(AchievementsTest, ARowShowsLockedWaitingOrItsAchievementsWithTicksAgainstRewards) {
    setGroup("kABTest_delayAchievements", 2);  // chapter n's achievements open n - 1 days after install
    // One star is enough to get past "Locked", so chapters 2 to 4 can show their waiting texts.
    for (int n = 1; n <= 4; ++n) record().chapters()[size_t(n - 1)]->setNStars(n == 1 ? 3 : 1);
    // Chapter 5 would also have four days to wait, so its row shows that "Locked" is chosen before
    // the waiting text.
    record().chapters()[4]->setNStars(0);
    record().setAchievement_ponzi(true);
    AchievementsListViewController& list = showTable();

    AchievementsListCell& locked = row(list, 4);
    EXPECT_EQ(texts(locked.lb_achievlevel), std::vector<std::string>(5, "Locked"));
    EXPECT_EQ(shown(locked.im_ticklevel), std::vector<bool>(5, false));
    EXPECT_EQ(shown(locked.im_rewardlevel), std::vector<bool>(5, false));
    EXPECT_TRUE(locked.im_star[0]->isHidden());
    EXPECT_FALSE(locked.im_reward->isHidden());
    EXPECT_EQ(locked.lb_reward->text(), std::to_string(record().chapters()[4]->starMoneyToEarn()));

    // Row 3 is chapter 4, 4 - 1 = 3 days off; row 1 is chapter 2, one day off, which is worded as
    // tomorrow.
    EXPECT_EQ(texts(row(list, 3).lb_achievlevel), std::vector<std::string>(5, "Available in 3 days"));
    EXPECT_EQ(texts(row(list, 1).lb_achievlevel), std::vector<std::string>(5, "Check it out tomorrow!"));
    EXPECT_EQ(shown(row(list, 1).im_ticklevel), std::vector<bool>(5, false));

    // Chapter 1, open: the five texts, a tick for the one met, rewards for the others; three stars.
    AchievementsListCell& first = row(list, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto level = LevelManager::levelFromIntAndChapter(i + 1, 1);
        ASSERT_TRUE(level);
        EXPECT_EQ(first.lb_achievlevel[size_t(i)]->text(), level->achievementString().value_or(""));
        EXPECT_EQ(!first.im_ticklevel[size_t(i)]->isHidden(), i == 0);
        EXPECT_EQ(!first.im_rewardlevel[size_t(i)]->isHidden(), i != 0);
        EXPECT_EQ(first.lb_rewardlevel[size_t(i)]->text(), i == 0 ? "" : level->achievementRewardString());
    }
    for (const auto& star : first.im_star) EXPECT_FALSE(star->isHidden());
    // With all three stars earned the chapter's own reward is gone, both coin and amount.
    EXPECT_TRUE(first.im_reward->isHidden());
    EXPECT_EQ(first.lb_reward->text(), "");

    // Where coins are hidden: stars and ticks only.
    setGroup(kABTest_NoSoftCurrencyMode, 1);
    // The group changed under an open table, so the rows must be refilled before they are read
    // again.
    list.update();
    AchievementsListCell& plain = row(list, 0);
    EXPECT_EQ(shown(plain.im_rewardlevel), std::vector<bool>(5, false));
    EXPECT_EQ(texts(plain.lb_rewardlevel), std::vector<std::string>(5, ""));
    EXPECT_FALSE(plain.im_ticklevel[0]->isHidden());
    EXPECT_TRUE(row(list, 4).im_reward->isHidden());
    EXPECT_EQ(row(list, 4).lb_reward->text(), "");
}

}  // namespace
}  // namespace qm
