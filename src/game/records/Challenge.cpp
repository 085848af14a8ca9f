/*
 * Tracks a week's progress by day. An event's count reaches scoreToday, which stores it capped at
 * the goal and closes the day's slot through completedChallenge once the goal is met. Everything
 * acts on the slot at currentDay_, and on the seventh day, which has no slot, nothing is counted.
 */
#include "game/records/Challenge.h"

#include <algorithm>

namespace qm {

Challenge::Challenge() : days_(kDays, kOpen), dayScores_(kDays, 0) {}

// Goal, week, rewards, expiry and the flags keep their values.
void Challenge::reset() {
    title_.clear();
    days_.assign(kDays, kOpen);
    dayScores_.assign(kDays, 0);
    currentDay_ = 0;
}

void Challenge::setUp(uint32_t goal, bool inSequence, uint32_t week, std::string title,
                      std::shared_ptr<ChallengeReward> reward1, std::shared_ptr<ChallengeReward> reward2,
                      std::shared_ptr<ChallengeReward> reward3) {
    nWeek_ = week;
    title_ = std::move(title);
    goalNumber_ = goal;
    inSequence_ = inSequence;
    reward1_ = std::move(reward1);
    reward2_ = std::move(reward2);
    reward3_ = std::move(reward3);
}

void Challenge::setDays(std::vector<int32_t> days) {
    days.resize(kDays, kOpen);
    for (auto& d : days)
        if (d != kCompleted && d != kMissed) d = kOpen;
    days_ = std::move(days);
}

// Scores are clamped to the current goal, so the goal must be set first: while it is 0, every
// score becomes 0.
void Challenge::setDayScores(std::vector<int32_t> scores) {
    scores.resize(kDays, 0);
    for (auto& s : scores) s = std::clamp<int64_t>(s, 0, int64_t(goalNumber_));
    dayScores_ = std::move(scores);
}

void Challenge::completedChallenge() {
    if (!countingToday() || days_[currentDay_] != kOpen) return;
    days_[currentDay_] = kCompleted;
    hasCompletedTodaysChallenge_ = true;
}

// Reading clears the flag, so a second call answers false until another slot is completed.
bool Challenge::hasCompletedToday() {
    const bool completed = hasCompletedTodaysChallenge_;
    hasCompletedTodaysChallenge_ = false;
    return completed;
}

int32_t Challenge::numberOfDaysCompleted() const {
    return int32_t(std::count(days_.begin(), days_.end(), kCompleted));
}

void Challenge::scoreToday(uint64_t score) {
    if (!countingToday()) return;
    // With a goal of 10, 8 plus 5 arrives as 13, is stored as 10 and completes the day.
    const uint64_t capped = std::min<uint64_t>(score, goalNumber_);
    dayScores_[currentDay_] = int32_t(capped);
    if (capped >= goalNumber_) completedChallenge();
}

void Challenge::addToToday(uint32_t n) { scoreToday(uint64_t(today()) + n); }

// A slot already completed stays completed; only its score returns to zero.
void Challenge::wipeToday() {
    if (countingToday()) dayScores_[currentDay_] = 0;
}

}  // namespace qm
