/*
 * Lists the chapters in a table, one row each, with the achievements of five missions and the
 * reward for stars. The controller takes the chapter list when its view loads, makes cells as the
 * table asks for them and keeps them by row. On each request it hands the cell its chapter again,
 * and the cell then reads stars, levels and waiting time afresh, so reloading the table is enough
 * to show new progress.
 */
#include "game/screens/map/AchievementsListViewController.h"

#include <cstdio>

#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/ChapterKinds.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/TableView.h"

namespace qm {
namespace {

using Cell = AchievementsListCell;
constexpr int kMissions = 5;

// The pattern must hold exactly one int conversion; a result over 95 characters is cut off.
std::string printed(const char* pattern, int value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

bool noSoftCurrencyMode() {
    const int mode = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_NoSoftCurrencyMode);
    return mode == 1 || mode == 3;
}

LayoutBindings makeCellBindings() {
    LayoutBindings b;
    b.outlet("lb_Achiev", &Cell::lb_Achiev).outlet("lb_reward", &Cell::lb_reward).outlet("im_reward", &Cell::im_reward);
    // Layout names count from 1 and the arrays from 0: i = 0 ties "lb_achievlevel1" to element 0.
    // The lambdas capture i by value because they are called after the loop has ended.
    for (int i = 0; i < kMissions; ++i) {
        const std::string n = std::to_string(i + 1);
        b.outletIn<Cell, Label>("lb_achievlevel" + n, [i](Cell& c) -> std::shared_ptr<Label>& { return c.lb_achievlevel[size_t(i)]; });
        b.outletIn<Cell, Label>("lb_rewardlevel" + n, [i](Cell& c) -> std::shared_ptr<Label>& { return c.lb_rewardlevel[size_t(i)]; });
        b.outletIn<Cell, ImageView>("im_ticklevel" + n,
                                    [i](Cell& c) -> std::shared_ptr<ImageView>& { return c.im_ticklevel[size_t(i)]; });
        b.outletIn<Cell, ImageView>("im_rewardlevel" + n,
                                    [i](Cell& c) -> std::shared_ptr<ImageView>& { return c.im_rewardlevel[size_t(i)]; });
    }
    for (int i = 0; i < 3; ++i)
        b.outletIn<Cell, ImageView>("im_star" + std::to_string(i + 1),
                                    [i](Cell& c) -> std::shared_ptr<ImageView>& { return c.im_star[size_t(i)]; });
    return b;
}

}  // namespace

// ---- a row -------------------------------------------------------------------------

void AchievementsListCell::registerLayoutClass() {
    LayoutLoader::registerViewClass("AchievementsListCell", [] { return std::make_shared<AchievementsListCell>(); });
}

const LayoutBindings& AchievementsListCell::layoutBindings() const {
    static const LayoutBindings bindings = makeCellBindings();
    return bindings;
}

// Only a different chapter object makes the fonts be set again, but the texts are refreshed on
// every call, even for the same chapter. With a null chapter the row keeps what it showed.
void AchievementsListCell::setRelatedChapterAndChapterNumber(std::shared_ptr<Chapter> chapter, int32_t number) {
    if (chapter != relatedChapter_) {
        relatedChapter_ = std::move(chapter);
        hasSetFonts_ = false;
    }
    chapterNumber_ = number;
    update();
}

void AchievementsListCell::update() {
    if (!relatedChapter_) return;
    const Chapter& chapter = *relatedChapter_;
    if (!hasSetFonts_) {
        // A tablet's list is read from further away: its texts are larger than the phone's.
        const float scale = Utils::isIPad() ? 1.8f : 1;
        lb_Achiev->setFont(Font::named("Arvo-Italic", 20 * scale));
        for (int i = 0; i < kMissions; ++i) {
            lb_rewardlevel[size_t(i)]->setFont(Font::named("Arvo", 10 * scale));
            lb_achievlevel[size_t(i)]->setFont(Font::named("Arvo", 10 * scale));
        }
        lb_reward->setFont(Font::named("Arvo", 12 * scale));
        hasSetFonts_ = true;
    }
    // Two numbers are in play: this one, from the chapter's class, picks the holiday name, the
    // levels and the waiting time, while chapterNumber_ is the place in the table and serves the
    // title only. Number 16 reads "Easter" wherever its row stands.
    const int32_t number = Chapter::getChapterNumberBasedOnChapterClassType(chapter);
    const char* holiday = number == 15 ? "Christmas" : number == 16 ? "Easter" : number == 17 ? "4th of July" : nullptr;
    lb_Achiev->setText(holiday ? std::string(holiday) : printed("Chapter %d", int(chapterNumber_)));

    // A row is in one of three states: locked without a star, waiting while its achievements
    // cannot be played yet, or open. The levels are fetched only for an open row and stay null
    // otherwise.
    const bool locked = chapter.nStars() < 1;
    const bool open = !locked && Chapter::canPlayAchievementsOfChapter(number);
    std::array<std::shared_ptr<Level>, kMissions> levels{};
    if (open)
        for (int i = 0; i < kMissions; ++i) levels[size_t(i)] = LevelManager::levelFromIntAndChapter(i + 1, number);
    std::string waiting;
    if (locked) {
        waiting = "Locked";
    } else if (!open) {
        // The count is negative while days remain: -3 gives "Available in 3 days". -1 has its own
        // text, which also avoids "1 days".
        const int32_t days = Chapter::fullDaysSinceUnlockedAchievementsOfChapter(number);
        waiting = days != -1 ? printed("Available in %d days", -days) : "Check it out tomorrow!";
    }
    for (int i = 0; i < kMissions; ++i) {
        const auto& level = levels[size_t(i)];
        lb_achievlevel[size_t(i)]->setText(open ? (level ? level->achievementString().value_or("") : "") : waiting);
        // Cleared for all missions first; only those still to be accomplished get their reward
        // text back below.
        lb_rewardlevel[size_t(i)]->setText("");
    }
    lb_reward->setText(printed("%d", int(chapter.starMoneyToEarn())));
    const int stars = chapter.nStars();
    // With 2 stars the first two pictures show and the third is hidden. From 3 stars on nothing is
    // left to earn, so the reward and its picture go as well.
    for (int i = 0; i < 3; ++i) im_star[size_t(i)]->setHidden(stars < i + 1);
    im_reward->setHidden(stars >= 3);
    if (stars >= 3) lb_reward->setText("");

    for (int i = 0; i < kMissions; ++i) {
        const auto& level = levels[size_t(i)];
        if (!open) {
            im_rewardlevel[size_t(i)]->setHidden(true);
            im_ticklevel[size_t(i)]->setHidden(true);
        } else if (!level || level->hasAccomplishedAchievement()) {
            // A level that could not be fetched is ticked like an accomplished one, with an empty
            // text; the last branch can therefore use level without a null check.
            im_ticklevel[size_t(i)]->setHidden(false);
            im_rewardlevel[size_t(i)]->setHidden(true);
        } else {
            im_ticklevel[size_t(i)]->setHidden(true);
            im_rewardlevel[size_t(i)]->setHidden(false);
            lb_rewardlevel[size_t(i)]->setText(level->achievementRewardString());
        }
    }
    // Has to come last, as it overrides the rewards shown above. Stars, ticks and achievement
    // texts stay.
    if (noSoftCurrencyMode()) {
        im_reward->setHidden(true);
        lb_reward->setText("");
        for (int i = 0; i < kMissions; ++i) {
            im_rewardlevel[size_t(i)]->setHidden(true);
            lb_rewardlevel[size_t(i)]->setText("");
        }
    }
}

// ---- the table -----------------------------------------------------------------------

AchievementsListViewController::AchievementsListViewController() : ViewController("AchievementsListViewController") {
    // The row class must be known to the loader before the first row layout is loaded, or no root
    // of that layout would be an AchievementsListCell.
    AchievementsListCell::registerLayoutClass();
}

AchievementsListViewController::~AchievementsListViewController() {
    // The table is shared and may outlive this controller, so its links back are cut here. It is
    // null if the view was never loaded.
    if (achievementsTableView) {
        achievementsTableView->setDataSource(nullptr);
        achievementsTableView->setDelegate(nullptr);
    }
}

const LayoutBindings& AchievementsListViewController::layoutBindings() const {
    using L = AchievementsListViewController;
    static const LayoutBindings bindings =
        LayoutBindings().outlet("achievementsTableView", &L::achievementsTableView).action("close", &L::close);
    return bindings;
}

void AchievementsListViewController::viewDidLoad() {
    arrayOfCells_.clear();
    arrayWithChapters_ = Chapter::chaptersListWithoutSurvivalMultiplayerAndWeekly();
    achievementsTableView->setDataSource(this);
    achievementsTableView->setDelegate(this);
}

bool AchievementsListViewController::pressBack() {
    close();
    return true;
}

void AchievementsListViewController::update() {
    // Called for its effect: it loads the view if need be, which fills the table outlet used next.
    view();
    achievementsTableView->reloadData();
}

void AchievementsListViewController::close(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    // The check keeps a close without a loaded view from loading one just to remove it. Cells and
    // chapters are kept for the next opening.
    if (isViewLoaded()) view()->removeFromSuperview();
}

int AchievementsListViewController::tableViewNumberOfRowsInSection(TableView&, int) {
    return int(arrayWithChapters_.size());
}

std::shared_ptr<TableViewCell> AchievementsListViewController::tableViewCellForRowAtIndexPath(TableView&, IndexPath path) {
    const size_t row = size_t(path.row);
    // Cells are made up to the requested row, so that the index in arrayOfCells_ equals the row:
    // asking for row 4 first loads five. No cell moves to another row.
    while (arrayOfCells_.size() <= row) {
        AchievementsViewController owner;
        LayoutLoader::Result loaded = LayoutLoader::load("AchievementsViewController", &owner);
        std::shared_ptr<AchievementsListCell> cell;
        for (const auto& root : loaded.roots)
            if ((cell = std::dynamic_pointer_cast<AchievementsListCell>(root))) break;
        if (!loaded.ok() || !cell) {
            QM_LOG_ERROR("achievements: the row layout did not load (%s)", loaded.error.c_str());
            // This stand-alone cell has no labels bound, so it is returned without a chapter;
            // update() would otherwise use null labels. It is not stored either, and the next
            // request tries the layout again.
            cell = std::make_shared<AchievementsListCell>();
            return cell;
        }
        arrayOfCells_.push_back(cell);
    }
    const auto& cell = arrayOfCells_[row];
    // Titles count from 1, so row 0 becomes "Chapter 1". A row past the list gets its cell without
    // a chapter.
    if (row < arrayWithChapters_.size()) cell->setRelatedChapterAndChapterNumber(arrayWithChapters_[row], int32_t(row + 1));
    return cell;
}

}  // namespace qm
