/*
 * Drives challenges through game events and gives out their rewards, then checks what changed. A
 * challenge keeps a score and a state per day, so its tests send kills, misses, missions or
 * survival points and read the entry for the current day. Rewards act on the shared record, so
 * their tests call giveReward and then read chapters, aim or flags from that singleton.
 */
#include <gtest/gtest.h>

#include "game/records/ChallengeKinds.h"
#include "game/records/ChallengeRewards.h"
#include "game/records/RecordsManager.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

class ChallengeTest : public test::RecordsTest {
protected:
    // The record outlives a test, so it is reset here; exact results such as playOnUsed -2 or aim
    // 3 count from its defaults.
    void SetUp() override {
        RecordsTest::SetUp();
        RecordsManager::sharedRecordsManager().reset();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The rewards are null because these tests look at day scores alone.
    static std::shared_ptr<KillChallenge> kills(uint32_t goal, bool inSequence) {
        return KillChallenge::initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(goal, inSequence, 1, nullptr,
                                                                                         nullptr, nullptr);
    }
};

TEST_F(ChallengeTest, KillsCompleteTheDayOnceAtTheGoal) {
    auto c = kills(5, false);
    EXPECT_EQ(c->title(), "Kill 5 people!");
    c->killedPeople(2);
    c->killedPeople(3);
    EXPECT_EQ(c->dayScores()[0], 5);
    EXPECT_EQ(c->days()[0], Challenge::kCompleted);
    // Asking uses up the answer: the first call after completion gives true, the next false,
    // though the day itself stays completed.
    EXPECT_TRUE(c->hasCompletedToday());
    EXPECT_FALSE(c->hasCompletedToday());
    c->killedPeople(1);
    EXPECT_EQ(c->dayScores()[0], 5);
    c->missedShot();  // not in sequence
    EXPECT_EQ(c->dayScores()[0], 5);
}

TEST_F(ChallengeTest, InSequenceAMissWipesTheDay) {
    auto c = kills(10, true);
    EXPECT_EQ(c->title(), "Kill 10 people without missing shots!");
    c->killedPeople(9);
    c->missedShot();
    EXPECT_EQ(c->dayScores()[0], 0);
    EXPECT_EQ(c->days()[0], Challenge::kOpen);
    for (int i = 0; i < 10; ++i) c->killedPeople(1);
    EXPECT_EQ(c->days()[0], Challenge::kCompleted);
    // The score and the state part ways here: the miss sets the score back to 0 but leaves the day
    // completed, so completion cannot be worked out from the score.
    c->missedShot();  // a completed day stays completed
    EXPECT_EQ(c->days()[0], Challenge::kCompleted);
    EXPECT_EQ(c->dayScores()[0], 0);
}

TEST_F(ChallengeTest, MissionsCountWonLevels) {
    auto c = CompleteLevelsChallenge::initWithTotalLevelsIsSequenceWeekNumberReward1Reward2Reward3(5, false, 2, nullptr,
                                                                                                 nullptr, nullptr);
    EXPECT_EQ(c->title(), "Complete 5 missions!");
    c->setCurrentDay(3);
    c->wonLevels(4);
    // Out of sequence a lost level costs nothing, so the 4 stay and one more win reaches 5.
    c->lostLevel();
    c->killedPeople(10);  // another kind's event
    EXPECT_EQ(c->dayScores()[3], 4);
    c->wonLevels(1);
    EXPECT_EQ(c->days()[3], Challenge::kCompleted);
}

TEST_F(ChallengeTest, SurvivorKeepsTheBestGameOfTheDay) {
    auto c = SurvivorChallenge::initWithTotalPointsWeekNumberReward1Reward2Reward3(20, 3, nullptr, nullptr, nullptr);
    EXPECT_EQ(c->title(), "Get 20 points in Survival mode!");
    EXPECT_FALSE(c->inSequence());
    c->gotPointsInSurvivor(-5);
    EXPECT_EQ(c->dayScores()[0], 0);
    EXPECT_EQ(c->days()[0], Challenge::kOpen);
    c->gotPointsInSurvivor(12);
    // Games are compared, not added: 12 and 15 leave 15, whereas a sum of 27 would have passed the
    // goal of 20. A better game is capped, so 25 is kept as 20.
    c->gotPointsInSurvivor(15);
    EXPECT_EQ(c->dayScores()[0], 15);
    EXPECT_EQ(c->days()[0], Challenge::kOpen);
    c->gotPointsInSurvivor(25);
    EXPECT_EQ(c->dayScores()[0], 20);
    EXPECT_EQ(c->days()[0], Challenge::kCompleted);
}

TEST_F(ChallengeTest, TheCollectDayCountsNothing) {
    // With a goal of 1, the five kills would complete an ordinary day, so six zero scores show
    // that the collect day ignores events.
    auto c = kills(1, false);
    c->setCurrentDay(Challenge::kCollectDay);
    c->killedPeople(5);
    EXPECT_EQ(c->numberOfDaysCompleted(), 0);
    EXPECT_EQ(c->dayScores(), std::vector<int32_t>(6, 0));
}

TEST_F(ChallengeTest, StarsFillChaptersInTurn) {
    auto& chapters = record().chapters();
    chapters[0]->setNStars(3);
    chapters[1]->setNStars(2);
    // Chapter 1 is full, chapter 2 takes one star to reach 3, and the remaining two go to chapter
    // 3.
    StarReward reward(3);
    reward.giveReward();
    EXPECT_EQ(chapters[1]->nStars(), 3);
    EXPECT_EQ(chapters[2]->nStars(), 2);
    EXPECT_FALSE(reward.available());
    reward.giveReward();  // used up
    EXPECT_EQ(chapters[2]->nStars(), 2);
}

TEST_F(ChallengeTest, StarsBeyondChapter13AreLostButTheRewardIsUsed) {
    for (size_t i = 0; i < 13; ++i) record().chapters()[i]->setNStars(3);
    StarReward reward(3);
    reward.giveReward();
    EXPECT_FALSE(reward.available());
    // Index 13 is chapter 14, which takes no reward stars even when chapters 1 to 13 are full.
    EXPECT_EQ(record().chapters()[13]->nStars(), 0);
    // The test does not call save itself, so a stored dictionary shows that the record was written
    // on the way.
    EXPECT_TRUE(storedRecord().isDictionary());
}

TEST_F(ChallengeTest, RewardsChangeTheRecord) {
    ContinueReward(2).giveReward();
    // Continues are credited by lowering the used count, which may go below zero: 0 - 2 = -2.
    EXPECT_EQ(record().playOnUsed(), -2);
    FastReloadReward fast;
    fast.markAsUsed();
    fast.giveReward();
    EXPECT_FALSE(record().wonFastReload());
    FastReloadReward().giveReward();
    EXPECT_TRUE(record().wonFastReload());
    UnlockReward().giveReward();
    EXPECT_TRUE(record().shouldUnlockAllChapters());

    WeaponReward stealth(2);
    stealth.markAsUsed();  // weapons do not look at the flag
    stealth.giveReward();
    EXPECT_TRUE(record().unlocked_silenced());
    // The reward's number is not the aim value: weapon 2 equips aim 3 and weapon 8 aim 13. An
    // unknown number such as 42 leaves the aim alone.
    EXPECT_EQ(record().aim(), 3);
    WeaponReward(8).giveReward();
    EXPECT_TRUE(record().unlocked_nightVision3());
    EXPECT_EQ(record().aim(), 13);
    WeaponReward(42).giveReward();
    EXPECT_EQ(record().aim(), 13);
}

TEST_F(ChallengeTest, NamesDescriptionsAndImages) {
    EXPECT_EQ(StarReward(1).rewardName(), "1 star");
    EXPECT_EQ(StarReward(3).rewardName(), "3 stars");
    EXPECT_EQ(StarReward(3).rewardDescription(), "Get 3 stars!");
    EXPECT_EQ(ContinueReward(2).rewardName(), "2 continues");
    EXPECT_EQ(ContinueReward(1).rewardDescription(), "Get 1 continue for Army missions!");
    EXPECT_EQ(WeaponReward(4).rewardName(), "The Charlotte rifle");
    EXPECT_EQ(WeaponReward(5).rewardDescription(), "Get the exclusive Big Baby!");
    EXPECT_EQ(WeaponReward(42).rewardName(), std::nullopt);
    // States count from 0 but image names from 1, so state 2 gives "_state3".
    EXPECT_EQ(WeaponReward(7).rewardImgForState(2), "nightvision2gun_state3.png");
    EXPECT_EQ(StarReward(3).rewardImgForState(0), "star_state1.png");
    EXPECT_EQ(UnlockReward().rewardImgForState(1), "unlockchapter_state2.png");
    EXPECT_EQ(WeaponReward(6).getQualifier(), 6);
    EXPECT_EQ(ContinueReward(2).getQualifier(), 2);
    EXPECT_EQ(FastReloadReward().getQualifier(), 0);
}

}  // namespace
}  // namespace qm
