/*
 * Builds the three kinds of weekly challenge. Each factory creates an object with six open slots
 * and passes goal, week, title and rewards to the base's setUp. From then on the overrides in the
 * header turn game events into today's score.
 */
#include "game/records/ChallengeKinds.h"

#include <algorithm>

namespace qm {

std::shared_ptr<KillChallenge> KillChallenge::initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(
    uint32_t kills, bool inSequence, uint32_t week, std::shared_ptr<ChallengeReward> reward1,
    std::shared_ptr<ChallengeReward> reward2, std::shared_ptr<ChallengeReward> reward3) {
    auto c = std::make_shared<KillChallenge>();
    // A goal of 20 in sequence gives the title "Kill 20 people without missing shots!"; the same
    // flag makes missedShot wipe the day, so text and rule agree.
    c->setUp(kills, inSequence, week,
             "Kill " + std::to_string(kills) + " people" + (inSequence ? " without missing shots" : "") + "!",
             std::move(reward1), std::move(reward2), std::move(reward3));
    return c;
}

std::shared_ptr<CompleteLevelsChallenge>
CompleteLevelsChallenge::initWithTotalLevelsIsSequenceWeekNumberReward1Reward2Reward3(
    uint32_t levels, bool inSequence, uint32_t week, std::shared_ptr<ChallengeReward> reward1,
    std::shared_ptr<ChallengeReward> reward2, std::shared_ptr<ChallengeReward> reward3) {
    auto c = std::make_shared<CompleteLevelsChallenge>();
    c->setUp(levels, inSequence, week,
             "Complete " + std::to_string(levels) + " missions" + (inSequence ? " without failures" : "") + "!",
             std::move(reward1), std::move(reward2), std::move(reward3));
    return c;
}

std::shared_ptr<SurvivorChallenge> SurvivorChallenge::initWithTotalPointsWeekNumberReward1Reward2Reward3(
    uint32_t points, uint32_t week, std::shared_ptr<ChallengeReward> reward1, std::shared_ptr<ChallengeReward> reward2,
    std::shared_ptr<ChallengeReward> reward3) {
    auto c = std::make_shared<SurvivorChallenge>();
    // The sequence flag is always false here, as this kind overrides neither missedShot nor
    // lostLevel and keeps the day's best game instead.
    c->setUp(points, false, week, "Get " + std::to_string(points) + " points in Survival mode!", std::move(reward1),
             std::move(reward2), std::move(reward3));
    return c;
}

}  // namespace qm
