#include "game/shell/GameViewController.h"

#include <gtest/gtest.h>

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/shell/ImageManager.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

// Counts the releases the controller routes (each one cleans the touches first).
class CountingController : public GameViewController {
public:
    using GameViewController::GameViewController;
    void cleanTouches() override { ++releases; }
    int releases = 0;
};

struct TwoPlayerLevel : Level {
    bool isMultiplayer() const override { return true; }
    void handleApplicationDidEnterBackground() override { ++backgrounds; }
    void handleApplicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

class GameViewControllerTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        controller = std::make_unique<CountingController>(graphics, display);
    }
    void TearDown() override {
        controller.reset();
        DrawingTest::TearDown();
    }
    Touch finger(int64_t id, float x, float y, TouchPhase phase) {
        Touch t;
        t.id = id;
        t.location = {x, y};
        t.phase = phase;
        return t;
    }
    std::unique_ptr<CountingController> controller;
};

TEST_F(GameViewControllerTest, CreationMakesTheContextCurrentAndTheFramebufferAtDrawableSize) {
    EXPECT_TRUE(graphics->isCurrent());
    EXPECT_EQ(controller->view().context(), graphics);
    EXPECT_EQ(controller->view().framebufferWidth(), 1136);
    EXPECT_EQ(controller->view().framebufferHeight(), 640);
    EXPECT_FALSE(controller->isAnimating());
    EXPECT_EQ(controller->animationFrameInterval(), 1);
}

TEST_F(GameViewControllerTest, EachRefreshBindsDrawsAndPresentsOneFrame) {
    controller->viewWillAppear();
    ASSERT_TRUE(controller->isAnimating());
    graphics->clearCalls();
    display->refresh();
    std::vector<Kind> kinds;
    for (const auto& c : graphics->calls())
        if (c.kind != Kind::MakeCurrent) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BindFramebuffer, Kind::Viewport, Kind::Clear, Kind::Present}));
    EXPECT_EQ(graphics->callsOf(Kind::Viewport)[0].args, (std::vector<float>{0, 0, 1136, 640}));
}

TEST_F(GameViewControllerTest, FrameIntervalBelowOneIsIgnoredAndARunningLoopTakesANewOne) {
    controller->setAnimationFrameInterval(0);
    controller->setAnimationFrameInterval(-3);
    EXPECT_EQ(controller->animationFrameInterval(), 1);
    controller->startAnimation();
    controller->setAnimationFrameInterval(2);
    EXPECT_TRUE(controller->isAnimating());
    EXPECT_EQ(display->frameInterval(), 2);
    graphics->clearCalls();
    for (int i = 0; i < 6; ++i) display->refresh();
    EXPECT_EQ(graphics->callsOf(Kind::Present).size(), 3u);
}

TEST_F(GameViewControllerTest, StartingResumesAPausedMissionStoppingNeverPauses) {
    GameLogic::startGame();
    GameLogic::pause();
    controller->startAnimation();
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    controller->stopAnimation();
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    EXPECT_EQ(controller->displayLink(), nullptr);
}

TEST_F(GameViewControllerTest, BackgroundStopsTheLoopAndAPausedMissionStaysStoppedInTheForeground) {
    auto level = std::make_shared<TwoPlayerLevel>();
    LevelManager::sharedLevelManager().setCurLevel(level);
    GameLogic::startGame();
    controller->viewWillAppear();
    controller->handleApplicationDidEnterBackground();
    EXPECT_FALSE(controller->isAnimating());
    EXPECT_TRUE(GameLogic::gameStateIsRunning());  // not paused: wall-clock time runs on
    EXPECT_EQ(level->backgrounds, 1);

    GameLogic::pause();
    controller->handleApplicationWillEnterForeground();
    EXPECT_FALSE(controller->isAnimating());
    EXPECT_EQ(level->foregrounds, 1);
    GameLogic::unpause();
    controller->handleApplicationWillEnterForeground();
    EXPECT_TRUE(controller->isAnimating());
}

TEST_F(GameViewControllerTest, ALayoutChangeRebuildsTheFramebufferAtTheNewSize) {
    controller->viewWillAppear();
    display->refresh();
    graphics->setDrawableSize(2048, 1536);
    controller->view().layoutSubviews();
    EXPECT_EQ(controller->view().defaultFramebuffer(), 0u);
    EXPECT_EQ(graphics->callsOf(Kind::DeleteFramebuffer).size(), 1u);
    graphics->clearCalls();
    display->refresh();
    auto created = graphics->callsOf(Kind::CreateFramebuffer);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].framebuffer.width, 2048);
    EXPECT_EQ(graphics->callsOf(Kind::Viewport)[0].args, (std::vector<float>{0, 0, 2048, 1536}));
    EXPECT_FLOAT_EQ(controller->view().contentScaleFactor(), 2);
}

TEST_F(GameViewControllerTest, TouchesReachTheGameOnlyWhileRunningAndEachLiftedFingerIsARelease) {
    controller->viewWillAppear();
    touch->deliver(TouchPhase::Began, {finger(1, 100.7f, 50.2f, TouchPhase::Began)});
    EXPECT_FALSE(GameLogic::isTouchingScreen());  // not running yet

    GameLogic::startGame();
    touch->deliver(TouchPhase::Began, {finger(1, 100.7f, 50.2f, TouchPhase::Began),
                                       finger(2, 300, 200, TouchPhase::Began)});
    EXPECT_TRUE(GameLogic::isTouchingScreen());
    EXPECT_EQ(GameLogic::getTouchPoint(), (Point{100, 50}));  // whole points, one touch of the event
    touch->deliver(TouchPhase::Moved, {finger(1, 120, 60, TouchPhase::Moved)});
    EXPECT_EQ(GameLogic::getTouchPoint(), (Point{120, 60}));

    touch->deliver(TouchPhase::Ended, {finger(1, 120, 60, TouchPhase::Ended), finger(2, 300, 200, TouchPhase::Ended)});
    EXPECT_EQ(controller->releases, 2);
    EXPECT_FALSE(GameLogic::isTouchingScreen());
}

TEST_F(GameViewControllerTest, AFingerLiftedAfterThePlayerWasKilledIsNoRelease) {
    auto level = std::make_shared<Level>();
    level->myResult = 19;
    LevelManager::sharedLevelManager().setCurLevel(level);
    controller->viewWillAppear();
    GameLogic::startGame();
    touch->deliver(TouchPhase::Ended, {finger(1, 1, 1, TouchPhase::Ended)});
    EXPECT_EQ(controller->releases, 0);
}

TEST_F(GameViewControllerTest, AMemoryWarningEmptiesTheSharedTextureNameCache) {
    auto& manager = ImageManager::sharedImageManager();
    EXPECT_EQ(manager.bank(), "bank.png");  // four-inch phone: the heavier class
    writeImage("bank_2048.png");
    EXPECT_EQ(manager.bank(), "bank.png");
    controller->didReceiveMemoryWarning();
    EXPECT_EQ(manager.bank(), "bank_2048.png");
}

TEST_F(GameViewControllerTest, DisappearingStopsTheLoopAndReleasesTouches) {
    controller->viewWillAppear();
    controller->viewWillDisappear();
    EXPECT_FALSE(controller->isAnimating());
    EXPECT_FALSE(touch->hasHandler());
    graphics->clearCalls();
    display->refresh();
    EXPECT_TRUE(graphics->callsOf(Kind::Present).empty());
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(GameViewControllerTest, TimeAwayInTheBackgroundIsNoGameTime) {
    GameLogic::startGame();
    controller->viewWillAppear();
    for (int i = 0; i < 61; ++i) display->refresh();
    const double before = GameLogic::getGameTime();
    EXPECT_NEAR(before, 1.0, 0.02);
    controller->handleApplicationDidEnterBackground();
    advance(300);  // five minutes away
    controller->handleApplicationWillEnterForeground();
    display->refresh();
    EXPECT_NEAR(GameLogic::getGameTime(), before + 1.0 / 60, 1e-6);
}

}  // namespace
}  // namespace qm
