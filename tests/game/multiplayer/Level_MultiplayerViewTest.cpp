// The duel's view: the life bars, the heads-up labels, the first-duel hints and the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Aim_Multiplayer.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using L = Level_Multiplayer;

// Gives each test a scripted game centre whose local player is "G:7", and a duel against a bot to
// look at. The singleton and the plane offset are reset during set-up, so nothing left by an
// earlier duel shapes the positions checked here.
class Level_MultiplayerViewTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:7", "Me");
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        HumanMultiplayerSniper::resetPreviousPlaneOffset();
    }
    void TearDown() override {
        SingletonGameCenter::resetInstance();
        EngineTest::TearDown();
    }
    // The order matters: the chapter is chosen first, startGame() comes next, and only then is the
    // current level fetched and handed the bot. Chapter 99 must yield a Level_Multiplayer for the
    // cast to give a level.
    std::shared_ptr<L> botDuel() {
        LevelManager::sharedLevelManager().goChapter(99);
        GameLogic::startGame();
        auto duel = std::dynamic_pointer_cast<L>(LevelManager::sharedLevelManager().curLevel());
        duel->handleStartMultiplayerWithBot(std::string("Bot"));
        return duel;
    }
    std::shared_ptr<ScriptedGameCenter> service;
};

// On a 320-point screen with fraction 0.5 the longer bar may take 160 points. 92 against 500 would
// be 29.44 points on a common scale, but 53.33 is expected, a third of 160, so the weaker side's
// bar stays readable. 92 against 92 fits and keeps one point per unit.
TEST(Level_MultiplayerLifeBars, ScalesOnA320PointPhone) {
    const L::LifeBarLayout phone = L::lifeBarLayout(320, false, false);
    EXPECT_FLOAT_EQ(phone.unit, 1);
    EXPECT_FLOAT_EQ(phone.fraction, 0.5f);
    EXPECT_FLOAT_EQ(phone.rightEdge, 0.73f * 320);
    struct Case {
        int player, opponent;
        float playerWidth, opponentWidth;
    };
    for (const Case& c : {Case{92, 500, 53.33f, 160}, Case{500, 92, 160, 53.33f}, Case{92, 92, 92, 92},
                          Case{0, 0, 0, 0}, Case{0, 500, 0, 160}}) {
        const L::LifeBarScales s = L::lifeBarScales(c.player, c.opponent, phone, 320);
        // The function returns scales, so the drawn width is protection times scale. The rows with
        // 0 protection also demand a finite scale: 0 times infinity is NaN, which fails
        // EXPECT_NEAR.
        EXPECT_NEAR(c.player * s.player, c.playerWidth, 0.05f) << c.player << " " << c.opponent;
        EXPECT_NEAR(c.opponent * s.opponent, c.opponentWidth, 0.05f) << c.player << " " << c.opponent;
    }
    // The two flags pick the fraction: 0.25 for the first, 256 of 1024 points, and 0.4 for the
    // second, 227.2 of 568 points.
    const L::LifeBarLayout tablet = L::lifeBarLayout(1024, true, false);
    EXPECT_FLOAT_EQ(tablet.unit, 2);
    EXPECT_FLOAT_EQ(tablet.fraction, 0.25f);
    EXPECT_FLOAT_EQ(tablet.rightEdge, 0.82f * 1024);
    EXPECT_FLOAT_EQ(L::lifeBarLayout(568, false, true).fraction, 0.4f);
}

// The step is a twentieth of the remaining gap in whole numbers, but at least 1. From 92 to 32 the
// gap of 60 gives one step of 3, gaps from 57 down to 41 give nine steps of 2, and the last 39
// units go one at a time.
TEST(Level_MultiplayerLifeBars, DrawnProtectionEasesTowardTheCurrentOne) {
    int drawn = 92;
    std::vector<int> steps;
    // The loop ends only when the drawn value lands exactly on 32, so a step may not jump past the
    // goal.
    while (drawn != 32) {
        const int next = L::drawnProtectionStep(drawn, 32);
        steps.push_back(drawn - next);
        drawn = next;
    }
    EXPECT_EQ(steps.front(), 3);
    for (size_t i = 0; i < steps.size(); ++i) {
        // The lambda sums the steps taken before step i, which leaves the gap that step i had to
        // work from.
        const int gap = 92 - 32 - [&] { int s = 0; for (size_t j = 0; j < i; ++j) s += steps[j]; return s; }();
        // From 40 on, gap / 20 is at least 2. Below 20 the integer division would give 0 and the
        // bar would stop short of its goal, hence the 1.
        EXPECT_EQ(steps[i], gap >= 40 ? gap / 20 : 1) << "gap " << gap;
    }
    // The same rule works upward: a gap of 60 moves 32 to 35. With no gap the minimum step of 1
    // must not apply.
    EXPECT_EQ(L::drawnProtectionStep(32, 92), 35);
    EXPECT_EQ(L::drawnProtectionStep(50, 50), 50);
}

TEST_F(Level_MultiplayerViewTest, BarsEndAtTheRightEdgeAndTheRedGrowsWithLoss) {
    auto duel = botDuel();
    frames(2);
    const Rect green = screen.frames.at(HudOutlet::lifeBarPlayerGreen);
    const Rect red = screen.frames.at(HudOutlet::lifeBarPlayerRed);
    EXPECT_GT(green.size.width, 0);
    EXPECT_NEAR(green.maxX(), red.maxX(), 0.01f);
    EXPECT_NEAR(screen.frames.at(HudOutlet::lifeBarFriendGreen).maxX(), green.maxX(), 0.01f);
    const float before = red.size.width;
    // The shooter comes first and the player who is hit second, so this is the bot hitting the
    // local player.
    duel->handleFriendShooting(duel->getMultiplayerFriendAlias(), duel->localPlayerID());
    // The drawn protection follows a loss in small steps, so the bar gets time to move before it
    // is measured.
    frames(120);
    EXPECT_GT(screen.frames.at(HudOutlet::lifeBarPlayerRed).size.width, before);
}

// A streak of 2 keeps the label hidden and 3 is the first value that shows it. After the hit the
// test does not call loadUI() again, so handleFriendShooting() itself has to clear the streak and
// hide the label.
TEST_F(Level_MultiplayerViewTest, StreakLabelFromThreeAndGoneAfterAHit) {
    auto duel = botDuel();
    frames(1);
    EXPECT_FALSE(screen.isHidden(HudOutlet::buttonMoveLeft));
    EXPECT_FALSE(screen.isHidden(HudOutlet::buttonMoveRight));
    duel->setStreak(2);
    duel->loadUI();
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_streak));
    duel->setStreak(3);
    duel->loadUI();
    EXPECT_FALSE(screen.isHidden(HudOutlet::lb_streak));
    EXPECT_EQ(screen.texts[HudOutlet::lb_streak], "streak: 3");
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_multiKill));
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_time));
    duel->handleFriendShooting(duel->getMultiplayerFriendAlias(), duel->localPlayerID());
    EXPECT_EQ(duel->streak(), 0);
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_streak));
}

// The hints depend on game time, so the loops run frames until the clock passes 2 and then 8
// instead of counting frames. A result code without a tip gives nullopt, not an empty text.
TEST_F(Level_MultiplayerViewTest, FirstDuelHintsByGameTimeAndTexts) {
    auto duel = botDuel();
    while (GameLogic::getGameTime() < 2) frames(1);
    EXPECT_EQ(duel->tutorComment(), "Now you can move yourself left and right using the arrow buttons.");
    while (GameLogic::getGameTime() < 8.0) frames(1);
    EXPECT_EQ(duel->tutorComment(), "You and your foe can hide behind the building.");
    EXPECT_EQ(duel->tipForGameResult(25), "Time is Over!");
    EXPECT_EQ(duel->tipForGameResult(19), "You dead!");
    EXPECT_EQ(duel->tipForGameResult(1), std::nullopt);
    EXPECT_EQ(duel->missionName(), "Multiplayer");
    EXPECT_TRUE(duel->intel().has_value());
}

// The horizontal bounds are multiples of 0.282 times the scenery size and shift with the lane
// position. For a size of 10, position 0 allows -0.564 to 8.46, while at position 1 the upper
// bound falls to 0.564.
TEST_F(Level_MultiplayerViewTest, CameraRangeSlidesWithTheLane) {
    auto duel = botDuel();
    const float b = duel->bg_size();
    duel->setPlayerRelativePositionX(0);
    EXPECT_NEAR(duel->maxBoundX(), 3 * 0.282f * b, 1e-4);
    EXPECT_NEAR(duel->minBoundX(), -0.2f * 0.282f * b, 1e-4);
    duel->setPlayerRelativePositionX(1);
    EXPECT_NEAR(duel->maxBoundX(), 0.2f * 0.282f * b, 1e-4);
    EXPECT_NEAR(duel->maxBoundY(), 0.2f * b, 1e-4);
    EXPECT_NEAR(duel->minBoundY(), -0.1f * b, 1e-4);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(Level_MultiplayerViewTest, DuelScopeIsSilencedAndRematchLeavesItReady) {
    auto duel = botDuel();
    // The pointer is taken before the shot and kept across the rematch, so the last checks look at
    // the very scope that fired.
    auto scope = std::dynamic_pointer_cast<Aim_Multiplayer>(GameLogic::getAim());
    ASSERT_TRUE(scope);
    EXPECT_TRUE(Aim_Multiplayer(0.5f, {0, 0}).isSilenced());  // the duel's level turns it loud
    scope->fire({0, 0});
    frames(3);
    duel->rematchWithBot();
    // A reload time below zero means the scope can fire at once. The radius and angle checks make
    // sure that no trace of the shot is carried into the next duel.
    EXPECT_LT(scope->reloadTime(), 0);
    EXPECT_FLOAT_EQ(scope->tempRadius(), scope->radius());
    EXPECT_FLOAT_EQ(scope->angle(), 0);
}

}  // namespace
}  // namespace qm

#include "game/engine/Obstacle.h"
#include "game/multiplayer/Level_MultiplayerArenas.h"

namespace qm {
namespace {

TEST_F(Level_MultiplayerViewTest, CoverAndShieldSlideAgainstTheLane) {
    auto duel = botDuel();
    const Point o = duel->bg_origin();
    duel->setPlayerRelativePositionX(0);
    EXPECT_NEAR(duel->getOffsetAtFriendPlane().x, 1.33f, 1e-5);
    EXPECT_NEAR(duel->coverPosition().x, o.x + 1.33f + 1.163f, 1e-5);
    duel->setPlayerRelativePositionX(1);
    EXPECT_NEAR(duel->getOffsetAtFriendPlane().x, -1.33f, 1e-5);
    EXPECT_NEAR(duel->coverPosition().x, o.x - 1.33f - 1.137f, 1e-5);
    for (int arena : {100, 101, 102, 103}) {
        LevelManager::sharedLevelManager().goChapter(arena);
        GameLogic::startGame();
        auto level = std::dynamic_pointer_cast<Level_MultiplayerLayered>(LevelManager::sharedLevelManager().curLevel());
        ASSERT_TRUE(level) << arena;
        for (float r : {0.0f, 1.0f}) {
            level->setPlayerRelativePositionX(r);
            // No frame runs between the lane change and the checks, so the shield has to be moved
            // by hand.
            level->updateObstacleShieldPosition();
            const float offset = r == 0 ? 1.12f : -1.18f;
            // Measuring from the far plane takes the arena's own origin out of the result, so one
            // pair of offsets serves the four arenas. Foreground and shield must agree, or shots
            // would stop beside the drawn cover.
            const float farX = level->bg_origin().x + level->getOffsetAtFriendPlane().x;
            EXPECT_NEAR(level->foregroundPosition().x - farX, offset, 1e-5) << arena;
            EXPECT_NEAR(level->obstacleShield()->getPos().x - farX, offset, 1e-5) << arena;
        }
    }
}

}  // namespace
}  // namespace qm

#include "game/engine/Aim.h"

namespace qm {
namespace {

// The strips drawn with this texture since the last clearCalls().
std::vector<GraphicsCall> stripsWith(const RecordingGraphics& g, const std::string& texture) {
    // The calls are copied, so the result stays valid after the recording is cleared. Callers pass
    // the texture name without its extension.
    std::vector<GraphicsCall> out;
    for (const GraphicsCall& c : g.strips())
        if (g.textureName(c.texture) == texture + ".png") out.push_back(c);
    return out;
}

// The coordinates alternate x and y, so the loop takes every second value. It does not depend on
// the order of the corners, but needs at least one.
float stripWidth(const GraphicsCall& c) {
    float lo = c.xy[0], hi = c.xy[0];
    for (size_t i = 0; i < c.xy.size(); i += 2) lo = std::min(lo, c.xy[i]), hi = std::max(hi, c.xy[i]);
    return hi - lo;
}

// Clearing the recording and running a single frame isolates what that frame draws. The test does
// so before the hit, near the peak of the flash and after it has faded.
TEST_F(Level_MultiplayerViewTest, AHitFlashesTheShieldAndTheRedThenBothFade) {
    auto duel = botDuel();
    frames(150);  // the spawn's shield flash is over
    graphics->clearCalls();
    frames(1);
    EXPECT_TRUE(stripsWith(*graphics, "Multiplayer_shield").empty());
    EXPECT_TRUE(stripsWith(*graphics, "redTexture").empty());

    duel->handleFriendShooting(duel->getMultiplayerFriendAlias(), duel->localPlayerID());
    // The hit must not kill, since a dead player brings the death overlay and a respawn into the
    // picture.
    ASSERT_FALSE(duel->playerWasKilled());
    frames(6);
    EXPECT_GT(duel->hitFlash(), 0.5f);
    graphics->clearCalls();
    frames(1);
    const auto red = stripsWith(*graphics, "redTexture");
    const auto shield = stripsWith(*graphics, "Multiplayer_shield");
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(shield.size(), 1u);
    EXPECT_EQ(red[0].blend, BlendMode::Alpha);
    EXPECT_NEAR(red[0].color.a, duel->hitFlash(), 1e-4);
    EXPECT_FLOAT_EQ(red[0].color.r, 1);
    EXPECT_NEAR(stripWidth(red[0]), 3 * duel->bg_size(), 1e-3);
    // The width is in scene units and shrinks as the zoom grows: a zoom0() of 2 gives 0.2.
    EXPECT_NEAR(stripWidth(shield[0]), 0.4f / duel->zoom0(), 1e-4);
    EXPECT_EQ(graphics->color(), (Color{1, 1, 1, 1}));  // reset after the flashes

    frames(130);  // 1.6 s after its peak the shield flash is gone too
    graphics->clearCalls();
    frames(1);
    EXPECT_TRUE(stripsWith(*graphics, "Multiplayer_shield").empty());
    EXPECT_TRUE(stripsWith(*graphics, "redTexture").empty());
}

TEST_F(Level_MultiplayerViewTest, DeathOverlayCoversTheScopeUntilTheRespawn) {
    auto duel = botDuel();
    frames(150);
    // Shots land one per frame until the protection is used up. The limit of 40 turns a player who
    // cannot die into a failed assertion instead of an endless loop.
    for (int i = 0; i < 40 && !duel->playerWasKilled(); ++i) {
        duel->handleFriendShooting(duel->getMultiplayerFriendAlias(), duel->localPlayerID());
        frames(1);
    }
    ASSERT_TRUE(duel->playerWasKilled());
    // Scenery moving: on the camera; scope moving: on the scope.
    for (int mode : {1, 0}) {
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        graphics->clearCalls();
        frames(1);
        const auto hurt = stripsWith(*graphics, "hurt");
        ASSERT_EQ(hurt.size(), 1u) << mode;
        const auto aim = GameLogic::getAim();
        EXPECT_NEAR(stripWidth(hurt[0]), aim->radius() * 1.7f / duel->zoom0(), 1e-4) << mode;
        // In mode 0 the scope's offset is converted to scene units by the ratio of the two scale
        // factors and added to the camera position. In mode 1 the factor is 0, so the overlay must
        // sit on the camera itself.
        const float k = mode == 0 ? GameLogic::getScaleFactor() / GameLogic::getScaleFactorAim() : 0;
        const Point c = GameLogic::getPosicaoCamera();
        float midX = 0;
        // Each of the four corners adds a quarter of its x, which gives the middle: corners at 1,
        // 1, 3 and 3 give 2.
        for (size_t i = 0; i < hurt[0].xy.size(); i += 2) midX += hurt[0].xy[i] / 4;
        EXPECT_NEAR(midX, c.x + aim->pos().x * k, 0.05f) << mode;
    }
    frames(100);  // respawned
    ASSERT_FALSE(duel->playerWasKilled());
    graphics->clearCalls();
    frames(1);
    EXPECT_TRUE(stripsWith(*graphics, "hurt").empty());
}

// The unset mode can be seen only before botDuel() starts a game, so that part has to come first.
// Afterwards both modes must give four bars without texture coordinates.
TEST_F(Level_MultiplayerViewTest, ScopeBarsOnlyInTheTwoGameModes) {
    // Before the first game the mode is unset: the scope draws no bars.
    ASSERT_NE(GameLogic::getGameMode(), 0);
    ASSERT_NE(GameLogic::getGameMode(), 1);
    Aim_Multiplayer scope(0.86f, {0, 0});
    graphics->clearCalls();
    scope.drawSurroundingRectangles();
    EXPECT_TRUE(graphics->strips().empty());
    botDuel();
    for (int mode : {0, 1}) {
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        graphics->clearCalls();
        scope.drawSurroundingRectangles();
        ASSERT_EQ(graphics->strips().size(), 4u) << mode;
        for (const GraphicsCall& bar : graphics->strips()) EXPECT_TRUE(bar.uv.empty());
    }
}

}  // namespace
}  // namespace qm

#include "game/engine/Target.h"

namespace qm {
namespace {

TEST_F(Level_MultiplayerViewTest, AShotInsideTheShieldNeverReachesTheFigureBehindIt) {
    auto duel = botDuel();
    frames(200);  // the bot's spawn blinking is over
    auto bot = duel->sniperFor(duel->getMultiplayerFriendAlias());
    ASSERT_TRUE(bot && bot->isAlive() && bot->mainTarget());
    // A bot that cannot be hurt would pass the checks below even with no shield in front of it.
    ASSERT_FALSE(bot->isImmortal());
    const Point centre = bot->mainTarget()->getPos();
    const int32_t before = duel->friend_currentProtection();
    // The shield stands over the figure; shots anywhere in its 0.71 x 0.5 rectangle stop there.
    duel->obstacleShield()->setPos(centre);
    int onTheFigure = 0;
    for (float dx : {-0.34f, -0.1f, 0.0f, 0.1f, 0.34f})
        for (float dy : {-0.24f, 0.0f, 0.24f}) {
            const Point aim{centre.x + dx, centre.y + dy};
            // Wind and distance move the shot away from the aim, so the test works out where it
            // really lands. An aim 0.34 off centre that drifts 0.02 further lands at 0.36, outside
            // the half width of 0.355, and is skipped.
            const Point shot = duel->shotPosWithWindAndDistance(aim);
            if (std::fabs(shot.x - centre.x) >= 0.355f || std::fabs(shot.y - centre.y) >= 0.25f) continue;
            ASSERT_TRUE(duel->obstacleShield()->isPresent(shot)) << dx << " " << dy;
            // Counts the shots that would have hit the figure. If none did, the loop would prove
            // nothing about the shield.
            if (bot->isPresent(shot)) ++onTheFigure;
            duel->checkForDeath(aim);
            EXPECT_TRUE(bot->isAlive()) << dx << " " << dy;
            EXPECT_FALSE(bot->wasJustShot()) << dx << " " << dy;
            EXPECT_EQ(duel->friend_currentProtection(), before) << dx << " " << dy;
        }
    EXPECT_GT(onTheFigure, 0) << "some of those shots were on the figure";
    // Without the shield in the way the same aim hits.
    duel->obstacleShield()->setPos({centre.x + 5, centre.y});
    // This is the counter-check: with the shield moved 5 units aside, the same call must kill the
    // bot or cost it protection.
    duel->checkForDeath(centre);
    EXPECT_TRUE(!bot->isAlive() || duel->friend_currentProtection() < before);
}

}  // namespace
}  // namespace qm
