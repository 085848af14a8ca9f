/*
 * Paints one week's challenge into a table row and explains it when tapped. setupWithChallenge
 * stores the shared record and redraws the row from it, using small helpers that turn day states,
 * scores and reward counts into picture names and text. Most helpers read the stored record
 * without testing it, so it must be set first; the message builders and collectRewards test it
 * themselves. Taps go through dayMessage or rewardMessage to an alert, while a successful
 * collection runs the whole setup again, so the row always follows the record.
 */
#include "game/screens/map/ChallengeCell.h"

#include <cstdio>

#include "game/records/Challenge.h"
#include "game/records/ChallengeReward.h"
#include "game/records/WeeklyChallenge.h"
#include "game/support/Utils.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"

namespace qm {
namespace {

using C = ChallengeCell;
// Days count from 0, so 6 is the seventh day, which has a name label but no picture, counter or
// highlight.
constexpr int kCollectDay = 6;
const Color kWhite{1, 1, 1, 1}, kGray{0.55f, 0.55f, 0.55f, 1}, kGreen{0.3f, 0.85f, 0.3f, 1};

// The pattern must take exactly one int. Text beyond 159 characters is cut off.
std::string printed(const char* pattern, int value) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}
// "%d %@" with a count and "day" or "days".
std::string printedDays(const char* pattern, int count) {
    // A count of 0 also reads "day", since the test is for 1 or less.
    char text[200];
    std::snprintf(text, sizeof text, pattern, count, count <= 1 ? "day" : "days");
    return text;
}

// An empty name clears the picture. A reused cell needs this: going from week 12 to week 7 must
// blank the second digit.
void setImage(ImageView* view, const std::string& name) {
    if (!view) return;
    view->setImage(name.empty() ? nullptr : ImageAsset::named(name));
}

LayoutBindings makeBindings() {
    LayoutBindings b;
    b.outlet("titleLabel", &C::titleLabel)
        .outlet("weekDigit1Img", &C::weekDigit1Img)
        .outlet("weekDigit2Img", &C::weekDigit2Img)
        .outlet("reward1Img1", &C::reward1Img1)
        .outlet("reward2Img1", &C::reward2Img1)
        .outlet("reward2Img2", &C::reward2Img2)
        .outlet("reward3Img1", &C::reward3Img1)
        .outlet("reward3Img2", &C::reward3Img2)
        .outlet("reward3Img3", &C::reward3Img3)
        .outlet("bigRewardButton", &C::bigRewardButton)
        .outlet("smallRewardButton", &C::smallRewardButton)
        .outlet("calendarView", &C::calendarView)
        .outlet("prizeView", &C::prizeView)
        .optionalOutlet("backgroundImg", &C::backgroundImg)
        .action("collectRewards", &C::collectRewards)
        .action("pressedDay1", &C::pressedDay1)
        .action("pressedDay2", &C::pressedDay2)
        .action("pressedDay3", &C::pressedDay3)
        .action("pressedDay4", &C::pressedDay4)
        .action("pressedDay5", &C::pressedDay5)
        .action("pressedDay6", &C::pressedDay6)
        .action("pressedReward1", &C::pressedReward1)
        .action("pressedReward2", &C::pressedReward2)
        .action("pressedReward3", &C::pressedReward3);
    // Array elements have no member pointer, so a lambda that captured the index by value finds
    // each one. Layout names count from 1: "labelDay1" fills labelDay[0].
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i + 1);
        b.outletIn<C, Label>("labelDay" + n, [i](C& c) -> std::shared_ptr<Label>& { return c.labelDay[size_t(i)]; });
        // The arrays bound below hold six elements, so the seventh day must stop here.
        if (i == 6) continue;
        b.outletIn<C, ImageView>("imgDay" + n, [i](C& c) -> std::shared_ptr<ImageView>& { return c.imgDay[size_t(i)]; });
        b.outletIn<C, Label>("counterDay" + n, [i](C& c) -> std::shared_ptr<Label>& { return c.counterDay[size_t(i)]; });
        b.outletIn<C, ImageView>("day" + n + "Highlight",
                                 [i](C& c) -> std::shared_ptr<ImageView>& { return c.dayHighlight[size_t(i)]; });
    }
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        b.outletIn<C, Label>("reward" + n + "Label",
                             [i](C& c) -> std::shared_ptr<Label>& { return c.rewardLabel[size_t(i)]; });
        b.outletIn<C, ImageView>("reward" + n + "Icon",
                                 [i](C& c) -> std::shared_ptr<ImageView>& { return c.rewardIcon[size_t(i)]; });
    }
    return b;
}

}  // namespace

// Lets the loader create this class when a layout names it. WeeklyChallengeViewController calls it
// in its constructor, before its table registers the layout.
void ChallengeCell::registerLayoutClass() {
    LayoutLoader::registerViewClass("ChallengeCell", [] { return std::make_shared<ChallengeCell>(); });
}

ChallengeCell::ChallengeCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {}

const LayoutBindings& ChallengeCell::layoutBindings() const {
    // Built on the first call and shared by all cells, which is why the bindings take the cell as
    // an argument instead of holding one.
    static const LayoutBindings bindings = makeBindings();
    return bindings;
}

void ChallengeCell::awakeFromNib() {
    // Both halves sit in the middle of the screen, whatever the cell's own width.
    const float middle = Utils::getScreenWidth() / 2;
    // Only x moves; each half keeps the height the layout gave it.
    for (View* view : {calendarView.get(), prizeView.get()})
        if (view) view->setCenter({middle, view->center().y});
    if (backgroundImg) backgroundImg->setHidden(true);
    challenge_.reset();
}

int ChallengeCell::completedDays() const { return challenge_ ? challenge_->numberOfDaysCompleted() : 0; }

// Reward r has r + 1 indicators, one for each completed day it needs. The pointers are borrowed
// from the outlets and may be null, which setImage accepts.
std::vector<ImageView*> ChallengeCell::indicatorsOf(int reward) const {
    switch (reward) {
        case 0: return {reward1Img1.get()};
        case 1: return {reward2Img1.get(), reward2Img2.get()};
        case 2: return {reward3Img1.get(), reward3Img2.get(), reward3Img3.get()};
        default: return {};
    }
}

// State 0 is completed and 1 is failed; a day outside the list counts as 2, undecided. An
// undecided day shows as in progress only if it is the current day of an active challenge. With
// states 0, 1, 2 and current day 2, the pictures are success, fail and in progress, and day 3 gets
// the plain one.
std::string ChallengeCell::getImgForChallengeDay(int day) const {
    const auto& days = challenge_->days();
    const int state = day >= 0 && size_t(day) < days.size() ? days[size_t(day)] : 2;
    if (state == 1) return "failmission_icon.png";
    if (state == 0) return "success_icon.png";
    return int(challenge_->currentDay()) == day && challenge_->isActive() ? "missioninprogress_icon.png"
                                                                           : "otherdays_icon.png";
}

// Gives progress against the goal, such as "3/5", or an empty string for a day that has no score
// yet, which blanks its counter.
std::string ChallengeCell::dayScoreChallenge(int day) const {
    const auto& scores = challenge_->dayScores();
    if (day < 0 || scores.size() < size_t(day) + 1) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", int(scores[size_t(day)]), int(challenge_->goalNumber()));
    return text;
}

std::pair<std::string, std::string> ChallengeCell::weekNumberForChallengeDigit() const {
    const int w = int(challenge_->nWeek());
    // A single digit goes in the first picture and leaves the second empty. Week 7 gives
    // title_7_txt.png alone; week 12 gives title_1_txt.png and then title_2_txt.png.
    const std::string first = printed("title_%d_txt.png", w <= 9 ? w : (w / 10) % 10);
    const std::string second = w >= 10 ? printed("title_%d_txt.png", w % 10) : std::string();
    return {first, second};
}

std::string ChallengeCell::rewardImageStatus(int status) {
    switch (status) {
        case 0: return "prize_present.png";
        case 1: return "prize_past.png";
        default: return "prize_future.png";
    }
}

void ChallengeCell::toggleRewardIndicatorStatus(int reward, int status) {
    for (ImageView* view : indicatorsOf(reward)) setImage(view, rewardImageStatus(status));
}

// Marks the first n indicators of each reward as present and the rest as future. With n = 2,
// reward 2 shows present, present, future, while rewards 0 and 1 are fully present.
void ChallengeCell::setRewardIndicators(int n) {
    for (int reward = 0; reward < 3; ++reward) {
        const auto views = indicatorsOf(reward);
        for (size_t k = 0; k < views.size(); ++k)
            setImage(views[k], rewardImageStatus(n >= int(k) + 1 ? 0 : 2));
    }
}

// Hides all highlights first, because a reused cell may still show another day's. On day 6 none is
// shown again.
void ChallengeCell::highlightDayIsActive(int day, bool active) {
    for (const auto& view : dayHighlight)
        if (view) view->setHidden(true);
    if (active && day >= 0 && day < 6 && dayHighlight[size_t(day)]) dayHighlight[size_t(day)]->setHidden(false);
}

// Replaces a weekday name, so it must run after the names are written. Writing all seven on each
// setup also removes an old "Today".
void ChallengeCell::adjustDayLabels() {
    const int day = int(challenge_->currentDay());
    if (day >= 0 && day < 7 && labelDay[size_t(day)]) labelDay[size_t(day)]->setText("Today");
}

// A null record is stored but leaves the views as they were. Otherwise each step overwrites what
// an earlier week left in a reused cell, and the reward loop comes last because it may change
// indicators set above it.
void ChallengeCell::setupWithChallenge(std::shared_ptr<Challenge> challenge) {
    challenge_ = std::move(challenge);
    if (!challenge_) return;
    const Challenge& c = *challenge_;
    const int n = c.numberOfDaysCompleted();
    const bool collected = c.hasCollectedRewards();
    const bool collectDay = int(c.currentDay()) == kCollectDay;
    titleLabel->setText(c.title());
    for (int day = 0; day < 6; ++day) {
        setImage(imgDay[size_t(day)].get(), getImgForChallengeDay(day));
        counterDay[size_t(day)]->setText(dayScoreChallenge(day));
    }
    const auto [first, second] = weekNumberForChallengeDigit();
    setImage(weekDigit1Img.get(), first);
    setImage(weekDigit2Img.get(), second);
    for (int reward = 0; reward < 3; ++reward) toggleRewardIndicatorStatus(reward, 2);
    setRewardIndicators(n);
    highlightDayIsActive(int(c.currentDay()), c.isActive());
    const WeeklyChallenge& weekly = WeeklyChallenge::sharedInstace();
    for (int day = 0; day < 7; ++day) labelDay[size_t(day)]->setText(weekly.getDayName(uint32_t(day)));
    if (c.isActive()) adjustDayLabels();

    const std::shared_ptr<ChallengeReward> rewards[] = {c.reward1(), c.reward2(), c.reward3()};
    for (int i = 0; i < 3; ++i) {
        Label& label = *rewardLabel[size_t(i)];
        label.setText(rewards[i] ? rewards[i]->rewardDescription().value_or("") : "");
        label.setTextColor(kWhite);
        // Reward i needs i + 1 completed days, so n = 2 earns rewards 0 and 1 but not 2.
        const bool earned = n >= i + 1;
        // Collected rewards all turn gray with past indicators. Before the collecting day, earned
        // ones turn green and the rest stay white. On the collecting day, earned ones stay white
        // and missed ones turn gray: with n = 2, reward 2 is grayed and its two present indicators
        // become past as well.
        if (collected) {
            label.setTextColor(kGray);
            toggleRewardIndicatorStatus(i, 1);
        } else if (!collectDay) {
            if (earned) label.setTextColor(kGreen);
        } else if (!earned) {
            label.setTextColor(kGray);
            toggleRewardIndicatorStatus(i, 1);
        }
        const int state = collected ? 2 : earned ? 1 : 0;
        setImage(rewardIcon[size_t(i)].get(), rewards[i] ? rewards[i]->rewardImgForState(state).value_or("") : "");
    }
    // Only a finished collection disables the buttons; neither the day nor the number of earned
    // rewards is considered here.
    bigRewardButton->setEnabled(!collected);
    smallRewardButton->setEnabled(!collected);
}

// Here d counts from 1 while currentDay counts from 0. With current day 2, tapping day 3 of an
// active challenge gives today's text, chosen by days[2]. Any other day gets the week's overall
// standing: below three completed days it says how many are missing, so n = 1 asks for 2 more.
// After collection the result is empty.
std::string ChallengeCell::dayMessage(int d) const {
    if (!challenge_ || challenge_->hasCollectedRewards()) return {};
    const Challenge& c = *challenge_;
    const int n = c.numberOfDaysCompleted(), current = int(c.currentDay());
    if (d == current + 1 && c.isActive()) {
        const auto& days = c.days();
        const bool done = d >= 1 && size_t(d) <= days.size() && days[size_t(d - 1)] == 0;
        return done ? "You have completed this days challenge. Complete more days to get great rewards!"
                    : "Complete todays challenge to get great rewards!";
    }
    if (n < 3) return printed("Complete %d more challenges on different days to get great rewards!", 3 - n);
    if (current == kCollectDay) return "You have completed this weeks challenges! You can collect you rewards now!";
    // Reached with three or more days completed and the collecting day still ahead: on day 4 it
    // says to come back in 2 days.
    return printedDays("You have completed this weeks challenges! Come back in %d %s to collect your rewards!",
                       kCollectDay - current);
}

// The reward index counts from 0. The collected test comes before the count, so a missed reward
// also reads as collected once the week has been collected.
std::string ChallengeCell::rewardMessage(int i) const {
    if (!challenge_) return {};
    const Challenge& c = *challenge_;
    const int n = c.numberOfDaysCompleted(), current = int(c.currentDay());
    if (c.hasCollectedRewards()) return "You have already collected this reward!";
    if (n >= i + 1) {
        if (current == kCollectDay) return "You have unlocked this reward, press COLLECT REWARDS to get it!";
        return printedDays("You have unlocked this reward, come back in %d %s to collect it!", kCollectDay - current);
    }
    // The shortfall is at least 1 here: reward 2 with no completed days asks for 3 more days,
    // reward 0 for 1 more day.
    return printedDays("Complete the challenge  %d more %s to get this reward!", i + 1 - n);
}

// An empty message means there is nothing to explain, so no alert opens.
void ChallengeCell::pressedDay(int day) {
    const std::string message = dayMessage(day);
    if (!message.empty()) AlertView::create("Weekly Rewards", message, nullptr, "OK", {})->show();
}

void ChallengeCell::pressedReward(int reward) {
    const std::string message = rewardMessage(reward);
    if (!message.empty()) AlertView::create("Weekly Rewards", message, nullptr, "OK", {})->show();
}

void ChallengeCell::collectRewards(View*) {
    if (!challenge_) return;
    // The row is repainted only if the collection succeeds. The record is passed by value, so that
    // copy keeps it alive while the field is being replaced.
    if (WeeklyChallenge::sharedInstace().collectRewardsForChallenge(challenge_.get())) setupWithChallenge(challenge_);
}

}  // namespace qm
