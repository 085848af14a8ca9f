#pragma once
#include <algorithm>

#include "game/records/Challenge.h"

namespace qm {

// Daily kill count; in the streak variant a missed shot resets that day's count to zero.
class KillChallenge : public Challenge {
public:
    static std::shared_ptr<KillChallenge> initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(
        uint32_t kills, bool inSequence, uint32_t week, std::shared_ptr<ChallengeReward> reward1,
        std::shared_ptr<ChallengeReward> reward2, std::shared_ptr<ChallengeReward> reward3);
    void killedPeople(uint32_t count) override { addToToday(count); }
    void missedShot() override {
        if (inSequence()) wipeToday();
    }
};

// Missions won each day; in sequence, a lost mission wipes the day's score.
class CompleteLevelsChallenge : public Challenge {
public:
    static std::shared_ptr<CompleteLevelsChallenge> initWithTotalLevelsIsSequenceWeekNumberReward1Reward2Reward3(
        uint32_t levels, bool inSequence, uint32_t week, std::shared_ptr<ChallengeReward> reward1,
        std::shared_ptr<ChallengeReward> reward2, std::shared_ptr<ChallengeReward> reward3);
    void wonLevels(uint32_t count) override { addToToday(count); }
    void lostLevel() override {
        if (inSequence()) wipeToday();
    }
};

// The best score of one survival game each day; games do not add up.
class SurvivorChallenge : public Challenge {
public:
    static std::shared_ptr<SurvivorChallenge> initWithTotalPointsWeekNumberReward1Reward2Reward3(
        uint32_t points, uint32_t week, std::shared_ptr<ChallengeReward> reward1,
        std::shared_ptr<ChallengeReward> reward2, std::shared_ptr<ChallengeReward> reward3);
    void gotPointsInSurvivor(int32_t points) override {
        scoreToday(std::max<uint64_t>(uint64_t(today()), uint64_t(std::max(points, 0))));
    }
};

}  // namespace qm
