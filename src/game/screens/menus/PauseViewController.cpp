/*
 * Turns the taps of a modal pause screen into calls on the game screen and GameLogic. The bindings
 * tie the layout's outlets and action names to the members, and gameOver lays out the panel that
 * the buttons then act on. Restarting and leaving both take that panel off its parent before they
 * dismiss a screen, while resuming just dismisses this one.
 */
#include "game/screens/menus/PauseViewController.h"

#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"

namespace qm {

PauseViewController::PauseViewController() : ViewController("PauseViewController") {}

const LayoutBindings& PauseViewController::layoutBindings() const {
    using P = PauseViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("gameOverView", &P::gameOverView)
                                               .outlet("percentClearedLabel", &P::percentClearedLabel_)
                                               .outlet("changeButton", &P::changeButton)
                                               .action("resumeGame", &P::resumeGame)
                                               .action("restart", &P::restart)
                                               .action("goMenu", &P::goMenu)
                                               .action("shop", &P::shop);
    return bindings;
}

void PauseViewController::resumeGame() {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    if (presentingViewController()) dismissViewController(false);
}

void PauseViewController::restart() {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    GameScreen& screen = GameLogic::gameScreen();
    screen.retry();
    // Called for its effect alone: gameOverView is an outlet, filled when the layout loads, so the
    // layout has to be there before the pointer is used.
    view();
    gameOverView->removeFromSuperview();
    ViewController* game = screen.viewController();
    if (game && game->presentedViewController()) game->dismissViewController(false);
}

void PauseViewController::goMenu() {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    view();
    gameOverView->removeFromSuperview();
    // Back to the screen the game was started from, with the game screen and this one.
    GameScreen& screen = GameLogic::gameScreen();
    if (ViewController* game = screen.viewController()) {
        // A game screen that was itself presented is dismissed, and this screen goes with it.
        // Otherwise the screen presented over the game is dismissed and the game's own controller
        // stays.
        if (game->presentingViewController())
            screen.dismissModalViewControllerAnimated(true);
        else if (game->presentedViewController())
            game->dismissViewController(true);
    }
    GameLogic::termina(true);
}

void PauseViewController::gameOver() {
    view();
    gameOverView->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    view()->addSubview(gameOverView);
}

}  // namespace qm
