/*
 * Checks the drawer that shows a kidnapper and a hostage as one sprite pair: where it puts their
 * hit circles, which textures it draws for a game result, and when. The fixture starts a mission,
 * lets it run for a second and then builds the pair around two placeholder people. Once the result
 * changes, the pair's clock counts from that moment, so drawing tests call resultDidChange()
 * first, move the game clock with afterResult() and then read the recorded strips.
 */
#include "game/engine/CriminalAndHostageDrawer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "game/behaviors/Behavior.h"
#include "game/engine/Circle.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

// A placeholder person at the origin that only carries a hit circle.
std::shared_ptr<Human> placeholder() {
    return Human::withSizeAtPosBehaviorIBehavior(0.1f, {0, 0}, {std::make_shared<Behavior>()}, 0);
}

// The bank mission's textures for the pair.
struct BankLevel : Level {
    // Overrides the mission's texture list with the sheets the tests expect; the names come from
    // the image manager, as do the expected values below.
    std::vector<std::string> texturesArray() const override {
        ImageManager& i = ImageManager::sharedImageManager();
        return {i.menacing_hostage(),        i.dying_menacer(), i.dying_hostage_by_player(),
                i.dying_hostage_by_menacer(), i.dying_hostage_and_menacer(), i.blood_ground(), i.hurt()};
    }
};

class CriminalAndHostageDrawerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered before the chapter is opened, because opening it is what creates the mission.
        LevelFactory::shared().registerLevel("Level_Ponzi", [] { return std::make_shared<BankLevel>(); });
        LevelManager::sharedLevelManager().goChapter(1);
        GameLogic::startGame();
        frames(60);  // the pair is made a second into the mission
        kidnapper = placeholder();
        hostage = placeholder();
        pair = DoubleHumanDrawer::initWithPosSizeHumanAHumanB<CriminalAndHostageDrawer>({0, -0.45f}, 0.405f, kidnapper,
                                                                                        hostage);
    }
    // The texture of each strip the pair draws for the result.
    std::vector<std::string> drawn(int32_t result) {
        // Forgets earlier drawing, so the names returned belong to this call alone and stand in
        // drawing order, the backmost first.
        graphics->clearCalls();
        pair->drawForGameResult(result);
        std::vector<std::string> names;
        for (const auto& s : graphics->strips()) names.push_back(graphics->textureName(s.texture));
        return names;
    }
    ImageManager& images() { return ImageManager::sharedImageManager(); }
    // Runs the game clock to `seconds` after the result changed.
    void afterResult(double seconds) {
        // The target is absolute, counted from the result change, so successive calls must ask for
        // rising times; an earlier one does nothing. The last frame is shortened to land on the
        // target rather than overshoot it.
        const double target = pair->timeResultChanged() + seconds;
        while (GameLogic::getGameTime() < target - 1e-9) frames(1, std::min(kFrame, target - GameLogic::getGameTime()));
    }

    std::shared_ptr<Human> kidnapper, hostage;
    std::shared_ptr<CriminalAndHostageDrawer> pair;
};

TEST_F(CriminalAndHostageDrawerTest, TheHitCirclesSitAtThePairsOffsets) {
    auto centre = [](const std::shared_ptr<Human>& c) { return c->mainTarget()->getPos(); };
    // Offsets scale with the pair's size of 0.405. The kidnapper's x is -0.1 * 0.405 = -0.0405 and
    // his y is -0.45 + 0.25 * 0.405 = -0.34875. The hostage's y is -0.45 + 0.2 * 0.405 = -0.369,
    // and both radii are 0.073 * 0.405 = 0.029565.
    EXPECT_NEAR(centre(kidnapper).x, -0.0405f, 1e-6);
    EXPECT_NEAR(centre(kidnapper).y, -0.34875f, 1e-6);
    EXPECT_NEAR(centre(hostage).x, 0, 1e-6);
    EXPECT_NEAR(centre(hostage).y, -0.369f, 1e-6);
    for (const auto& c : {kidnapper, hostage}) EXPECT_NEAR(c->mainTarget()->getHorizDim(), 0.029565f, 1e-7);

    auto a = placeholder(), b = placeholder();
    auto plain = DoubleHumanDrawer::initWithPosSizeHumanAHumanB({0.3f, 0.1f}, 1.0f, a, b);
    // Without the specialised drawer there are no offsets: both circles lie on the pair's own
    // position.
    EXPECT_EQ(centre(a), (Point{0.3f, 0.1f}));
    EXPECT_EQ(centre(b), (Point{0.3f, 0.1f}));
    EXPECT_NEAR(b->mainTarget()->getHorizDim(), 0.073f, 1e-7);
    graphics->clearCalls();
    plain->drawForGameResult(1);
    EXPECT_TRUE(graphics->strips().empty());  // the general pair draws nothing
}

TEST_F(CriminalAndHostageDrawerTest, TheClockRunsWithTheGameUntilTheResultAndThenFromIt) {
    // Before any result the pair simply shows the game time.
    EXPECT_DOUBLE_EQ(pair->timer(), GameLogic::getGameTime());
    pair->resultDidChange();
    const double changed = pair->timeResultChanged();
    EXPECT_DOUBLE_EQ(changed, GameLogic::getGameTime());
    frames(30);
    pair->resultDidChange();  // a second change does not restart the animations
    EXPECT_DOUBLE_EQ(pair->timeResultChanged(), changed);
    // Thirty frames are half a second. The second change in between has not moved the starting
    // point.
    EXPECT_NEAR(pair->timer(), 0.5, 1e-9);
}

TEST_F(CriminalAndHostageDrawerTest, EachResultHasItsSpriteOverItsBlood) {
    pair->resultDidChange();
    afterResult(2.5);  // past every burst, into every pool
    const std::string pool = images().blood_ground();
    // Textures are listed in drawing order, so a pool comes before the body that covers it. Result
    // 12 has two victims and so two pools; results 9 and 19 draw nothing.
    const std::map<int32_t, std::vector<std::string>> expected = {
        {0, {images().menacing_hostage()}},
        {1, {pool, images().dying_menacer()}},
        {8, {pool, images().dying_hostage_by_player()}},
        {11, {pool, images().dying_hostage_by_menacer()}},
        {12, {pool, pool, images().dying_hostage_and_menacer()}},
        {13, {pool, images().dying_hostage_by_menacer()}},
        {26, {pool, images().dying_hostage_by_menacer()}},
        {9, {}},
        {19, {}},
    };
    for (const auto& [result, textures] : expected) EXPECT_EQ(drawn(result), textures) << result;
}

TEST_F(CriminalAndHostageDrawerTest, TheResultAnimationStartsAtItsFirstFrameAndHoldsItsLast) {
    const FrameSequence& frames49 = FrameRegistry::shared().sequence("tc_dying_menacer", 49);
    // The sprite is drawn after any blood, so it is the last strip.
    auto lastUv = [&] { return graphics->strips().back().uv; };
    // The first eight numbers of a frame record are the texture coordinates of its four corners.
    auto uvOf = [](const FrameRecord* f) { return std::vector<float>(f->begin(), f->begin() + 8); };
    pair->resultDidChange();
    drawn(1);
    EXPECT_EQ(lastUv(), uvOf(frames49.front()));
    // The 49 frames take about 2.86 s at 0.0583333 s each. Half a second later the animation must
    // rest on its last frame and not start over.
    afterResult(49 * 0.0583333 + 0.5);
    drawn(1);
    EXPECT_EQ(lastUv(), uvOf(frames49.back()));
}

TEST_F(CriminalAndHostageDrawerTest, WhenTheKidnapperShootsTheBurstAndThePoolComeOnTheirTimes) {
    pair->resultDidChange();
    const std::string burst = images().hurt(), pool = images().blood_ground(), sprite = images().dying_hostage_by_menacer();
    struct Case {
        double at;
        std::vector<std::string> textures;
    };
    // The times must rise, since the clock only moves forward. They bracket each change: the burst
    // appears between 0.40 and 0.50 s and is gone by 0.60 s, the pool appears between 1.90 and
    // 2.00 s.
    const std::vector<Case> cases = {
        {0.40, {sprite}},       {0.50, {burst, sprite}}, {0.58, {burst, sprite}},
        {0.60, {sprite}},       {1.90, {sprite}},        {2.00, {pool, sprite}},
        {3.20, {pool, sprite}},
    };
    for (const Case& c : cases) {
        afterResult(c.at);
        EXPECT_EQ(drawn(26), c.textures) << c.at;
    }
    // From about 3.04 s the pool holds its last frame.
    const FrameSequence& poolFrames = FrameRegistry::shared().sequence("tc_blood_ground", 34);
    const FrameRecord& last = *poolFrames.back();
    drawn(26);
    // The clock still stands at the last case, 3.20 s. The pool lies under the sprite and is
    // therefore strip 0.
    EXPECT_EQ(graphics->strips()[0].uv, (std::vector<float>(last.begin(), last.begin() + 8)));
}

TEST_F(CriminalAndHostageDrawerTest, BloodPoolsLieUnderTheBodiesMirrored) {
    // The pool keeps the x and drops by a quarter of the size: 1 - 0.4 / 4 = 0.9.
    EXPECT_EQ(CriminalAndHostageDrawer::bloodGroundPoxXPosYSize(1, 1, 0.4f), (Point{1, 0.9f}));
    pair->resultDidChange();
    afterResult(2.5);
    graphics->clearCalls();
    pair->drawBloodOnGrouldForVictimWithTime(0);
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 1u);
    const auto& xy = strips[0].xy;
    // Values come in x, y pairs, so indices 0 and 4 are the x of the first and third corners.
    // Their distance is the pool's width, 0.8 of the pair's size, or 0.324.
    EXPECT_NEAR(std::abs(xy[4] - xy[0]), 0.405f * 0.8f, 1e-5);
    EXPECT_GT(xy[0], xy[4]);  // mirrored: the left corners are drawn on the right
}

TEST_F(CriminalAndHostageDrawerTest, SixSecondsAfterTheKidnapperStartsShootingTheHostageDies) {
    pair->logic();
    EXPECT_TRUE(hostage->isAlive());  // not shooting yet
    pair->setTimeShootingHostageStarted(GameLogic::getGameTime());
    // Two frames short of six seconds the hostage must still live; the four frames below lead to
    // two past it. The margin on both sides keeps rounding of the clock out of the result.
    frames(6 * 60 - 2);
    pair->logic();
    EXPECT_TRUE(hostage->isAlive());
    frames(4);
    pair->logic();
    EXPECT_FALSE(hostage->isAlive());
    // The pair's own logic records the result change; the test never reports one.
    EXPECT_DOUBLE_EQ(pair->timeResultChanged(), GameLogic::getGameTime());
    EXPECT_TRUE(kidnapper->isAlive());
}

}  // namespace
}  // namespace qm
