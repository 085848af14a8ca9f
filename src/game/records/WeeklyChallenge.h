#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "game/records/Challenge.h"
#include "game/records/WeeklyChallengeDelegate.h"

namespace qm {

// One cycle of four weekly challenges, made once per installation: each week
// has six playing days and a seventh for collecting; one, two or three
// completed days earn one, two or all three of the week's rewards. Kept in the
// user defaults under "WeeklyChallengeRecords", not in the player record.
// "Now" is the device clock plus the network-time offset once it is known;
// days are local calendar days.
class WeeklyChallenge {
public:
    using Challenges = std::vector<std::shared_ptr<Challenge>>;
    // How the collect alerts reach the player (title, message, button).
    using AlertPresenter =
        std::function<void(const std::string& title, const std::string& message, const std::string& button)>;

    static WeeklyChallenge& sharedInstace();
    static void resetSharedInstance();  // tests: the next access reads the store afresh
    static void setAlertPresenter(AlertPresenter presenter);

    // Reads the store, or makes and saves a new cycle when there is none.
    WeeklyChallenge();

    void load();
    void save();
    static std::shared_ptr<ChallengeReward> rewardFromTypeQualifier(const std::string& type, const Value& qualifier);
    static std::string challengeType(const Challenge& challenge);
    uint32_t getWeekNumber() { return nWeek_++; }

    // Calendar days from the cycle's first day to today; negative when the clock was set back.
    int32_t dayCount() const;
    // Week index 0 to 3 during the cycle; -1 before it starts.
    int32_t getActiveWeek() const;
    // Day index 0 to 6 in the week (6 collects); -1 before the cycle starts.
    int32_t getCurrentDay() const;

    void update();
    const Challenges& getChallenges();
    Challenge* getActiveChallenge() const { return activeChallenge_; }

    void killedPeople(uint32_t count);
    void missedShot();
    void wonLevels(uint32_t count);
    void lostLevel();
    void gotPointsInSurvivor(int32_t points);

    bool hasCompletedTodaysChallenge();
    bool isChallengeActive(const Challenge& challenge) const;
    bool hasChallengeExpired(const Challenge& challenge) const { return !isChallengeActive(challenge); }
    bool isOfferValid() const;
    Challenge* getRewardChallenge() const;
    bool hasRewardsToCollect();
    bool collectRewardsForChallenge(Challenge* challenge);
    void awardChallenge(Challenge& challenge);

    void allowBadge();
    bool canShowBadge() const;
    std::string getDayName(uint32_t n) const;
    void setViewControllerDelegate(std::shared_ptr<WeeklyChallengeDelegate> delegate) {
        viewController_ = std::move(delegate);
    }
    void scheduleNotifications();

    double startDate() const { return startDate_; }
    double endDate() const { return endDate_; }

    static constexpr const char* kRecordsKey = "WeeklyChallengeRecords";
    static constexpr int32_t kWeeks = 4;

private:
    void makeCycle();
    // update() without the save, for the operations that save once afterwards.
    void refresh();
    template <class Event>
    void passEvent(Event event);
    double now() const;

    Value records_ = Value::dictionary();
    Challenges challenges_;
    Challenge* activeChallenge_ = nullptr;
    uint32_t nWeek_ = 1;
    double startDate_ = 0;
    double endDate_ = 0;
    std::shared_ptr<WeeklyChallengeDelegate> viewController_;
};

}  // namespace qm
