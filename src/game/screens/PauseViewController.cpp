/*
 * Runs the pause screen and, through gameOver(), the game-over panel laid over it. The buttons
 * resume, restart or leave the game by way of the app delegate's game controller, which may be
 * null. Restarting and leaving both take the panel off again, so the next pause does not show it.
 */
#include "game/screens/PauseViewController.h"

#include "game/engine/GameLogic.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/GameViewController.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Utils.h"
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
    // Does nothing but play the sound when the screen is not presented.
    if (presentingViewController()) dismissViewController(false);
}

void PauseViewController::restart() {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    const auto& game = AppDelegate::sharedAppDelegate().controladorJogo();
    if (game) game->retry();
    // Loads the layout if needed; gameOverView is null before that.
    view();
    gameOverView->removeFromSuperview();
    if (game && game->presentedViewController()) game->dismissViewController(false);
}

void PauseViewController::goMenu() {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    view();
    gameOverView->removeFromSuperview();
    // Back to the screen the game was started from, with the game screen and this one.
    if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) {
        // Dismissing from the screen that presented the game removes the game and all above it. If
        // nothing presented the game, only what it presents itself is closed.
        if (game->presentingViewController())
            game->dismissModalViewControllerAnimated(true);
        else if (game->presentedViewController())
            game->dismissViewController(true);
    }
    // Runs after the dismissal has been asked for, and also when there is no game controller.
    GameLogic::termina(true);
}

void PauseViewController::gameOver() {
    view();
    // Sized to the whole screen each time, whatever size the layout gave it.
    gameOverView->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    view()->addSubview(gameOverView);
}

}  // namespace qm
