#pragma once
#include <memory>

#include "game/shell/GameViewController.h"
#include "support/EngineTest.h"
#include "ui/Window.h"

namespace qm {
class View;
}

namespace qm::test {

// The game screen on the recording backend: the mission engine's fixture with
// the shipped layouts, a window the size of the phone's screen that takes the
// scripted touches, and a GameViewController that is the application
// delegate's controladorJogo (so the engine reaches it). Overlay screens and
// the shop are fresh.
class GameScreenTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game screen the fixture makes (tests may make a subclass).
    virtual std::shared_ptr<GameViewController> makeGameScreen();
    // The game screen as the window's root screen (its frame loop starts).
    void showGameScreen();
    // Starts chapter n on the game screen (mission 1 loads, the briefing waits).
    void goChapter(int n);
    // The game screen shown, chapter n's first mission loaded and started, one refresh drawn.
    void playChapter(int n);
    // n display refreshes (the run loop moves one refresh period each).
    void refresh(int n = 1);
    // A finger down and up at the view's centre.
    void tap(const View& view);

    std::shared_ptr<Window> window;
    std::shared_ptr<GameViewController> game;
};

}  // namespace qm::test
