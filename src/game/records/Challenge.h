#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/records/ChallengeReward.h"

namespace qm {

// One week of the weekly challenge: a daily goal of one kind, six day slots
// (open, completed or missed) with a score each, and three rewards earned by
// one, two and three completed days. Each kind reacts only to its own events.
class Challenge {
public:
    static constexpr int32_t kCompleted = 0;
    static constexpr int32_t kMissed = 1;
    static constexpr int32_t kOpen = 2;
    static constexpr size_t kDays = 6;        // day slots 0 to 5
    static constexpr uint32_t kCollectDay = 6;  // the seventh day of the week

    Challenge();
    virtual ~Challenge() = default;

    // Back to six open slots with no score; nothing in the game calls it.
    void reset();
    // Today's slot, when still open, becomes completed.
    void completedChallenge();
    // Yes once after today's slot was completed.
    bool hasCompletedToday();
    int32_t numberOfDaysCompleted() const;

    // Events; the base ignores them.
    virtual void killedPeople(uint32_t) {}
    virtual void missedShot() {}
    virtual void wonLevels(uint32_t) {}
    virtual void lostLevel() {}
    // Negative points count as none.
    virtual void gotPointsInSurvivor(int32_t) {}

    bool inSequence() const { return inSequence_; }
    void setInSequence(bool v) { inSequence_ = v; }
    bool isActive() const { return isActive_; }
    void setIsActive(bool v) { isActive_ = v; }
    bool hasCollectedRewards() const { return hasCollectedRewards_; }
    void setHasCollectedRewards(bool v) { hasCollectedRewards_ = v; }
    const std::vector<int32_t>& days() const { return days_; }
    // Always six slots: a shorter list is filled with open slots, a longer one cut.
    void setDays(std::vector<int32_t> days);
    const std::vector<int32_t>& dayScores() const { return dayScores_; }
    void setDayScores(std::vector<int32_t> scores);
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    uint32_t currentDay() const { return currentDay_; }
    void setCurrentDay(uint32_t day) { currentDay_ = day; }
    // Seconds since 2001; none until the weekly cycle sets it.
    std::optional<double> expirationDate() const { return expirationDate_; }
    void setExpirationDate(std::optional<double> date) { expirationDate_ = date; }
    uint32_t goalNumber() const { return goalNumber_; }
    void setGoalNumber(uint32_t goal) { goalNumber_ = goal; }
    uint32_t nWeek() const { return nWeek_; }
    void setNWeek(uint32_t week) { nWeek_ = week; }
    const std::shared_ptr<ChallengeReward>& reward1() const { return reward1_; }
    const std::shared_ptr<ChallengeReward>& reward2() const { return reward2_; }
    const std::shared_ptr<ChallengeReward>& reward3() const { return reward3_; }
    void setReward1(std::shared_ptr<ChallengeReward> r) { reward1_ = std::move(r); }
    void setReward2(std::shared_ptr<ChallengeReward> r) { reward2_ = std::move(r); }
    void setReward3(std::shared_ptr<ChallengeReward> r) { reward3_ = std::move(r); }

protected:
    // What the kinds' initialisers share.
    void setUp(uint32_t goal, bool inSequence, uint32_t week, std::string title,
               std::shared_ptr<ChallengeReward> reward1, std::shared_ptr<ChallengeReward> reward2,
               std::shared_ptr<ChallengeReward> reward3);
    // Today's score raised to `score` (at most the goal); reaching the goal completes the day.
    void scoreToday(uint64_t score);
    void addToToday(uint32_t n);
    void wipeToday();
    bool countingToday() const { return currentDay_ < kDays; }
    int32_t today() const { return countingToday() ? dayScores_[currentDay_] : 0; }

private:
    bool hasCompletedTodaysChallenge_ = false;
    bool inSequence_ = false;
    bool isActive_ = false;
    bool hasCollectedRewards_ = false;
    std::vector<int32_t> days_;
    std::vector<int32_t> dayScores_;
    std::string title_;
    uint32_t currentDay_ = 0;
    std::optional<double> expirationDate_;
    uint32_t goalNumber_ = 0;
    uint32_t nWeek_ = 0;
    std::shared_ptr<ChallengeReward> reward1_;
    std::shared_ptr<ChallengeReward> reward2_;
    std::shared_ptr<ChallengeReward> reward3_;
};

}  // namespace qm
