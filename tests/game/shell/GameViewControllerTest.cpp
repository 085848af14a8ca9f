/*
 * Drives the game screen's controller with a simulated display, recorded graphics calls and
 * delivered touches, and checks its frame loop, framebuffer, touch routing and hints. A refresh()
 * stands for one display frame: a running loop draws the game first, then the views go over it,
 * and one present ends the frame. Tests therefore clear the recorded calls right before the frame
 * they examine. Mission state sits in GameLogic and the shared managers rather than in the
 * controller, so a test that needs a special level installs it before starting the game.
 */
#include "game/shell/GameViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/screens/menus/PauseViewController2.h"
#include "platform/ImageCodec.h"
#include "support/DrawingTest.h"
#include "support/GameScreenTest.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopControlHints.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

// Counts the releases the controller routes (each one cleans the touches first).
class CountingController : public GameViewController {
public:
    using GameViewController::GameViewController;
    // Counts in place of the base's cleaning, which is not called. Starting a game also comes
    // through here, so tests set the count to 0 after the start.
    void cleanTouches() override { ++releases; }
    int releases = 0;
};

// Answers as a two-player level and counts the background and foreground calls instead of acting
// on them, which lets a test see that the controller passes them on.
struct TwoPlayerLevel : Level {
    bool isMultiplayer() const override { return true; }
    void handleApplicationDidEnterBackground() override { ++backgrounds; }
    void handleApplicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

class GameViewControllerTest : public test::GameScreenTest {
protected:
    // The fixture's `game` is built here, so it is in fact a CountingController. The cast in
    // controller() relies on this.
    std::shared_ptr<GameViewController> makeGameScreen() override {
        return std::make_shared<CountingController>(graphics, display);
    }
    CountingController& controller() { return static_cast<CountingController&>(*game); }
    // The id ties a finger's phases together: a Moved or Ended touch needs the id that its Began
    // had.
    Touch finger(int64_t id, float x, float y, TouchPhase phase) {
        Touch t;
        t.id = id;
        t.location = {x, y};
        t.phase = phase;
        return t;
    }
    // Reduces a frame to the order of its main steps. Other calls are skipped and repeats in a row
    // merge, so Viewport, DrawStrip, PushMatrix, DrawStrip, Present becomes Viewport, DrawStrip,
    // Present. The number of strips drawn therefore doesn't affect the comparison.
    std::vector<Kind> frameKinds() {
        std::vector<Kind> kinds;
        for (const auto& c : graphics->calls())
            if (c.kind == Kind::BindFramebuffer || c.kind == Kind::Viewport || c.kind == Kind::Clear ||
                c.kind == Kind::DrawStrip || c.kind == Kind::Present)
                if (kinds.empty() || kinds.back() != c.kind) kinds.push_back(c.kind);
        return kinds;
    }
};

TEST_F(GameViewControllerTest, CreationMakesTheContextCurrentAndTheFramebufferAtDrawableSize) {
    EXPECT_TRUE(graphics->isCurrent());
    EXPECT_EQ(game->eaglView().context(), graphics);
    EXPECT_EQ(game->eaglView().framebufferWidth(), 1136);
    EXPECT_EQ(game->eaglView().framebufferHeight(), 640);
    EXPECT_FALSE(game->isAnimating());
    EXPECT_EQ(game->animationFrameInterval(), 1);
    // Its view's first layout and first frame keep that framebuffer.
    showGameScreen();
    refresh();
    // A single creation over set-up, layout and first frame shows that a layout at an unchanged
    // size doesn't rebuild the buffer.
    EXPECT_EQ(graphics->callsOf(Kind::CreateFramebuffer).size(), 1u);
    EXPECT_TRUE(graphics->callsOf(Kind::DeleteFramebuffer).empty());
}

TEST_F(GameViewControllerTest, EachRefreshDrawsTheGameThenTheHudAndPresentsOneFrame) {
    showGameScreen();
    ASSERT_TRUE(game->isAnimating());
    graphics->clearCalls();
    refresh();
    // The game's own frame (bind, viewport, clear), the views over it, then one present.
    EXPECT_EQ(frameKinds(), (std::vector<Kind>{Kind::BindFramebuffer, Kind::Viewport, Kind::Clear, Kind::Viewport,
                                               Kind::DrawStrip, Kind::Present}));
    // The first viewport is the game's own and covers the full drawable in pixels. The second one
    // in the sequence belongs to the views.
    EXPECT_EQ(graphics->callsOf(Kind::Viewport)[0].args, (std::vector<float>{0, 0, 1136, 640}));
    EXPECT_EQ(graphics->callsOf(Kind::Present).size(), 1u);
    EXPECT_EQ(game->framesDrawn(), 1);
}

// Also while paused, when only the views are drawn: the game resumes on the state it set.
TEST_F(GameViewControllerTest, TheHudLeavesTheGamesDrawingStateAsItFoundIt) {
    // The paused pass comes last and needs a running mission first, so each pass loads and starts
    // the chapter again.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        showGameScreen();
        goChapter(1);  // the load sets the game's state: identity matrices, alpha blending
        GameLogic::startGame();
        refresh();
        if (paused) game->goPause();
        graphics->clearCalls();
        refresh();
        EXPECT_EQ(game->isAnimating(), !paused);
        EXPECT_EQ(graphics->blend(), BlendMode::Alpha);
        // An unequal count would leave the matrix stack one level deeper or shallower after each
        // frame.
        EXPECT_EQ(graphics->callsOf(Kind::PushMatrix).size(), graphics->callsOf(Kind::PopMatrix).size());
        // The views' own projection lies between a push and a pop of the projection matrix.
        const auto& calls = graphics->calls();
        // The first Ortho call marks where the views set their projection. The push must come
        // before it and the pop after it, so equal counts alone are not enough.
        auto ortho = std::find_if(calls.begin(), calls.end(), [](const GraphicsCall& c) { return c.kind == Kind::Ortho; });
        ASSERT_NE(ortho, calls.end());
        EXPECT_TRUE(std::any_of(calls.begin(), ortho, [](const GraphicsCall& c) { return c.kind == Kind::PushMatrix; }));
        EXPECT_TRUE(std::any_of(ortho, calls.end(), [](const GraphicsCall& c) { return c.kind == Kind::PopMatrix; }));
        // Searching from the end finds the last matrix mode set. It must be the model-view one, or
        // the game's next transforms would change the projection instead.
        auto lastMode =
            std::find_if(calls.rbegin(), calls.rend(), [](const GraphicsCall& c) { return c.kind == Kind::MatrixMode; });
        ASSERT_NE(lastMode, calls.rend());
        EXPECT_EQ(lastMode->matrixMode, MatrixMode::ModelView);
        // Closes the overlay of the paused pass, which belongs to a shared controller and would
        // otherwise stay up.
        if (paused) PauseViewController2::sharedPauseViewController2().back();
    }
}

TEST_F(GameViewControllerTest, FrameIntervalBelowOneIsIgnoredAndARunningLoopTakesANewOne) {
    // Zero and negative intervals leave the old value of 1 in place.
    game->setAnimationFrameInterval(0);
    game->setAnimationFrameInterval(-3);
    EXPECT_EQ(game->animationFrameInterval(), 1);
    game->startAnimation();
    game->setAnimationFrameInterval(2);
    EXPECT_TRUE(game->isAnimating());
    // The new interval reaches the display without a stop and restart. At interval 2, the six
    // refreshes below give three presents.
    EXPECT_EQ(display->frameInterval(), 2);
    graphics->clearCalls();
    refresh(6);
    EXPECT_EQ(graphics->callsOf(Kind::Present).size(), 3u);
}

// The two calls are not mirror images: starting the loop also unpauses the mission, while stopping
// it leaves the mission's state alone and only drops the display link.
TEST_F(GameViewControllerTest, StartingResumesAPausedMissionStoppingNeverPauses) {
    GameLogic::startGame();
    GameLogic::pause();
    game->startAnimation();
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    game->stopAnimation();
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    EXPECT_EQ(game->displayLink(), nullptr);
}

TEST_F(GameViewControllerTest, BackgroundStopsTheLoopAndAPausedMissionStaysStoppedInTheForeground) {
    auto level = std::make_shared<TwoPlayerLevel>();
    // Set before the start, so that the running mission is the two-player one, which goes on in
    // the background without being paused.
    LevelManager::sharedLevelManager().setCurLevel(level);
    GameLogic::startGame();
    showGameScreen();
    game->handleApplicationDidEnterBackground();
    EXPECT_FALSE(game->isAnimating());
    EXPECT_FALSE(display->isAnimating());  // nothing is drawn in the background
    EXPECT_TRUE(GameLogic::gameStateIsRunning());  // not paused: wall-clock time runs on
    EXPECT_EQ(level->backgrounds, 1);

    GameLogic::pause();
    // The level is told about the return even though the paused mission keeps the loop stopped.
    // Only the second return, after the unpause, starts the loop again.
    game->handleApplicationWillEnterForeground();
    EXPECT_FALSE(game->isAnimating());
    EXPECT_EQ(level->foregrounds, 1);
    GameLogic::unpause();
    game->handleApplicationWillEnterForeground();
    EXPECT_TRUE(game->isAnimating());
}

TEST_F(GameViewControllerTest, ALayoutChangeRebuildsTheFramebufferAtTheNewSize) {
    showGameScreen();
    refresh();
    graphics->clearCalls();
    graphics->setDrawableSize(2048, 1536);
    // The layout only deletes the old framebuffer, and 0 means there is none. The next frame
    // creates the new one, so the calls are cleared in between to tell the two steps apart.
    game->eaglView().layoutSubviews();
    EXPECT_EQ(game->eaglView().defaultFramebuffer(), 0u);
    EXPECT_EQ(graphics->callsOf(Kind::DeleteFramebuffer).size(), 1u);
    graphics->clearCalls();
    refresh();
    auto created = graphics->callsOf(Kind::CreateFramebuffer);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].framebuffer.width, 2048);
    EXPECT_EQ(graphics->callsOf(Kind::Viewport)[0].args, (std::vector<float>{0, 0, 2048, 1536}));
    EXPECT_FLOAT_EQ(game->eaglView().contentScaleFactor(), 2);
}

TEST_F(GameViewControllerTest, TouchesReachTheGameOnlyWhileRunningAndEachLiftedFingerIsARelease) {
    showGameScreen();
    touch->deliver(TouchPhase::Began, {finger(1, 100.7f, 50.2f, TouchPhase::Began)});
    EXPECT_FALSE(GameLogic::isTouchingScreen());  // not running yet
    // Lifts the ignored finger again, so that no touch is still down when the game starts.
    touch->deliver(TouchPhase::Ended, {finger(1, 100.7f, 50.2f, TouchPhase::Ended)});

    GameLogic::startGame();
    controller().releases = 0;  // the start cleans the touches too
    touch->deliver(TouchPhase::Began, {finger(1, 100.7f, 50.2f, TouchPhase::Began),
                                       finger(2, 300, 200, TouchPhase::Began)});
    EXPECT_TRUE(GameLogic::isTouchingScreen());
    // Fractions are cut off, so 100.7 and 50.2 give 100 and 50. The second finger, at 300 and 200,
    // doesn't move the aim.
    EXPECT_EQ(GameLogic::getTouchPoint(), (Point{100, 50}));  // whole points, one touch of the event
    touch->deliver(TouchPhase::Moved, {finger(1, 120, 60, TouchPhase::Moved)});
    EXPECT_EQ(GameLogic::getTouchPoint(), (Point{120, 60}));

    touch->deliver(TouchPhase::Ended, {finger(1, 120, 60, TouchPhase::Ended), finger(2, 300, 200, TouchPhase::Ended)});
    // One event that lifts two fingers counts as two releases, because they are counted by finger
    // and not by event.
    EXPECT_EQ(controller().releases, 2);
    EXPECT_FALSE(GameLogic::isTouchingScreen());
}

TEST_F(GameViewControllerTest, AFingerOnAHudButtonIsNoShot) {
    showGameScreen();
    GameLogic::startGame();
    controller().releases = 0;
    // This button is visible during a mission, so it takes the tap, and neither the touch nor the
    // release gets through to the game.
    tap(*game->bt_recalibrate());
    EXPECT_EQ(controller().releases, 0);
    EXPECT_FALSE(GameLogic::isTouchingScreen());
}

TEST_F(GameViewControllerTest, AFingerLiftedAfterThePlayerWasKilledIsNoRelease) {
    auto level = std::make_shared<Level>();
    // With this result already on the level, a finger that goes down and up as for a normal shot
    // must not be routed as a release.
    level->myResult = 19;
    LevelManager::sharedLevelManager().setCurLevel(level);
    showGameScreen();
    GameLogic::startGame();
    controller().releases = 0;
    touch->deliver(TouchPhase::Began, {finger(1, 1, 300, TouchPhase::Began)});
    touch->deliver(TouchPhase::Ended, {finger(1, 1, 300, TouchPhase::Ended)});
    EXPECT_EQ(controller().releases, 0);
}

TEST_F(GameViewControllerTest, AMemoryWarningEmptiesTheSharedTextureNameCache) {
    auto& manager = ImageManager::sharedImageManager();
    EXPECT_EQ(manager.bank(), "bank.png");  // four-inch phone: the heavier class
    ASSERT_TRUE(ImageCodec::writePng(images->path() / "bank_2048.png", test::solidImage(4, 4, 255, 0, 0)));
    // The name is looked up once and then remembered, so the file just written goes unnoticed
    // until the memory warning empties the cache. Only the file's presence matters, not its
    // picture.
    EXPECT_EQ(manager.bank(), "bank.png");
    game->didReceiveMemoryWarning();
    EXPECT_EQ(manager.bank(), "bank_2048.png");
}

TEST_F(GameViewControllerTest, LeavingTheScreenStopsTheGameButTheWindowIsStillDrawn) {
    showGameScreen();
    refresh();
    window->setRootViewController(nullptr);
    EXPECT_FALSE(game->isAnimating());
    graphics->clearCalls();
    refresh();
    // The count stays at the one frame drawn before leaving, while the window still presents its
    // own.
    EXPECT_EQ(game->framesDrawn(), 1);
    EXPECT_EQ(graphics->callsOf(Kind::Present).size(), 1u);
    EXPECT_TRUE(graphics->strips().empty());  // an empty window
}

TEST_F(GameViewControllerTest, WhileTheLoopIsStoppedTheViewsAreStillDrawnWithoutAGameFrame) {
    showGameScreen();
    GameLogic::startGame();
    refresh(3);
    game->goPause();
    // Remembered to tell game frames from display frames: five refreshes must give five presents
    // but leave both values as they are. The time is compared exactly, since a stopped clock may
    // not move at all.
    const long frames = game->framesDrawn();
    const double time = GameLogic::getGameTime();
    graphics->clearCalls();
    refresh(5);
    EXPECT_EQ(graphics->callsOf(Kind::Present).size(), 5u);
    EXPECT_FALSE(graphics->strips().empty());
    EXPECT_EQ(game->framesDrawn(), frames);
    EXPECT_EQ(GameLogic::getGameTime(), time);
    // Closing the overlay resumes the loop, so the next refresh draws exactly one more game frame.
    PauseViewController2::sharedPauseViewController2().back();
    refresh();
    EXPECT_EQ(game->framesDrawn(), frames + 1);
}

TEST_F(GameViewControllerTest, TimeAwayInTheBackgroundIsNoGameTime) {
    GameLogic::startGame();
    showGameScreen();
    refresh(61);
    const double before = GameLogic::getGameTime();
    // Sixty-one frames are 60 or 61 steps of 1/60 s, depending on whether the first one counts, so
    // 1.0 to 1.017 s. The tolerance covers both.
    EXPECT_NEAR(before, 1.0, 0.02);
    game->handleApplicationDidEnterBackground();
    advance(300);  // five minutes away
    game->handleApplicationWillEnterForeground();
    refresh();
    // The first frame after the return adds one normal step of 1/60 s. Measuring from the last
    // frame before the break would add the 300 s as well.
    EXPECT_NEAR(GameLogic::getGameTime(), before + 1.0 / 60, 1e-6);
}

TEST_F(GameViewControllerTest, TheGameAimsByTiltOnlyWhileAMissionRunsWithNothingOverIt) {
    showGameScreen();
    goChapter(1);
    EXPECT_FALSE(game->aimsByTilt());  // the briefing
    GameLogic::startGame();
    EXPECT_TRUE(game->aimsByTilt());
    auto alert = AlertView::create("Rate us", "", nullptr, "Later");
    // The mission is still running here, so the alert alone turns tilt aiming off, and dismissing
    // it turns the aiming back on.
    alert->show();
    EXPECT_FALSE(game->aimsByTilt());
    AlertView::dismissAll();
    EXPECT_TRUE(game->aimsByTilt());
    GameLogic::pause();
    EXPECT_FALSE(game->aimsByTilt());
    GameLogic::unpause();
    GameLogic::changeControlMode();  // drag control aims with the finger
    EXPECT_FALSE(game->aimsByTilt());
}

// The texts inside a hint view, and its buttons' titles.
std::vector<std::string> hintTexts(const View& view) {
    // Returns at once for a button, so a label inside it isn't listed as a second text. Other
    // views are walked depth first, each label before its subviews.
    if (auto* button = dynamic_cast<const Button*>(&view)) return {button->titleForState(ControlStateNormal)};
    std::vector<std::string> texts;
    if (auto* label = dynamic_cast<const Label*>(&view)) texts.push_back(label->text());
    for (const auto& sub : view.subviews())
        for (auto& text : hintTexts(*sub)) texts.push_back(text);
    return texts;
}

TEST_F(GameViewControllerTest, TheHintsSpeakOfThePlatformsControls) {
    showGameScreen();  // the game's own words
    EXPECT_EQ(hintTexts(*game->commentTutorial()),
              std::vector<std::string>{"Keep a finger on the screen to steady the aim; lift it to shoot."});
    EXPECT_EQ(game->btnRecalibrateAim()->titleForState(ControlStateNormal), "RECALIBRATE AIM");

    // Works on a copy that differs only in its hints, so the installed platform keeps its other
    // services.
    Platform p = Platform::shared();
    p.controlHints = std::make_shared<DesktopControlHints>();
    Platform::install(p);
    // A second controller is made after the install, because the first has already filled in its
    // texts with the game's own words.
    auto desktop = std::make_shared<GameViewController>(graphics, display);
    // Called for its effect: it loads the view, and the outlets read below are filled only then.
    desktop->view();
    EXPECT_EQ(hintTexts(*desktop->commentTutorial()),
              std::vector<std::string>{"Hold the left button to steady the aim; release it to shoot."});
    EXPECT_EQ(desktop->btnRecalibrateAim()->titleForState(ControlStateNormal), "PRESS C TO LEVEL AIM");
    EXPECT_EQ(ControlHints::forPlatform("Tilt the device to move aim to target's head."),
              "Move the mouse to bring the aim to the target's head.");
    EXPECT_EQ(ControlHints::forPlatform("Such skill..."), "Such skill...");  // no control in it
}

TEST_F(GameViewControllerTest, AControlNoteShowsForTwoSecondsAndANewOneReplacesIt) {
    showGameScreen();
    game->showControlNote("Mouse: tilt (T switches to look)");
    ASSERT_TRUE(game->controlNote());
    EXPECT_FALSE(game->controlNote()->isHidden());
    EXPECT_EQ(game->controlNote()->superview(), game->view().get());
    advance(1.5);
    // The second note starts at 1.5 s. The check at 2.5 s is past the first note's end at 2.0 s,
    // so an old timer left running would have hidden the new text. At 3.6 s the second note is 2.1
    // s old and must be gone.
    game->showControlNote("Mouse: look (T switches to tilt)");
    advance(1.0);  // the first note's time is up, not the second's
    EXPECT_FALSE(game->controlNote()->isHidden());
    EXPECT_EQ(game->controlNote()->text(), "Mouse: look (T switches to tilt)");
    advance(1.1);
    EXPECT_TRUE(game->controlNote()->isHidden());
}

}  // namespace
}  // namespace qm
