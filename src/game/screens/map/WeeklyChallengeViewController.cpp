/*
 * Lists the weekly challenges in a table, one ChallengeCell per week, and can lay a reward pop-up
 * over it. update copies the list from the shared WeeklyChallenge, reloads the table and scrolls
 * to the active week; it runs when the screen is about to appear and when the application becomes
 * active again. The table reads its rows from that copy, so the copy must be replaced before a
 * reload. The screen is WeeklyChallenge's delegate only between appearing and disappearing.
 */
#include "game/screens/map/WeeklyChallengeViewController.h"

#include "core/NotificationCenter.h"
#include "game/records/Challenge.h"
#include "game/records/ChallengeReward.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/map/ChallengeCell.h"
#include "game/screens/map/WorldViewController.h"
#include "game/support/SoundManager.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/TableView.h"

namespace qm {
namespace {
using V = WeeklyChallengeViewController;
const Color kGray{0.55f, 0.55f, 0.55f, 1}, kGreen{0.3f, 0.85f, 0.3f, 1};
}  // namespace

WeeklyChallengeViewController::WeeklyChallengeViewController() : ViewController("WeeklyChallengeViewController") {
    // The cell class has to be known to the loader before the table builds a cell from the layout.
    ChallengeCell::registerLayoutClass();
}

// The table is held by a shared pointer and may outlive the screen, so its links back to this
// object are cleared, as is the observer registered under this address. The table is null if the
// layout was never loaded.
WeeklyChallengeViewController::~WeeklyChallengeViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (challengesTable) {
        challengesTable->setDataSource(nullptr);
        challengesTable->setDelegate(nullptr);
    }
}

const LayoutBindings& WeeklyChallengeViewController::layoutBindings() const {
    // Bindings refer to members rather than to one object, so a single static set serves each
    // instance.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("challengesTable", &V::challengesTable)
                                               .outlet("popUpView", &V::popUpView)
                                               .outlet("popUpReward1", &V::popUpReward1)
                                               .outlet("popUpReward2", &V::popUpReward2)
                                               .outlet("popUpReward3", &V::popUpReward3)
                                               .outlet("popUpReward1Icon", &V::popUpReward1Icon)
                                               .outlet("popUpReward2Icon", &V::popUpReward2Icon)
                                               .outlet("popUpReward3Icon", &V::popUpReward3Icon)
                                               .outlet("closeButton", &V::closeButton)
                                               .action("closePopUp", &V::closePopUp)
                                               .action("pressedCloseButton", &V::pressedCloseButton);
    return bindings;
}

void WeeklyChallengeViewController::viewDidLoad() {
    challengesTable->registerLayoutForCellReuseIdentifier("ChallengeCell", ChallengeCell::kReuseIdentifier);
    challengesTable->setDataSource(this);
    challengesTable->setDelegate(this);
    popUpView->setHidden(true);
    closeButton->setContentMode(ContentMode::ScaleAspectFit);
    // The handler holds the screen weakly. A strong pointer would keep the screen alive through
    // its own observer, and the destructor that removes the observer would never run.
    std::weak_ptr<ViewController> weak = weak_from_this();
    NotificationCenter::defaultCenter().addObserver(this, WorldViewController::kApplicationDidBecomeActive,
                                                    [weak](const Notification&) {
                                                        // The cast is sound because the weak pointer was
                                                        // taken from this very object; if the screen is
                                                        // gone, nothing happens.
                                                        if (auto screen = weak.lock()) static_cast<V&>(*screen).update();
                                                    });
}

// The screen must already be owned by a shared pointer here. The delegate is set before update,
// and viewDidDisappear takes it back.
void WeeklyChallengeViewController::viewWillAppear(bool) {
    WeeklyChallenge::sharedInstace().setViewControllerDelegate(
        std::dynamic_pointer_cast<WeeklyChallengeDelegate>(shared_from_this()));
    update();
}

void WeeklyChallengeViewController::viewDidDisappear(bool) {
    WeeklyChallenge::sharedInstace().setViewControllerDelegate(nullptr);
}

// Back closes an open pop-up first and leaves the screen only on the next press. It returns true
// either way.
bool WeeklyChallengeViewController::pressBack() {
    if (popUpView && !popUpView->isHidden())
        closePopUp();
    else
        pressedCloseButton();
    return true;
}

void WeeklyChallengeViewController::update() {
    // The list is refreshed even when there is no table yet; only the reload and the scrolling
    // need one.
    challenges_ = WeeklyChallenge::sharedInstace().getChallenges();
    if (!challengesTable) return;
    challengesTable->reloadData();
    // Without rows there is nothing to scroll to, and the fallback below would give row -1.
    if (challenges_.empty()) return;
    int row = WeeklyChallenge::sharedInstace().getActiveWeek();
    // An active week outside the list falls back to the last row: with 10 challenges, both -1 and
    // 12 lead to row 9.
    if (row < 0 || size_t(row) >= challenges_.size()) row = int(challenges_.size()) - 1;
    challengesTable->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableViewScrollPosition::Top, false);
}

int WeeklyChallengeViewController::tableViewNumberOfRowsInSection(TableView&, int) { return int(challenges_.size()); }

std::shared_ptr<TableViewCell> WeeklyChallengeViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                            IndexPath path) {
    // A reused cell still shows its earlier week until setupWithChallenge overwrites it.
    auto cell = std::dynamic_pointer_cast<ChallengeCell>(table.dequeueReusableCellWithIdentifier(ChallengeCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<ChallengeCell>();
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Color{0, 0, 0, 0});
    // A row outside the list gets a cell with no challenge set up, rather than a read past the
    // end.
    if (path.row >= 0 && size_t(path.row) < challenges_.size()) cell->setupWithChallenge(challenges_[size_t(path.row)]);
    return cell;
}

// Fills the pop-up before revealing it. Reward i counts as earned from i + 1 completed days, as in
// ChallengeCell: with one day completed, the first is green with the present picture and the other
// two are gray with the past one. A missing reward or name leaves its text empty, but its icon
// still follows the count.
void WeeklyChallengeViewController::showRewardsForChallenge(Challenge& challenge) {
    const std::shared_ptr<ChallengeReward> rewards[] = {challenge.reward1(), challenge.reward2(), challenge.reward3()};
    Label* const labels[] = {popUpReward1.get(), popUpReward2.get(), popUpReward3.get()};
    ImageView* const icons[] = {popUpReward1Icon.get(), popUpReward2Icon.get(), popUpReward3Icon.get()};
    const int n = challenge.numberOfDaysCompleted();
    for (int i = 0; i < 3; ++i) {
        const bool earned = n >= i + 1;
        labels[i]->setText(rewards[i] ? rewards[i]->rewardName().value_or("") : "");
        labels[i]->setTextColor(earned ? kGreen : kGray);
        icons[i]->setImage(ImageAsset::named(earned ? "prize_present.png" : "prize_past.png"));
    }
    popUpView->setHidden(false);
}

// The pop-up is only hidden, so it can be filled and shown again.
void WeeklyChallengeViewController::closePopUp(View*) { popUpView->setHidden(true); }

// Serves both the close button and pressBack, so both ways out play the same sound.
void WeeklyChallengeViewController::pressedCloseButton(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    dismissViewController(true);
}

}  // namespace qm
