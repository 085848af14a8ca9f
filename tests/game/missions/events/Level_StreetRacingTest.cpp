/*
 * Checks the race through the speed of its cars, the results of shooting racers or spectators, the
 * escape rule and the music. Car speeds are measured from positions around a single frame, while
 * the escape rule is asked directly with the racers placed by hand. Results are read one frame
 * after the shots, and the music is judged by the track the audio double reports as current.
 */
#include "game/missions/events/Level_StreetRacing.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/Target.h"
#include "game/engine/props/CarStreetRacer.h"
#include "game/engine/props/CarStreetRacerBack.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

using Race = Level_StreetRacing;

class Level_StreetRacingTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Race> play() {
        auto race = StoryMissionTest::play<Race>(11, 3);
        setStars(1);
        return race;
    }
    // Each car's speed along x over one frame.
    static std::pair<float, float> carSpeeds(Race& race, std::function<void()> frame) {
        // The callback must advance exactly one frame, because the distance is divided by one
        // kFrame; two frames would double the reported speed. The sign is kept, so direction
        // counts too.
        const float x1 = race.car1()->getPos().x, x2 = race.car2()->getPos().x;
        frame();
        return {(race.car1()->getPos().x - x1) / float(kFrame), (race.car2()->getPos().x - x2) / float(kFrame)};
    }
    bool racing() const { return audio->currentTrack().find("corrida") != std::string::npos; }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(Level_StreetRacingTest, TheCarsRaceFasterOnceAnybodyIsDeadAndAShotRacersCarRollsSlowly) {
    auto race = play();
    ASSERT_TRUE(race);
    frames(1);
    auto [v1, v2] = carSpeeds(*race, [&] { frames(1); });
    EXPECT_NEAR(v1, Race::kFirstCarSpeed, 1e-3);
    EXPECT_NEAR(v2, Race::kSecondCarSpeed, 1e-3);
    shoot(race->criminal1());
    ASSERT_FALSE(race->criminal1()->isAlive());
    // Being shot outranks the panic for criminal1's own car: it drops to the slow roll while the
    // other one speeds up.
    std::tie(v1, v2) = carSpeeds(*race, [&] { frames(1); });
    EXPECT_NEAR(v1, Race::kShotCarSpeed, 1e-3);
    EXPECT_NEAR(v2, Race::kSecondCarPanicSpeed, 1e-3);
    EXPECT_TRUE(race->car1()->isShot());
    EXPECT_FALSE(race->car2()->isShot());
    EXPECT_FALSE(race->killedInnocentFirst());
    shoot(race->criminal2());
    frames(1);
    EXPECT_EQ(race->myResult, 1);
    EXPECT_EQ(race->DT(), 1.0);
    EXPECT_FALSE(record().achievement_streetRacing());
}

// A spectator shot first loses, waits four seconds, and both racers killed in them still pay.
TEST_F(Level_StreetRacingTest, ASpectatorFirstLosesButTheRacersStillPayInTheFourSeconds) {
    auto race = play();
    frames(1);
    shoot(race->spectator(1));
    frames(1);
    EXPECT_EQ(race->myResult, 8);
    EXPECT_EQ(race->DT(), 4.0);
    EXPECT_TRUE(race->killedInnocentFirst());
    auto [v1, v2] = carSpeeds(*race, [&] { frames(1); });
    EXPECT_NEAR(v1, Race::kFirstCarPanicSpeed, 1e-3);
    EXPECT_NEAR(v2, Race::kSecondCarPanicSpeed, 1e-3);
    // The spectator fell within the first frames, so 2.5 s is still inside the four-second wait
    // and the result screen must not be up.
    playUntil(2.5);
    EXPECT_FALSE(screen.resultShown);
    shoot(race->criminal1());
    shoot(race->criminal2());
    frames(1);
    // Killing both racers now would otherwise be a win, but the first result stands; only the
    // achievement is still granted.
    EXPECT_EQ(race->myResult, 8);
    EXPECT_TRUE(record().achievement_streetRacing());
}

TEST_F(Level_StreetRacingTest, ARacerCountsAsEscapedOnlyOnceOneOfThemHasCrossedTheMiddle) {
    auto race = play();
    frames(1);
    const auto one = race->criminal1(), two = race->criminal2();
    struct Row {
        float x1, x2;
        bool escaped;
    };
    // An escape needs one racer beyond an edge and at least one left of x = 0, not necessarily the
    // same man. In the second row racer one is out at 30 and racer two has crossed at -0.1, so it
    // counts; in the fourth one has crossed but both are still inside, so it does not. The last
    // two rows expect false after two that were true, so the answer must follow present positions
    // and not be remembered.
    const Row rows[] = {
        {30, 5, false},  // beyond the right edge while both are right of the middle
        {30, -0.1f, true},
        {-30, 1, true},   // beyond the left edge
        {-0.1f, 1, false},
        {0.5f, -0.2f, false},
    };
    for (const Row& row : rows) {
        for (auto [racer, x] : {std::pair{one, row.x1}, std::pair{two, row.x2}}) {
            racer->setPos({x, racer->pos().y});
            // No frame runs before the question below, so the target is moved by hand along with
            // the body.
            racer->mainTarget()->setPos({x, racer->pos().y});
        }
        EXPECT_EQ(race->enemyEscaped(), row.escaped) << row.x1 << " " << row.x2;
    }
}

TEST_F(Level_StreetRacingTest, TheRaceMusicStartsAfterThreeSecondsAndComesBackAfterAPause) {
    auto race = play();
    playUntil(2.9);
    EXPECT_FALSE(racing());
    GameLogic::pause();
    GameLogic::unpause();
    EXPECT_FALSE(racing());  // not before its time
    // With the check at 2.9 s, this brackets the three-second start.
    playUntil(3.05);
    EXPECT_TRUE(race->startedSound());
    EXPECT_TRUE(racing());
    GameLogic::pause();
    EXPECT_FALSE(racing());
    GameLogic::unpause();
    EXPECT_TRUE(racing());
}

}  // namespace
}  // namespace qm
