/*
 * Checks when mouse movement turns into tilt and when the mouse is a plain pointer. A test sets
 * the aiming flag, pushes events onto SDL's queue and calls pumpEvents(), which picks up the flag
 * and delivers what is queued. The outcome is read from the motion's velocity, from the held state
 * and from the touches recorded by the handler.
 */
#include "platform/desktop/SdlMotionInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/TouchInput.h"
#include "platform/desktop/DesktopMotion.h"
#include "platform/desktop/SdlApp.h"
#include "platform/desktop/SdlWindow.h"

namespace qm {
namespace {

// Real SDL events through the window's pump (SDL's offscreen driver): the tilt input in front
// of the app, as the desktop backend puts it.
class SdlMotionInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlWindow::Options options;
        options.width = 1136;
        options.height = 640;
        options.offscreen = true;
        std::string error;
        window = std::shared_ptr<SdlWindow>(SdlWindow::open(options, &error));
        // TearDown still runs after a skip, with motion null, hence its check there.
        if (!window) GTEST_SKIP() << "no window here: " << error;
        // Drops what opening the window has queued, so that a test pumps its own events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        touch = std::make_shared<TouchInput>();
        touch->setHandler([this](TouchPhase phase, const std::vector<Touch>& touches) {
            for (const Touch& t : touches) seen.push_back({phase, t.location});
        });
        // The window is 1136x640 pixels and the app 568x320 points, so a pixel position is halved
        // on its way to a touch: (100, 40) becomes (50, 20).
        app = std::make_shared<SdlApp>(window, touch, Size{568, 320});
        motion = std::make_shared<DesktopMotion>();
        motion->setAimingQuery([this] { return aiming; });
        SdlMotionInput::install(*app, motion);
    }
    void TearDown() override {
        // The query captures the fixture, so it is taken back before the members go.
        if (motion) motion->setAimingQuery(nullptr);
        app.reset();
        window.reset();
    }
    // SDL copies a pushed event into its queue, so the local one may go out of scope.
    static void pushButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void pushFocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }

    struct Seen {
        TouchPhase phase;
        Point at;
    };
    std::shared_ptr<SdlWindow> window;
    std::shared_ptr<TouchInput> touch;
    std::shared_ptr<SdlApp> app;
    std::shared_ptr<DesktopMotion> motion;
    std::vector<Seen> seen;
    bool aiming = false;
};

TEST_F(SdlMotionInputTest, WhileAMissionAimsTheMouseLooksAndItsButtonIsAFingerUnderTheScope) {
    app->pumpEvents();
    EXPECT_FALSE(app->isPointerHeld());
    pushButton(true, 100, 40);  // the pointer is free: the finger is where it points
    pushButton(false, 100, 40);
    app->pumpEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].at, (Point{50, 20}));

    aiming = true;
    // Aiming takes effect in a pump, so this one has to come before the motion is pushed.
    app->pumpEvents();
    EXPECT_TRUE(app->isPointerHeld());
    ASSERT_TRUE(SdlMotionInput::pushMouseMotion(30, -10));
    pushButton(true, 100, 40);  // wherever the hidden pointer is
    pushButton(false, 100, 40);
    app->pumpEvents();
    EXPECT_GT(motion->velocity().x, 0);
    // SDL's y grows downwards, so the -10 is a move up, and up is positive here.
    EXPECT_GT(motion->velocity().y, 0);
    ASSERT_EQ(seen.size(), 4u);
    // The middle of the 568x320 screen, not the (50, 20) that the button event's own position
    // would give.
    EXPECT_EQ(seen[2].at, (Point{284, 160}));
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
}

TEST_F(SdlMotionInputTest, LosingTheFocusLetsThePointerGoAndLevelsTheTilt) {
    aiming = true;
    app->pumpEvents();
    SdlMotionInput::pushMouseMotion(40, 0);
    app->pumpEvents();
    // The tilt has to be moving first, or the zero after the focus loss would prove nothing.
    ASSERT_NE(motion->velocity().x, 0);
    pushFocusLost();
    app->pumpEvents();
    EXPECT_FALSE(app->isPointerHeld());
    EXPECT_FALSE(motion->isPointerHeld());
    EXPECT_EQ(motion->velocity().x, 0);
    SdlMotionInput::pushMouseMotion(40, 0);  // a plain pointer again
    app->pumpEvents();
    EXPECT_EQ(motion->velocity().x, 0);
}

}  // namespace
}  // namespace qm
