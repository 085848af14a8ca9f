/*
 * Surrounds the engine fixture with a working screen stack. Set-up clears the shared screens,
 * points images and layouts at their folders, opens a window fed by scripted touches and registers
 * a new game screen with the application delegate; tear-down takes this apart and gives the engine
 * its plain screen back. The helpers then show the screen, load and start a chapter, and move time
 * on by display refreshes.
 */
#include "support/GameScreenTest.h"

#include "core/Paths.h"
#include "game/shell/AppDelegate.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/screens/map/AchievementViewController.h"
#include "game/screens/shop/BonusRoundShopViewController.h"
#include "game/screens/shop/BonusRoundViewController.h"
#include "game/screens/menus/DialogViewController.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/menus/OptionsViewController.h"
#include "game/screens/menus/PauseViewController2.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/shop/ShopManager.h"
#include "support/UiTest.h"
#include "ui/ImageAsset.h"
#include "ui/LayoutLoader.h"
#include "ui/View.h"

namespace qm::test {
namespace {

// These screens and the shop live in shared state that outlasts a single test, so this runs in
// both set-up and tear-down: no test inherits an open dialog or shop from another.
void resetScreens() {
    PauseViewController2::reset();
    MissionViewController::resetShared();
    OptionsViewController::resetShared();
    DialogViewController::removeDialogViewController();
    LoadingViewController::resetShared();
    FimDaFaseViewController::reset();
    BonusRoundViewController::reset();
    BonusRoundShopViewController::reset();
    AchievementViewController::reset();
    ShopPopUpViewController::resetShared();
    WeaponsViewController::resetShared();
    WeaponsViewController2::resetShared();
    ModeViewController::resetShared();
    ShopManager::reset();
}

}  // namespace

void GameScreenTest::SetUp() {
    EngineTest::SetUp();
    resetToolkit();
    resetScreens();
    ImageAsset::setImageFolders({images->path()});
    LayoutLoader::setLayoutFolder(Paths::shared().resources() / "layouts");
    window = Window::create();
    window->makeKeyAndVisible();
    window->attachTouchInput(touch);
    // Made here and not in a constructor, because the virtual call must reach a subclass's
    // override of makeGameScreen().
    game = makeGameScreen();
    AppDelegate::sharedAppDelegate().setControladorJogo(game);
}

void GameScreenTest::TearDown() {
    resetToolkit();  // alerts go before the screens they talk to
    window.reset();
    // The delegate lets go first, so it never names a screen the fixture has already released.
    AppDelegate::sharedAppDelegate().setControladorJogo(nullptr);
    game.reset();
    resetScreens();
    // Points the engine at the base fixture's screen again before the base tear-down runs.
    GameLogic::setGameScreen(&screen);
    EngineTest::TearDown();
}

std::shared_ptr<GameViewController> GameScreenTest::makeGameScreen() {
    return std::make_shared<GameViewController>(graphics, display);
}

void GameScreenTest::showGameScreen() { window->setRootViewController(game); }

void GameScreenTest::goChapter(int n) { LevelManager::sharedLevelManager().goChapter(n); }

void GameScreenTest::playChapter(int n) {
    showGameScreen();
    goChapter(n);
    GameLogic::startGame();
    refresh();
}

void GameScreenTest::refresh(int n) {
    for (int i = 0; i < n; ++i) display->refresh();
}

void GameScreenTest::tap(const View& view) {
    // The touch lands on the centre of the converted frame: x 100, width 40, y 20 and height 10
    // give (120, 25).
    const Rect frame = view.convertRectToView(view.bounds(), nullptr);
    Touch t;
    t.id = 1;
    // Equal current and previous locations mean no movement, and both phases share id 1, so they
    // read as one finger.
    t.location = t.previousLocation = {frame.midX(), frame.midY()};
    t.phase = TouchPhase::Began;
    window->handleTouches(TouchPhase::Began, {t});
    t.phase = TouchPhase::Ended;
    window->handleTouches(TouchPhase::Ended, {t});
}

}  // namespace qm::test
