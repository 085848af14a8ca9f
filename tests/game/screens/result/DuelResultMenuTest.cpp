// MENU on a duel's result: back to the lobby, which comes in front as it does
// when it appears, and no new match search on the find-match screen behind it.
#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/RunLoop.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerRendezvous.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/GameViewController.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "ui/Label.h"

namespace qm {
namespace {

using R = MultiplayerRendezvous;

// Builds the real chain of screens, with a root presenting the lobby and the lobby presenting the
// find-match screen, over a scripted game service. The find-match screen would start a search if
// it came to the front, so the way back must pass over it.
class DuelResultMenuTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:1000000001", "Sharp Eye");
        // Installed before the resets below, so the singletons start afresh with this service in
        // place.
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        MultiplayerViewController::resetProcessState();
        R::reset();
        // A fixed seed makes the random choices the same in each run.
        Random::seedShared(7);
        // A new player: his first duels are against the training bot, with no server asked.
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.setMultiplayer_wins(1);
        record.setTimesToShowTutorial(3);
        record.setTimesToShowTutorial2(3);
        home = std::make_shared<ViewController>();
        home->setView(std::make_shared<View>());
        window->setRootViewController(home);
        findMatch = std::make_shared<MultiplayerViewController>();
        lobby = std::make_shared<ProfileViewController>();
        // The lobby asks for the screen through this function when it needs it, and gets the same
        // object that the app delegate holds.
        lobby->setFindMatchScreen([this]() -> std::shared_ptr<ViewController> { return findMatch; });
        AppDelegate::sharedAppDelegate().setControladorMultiplayer(findMatch);
        AppDelegate::sharedAppDelegate().setControladorProfile(lobby);
    }
    void TearDown() override {
        // The window and the app delegate let go of the screens first, then the fixture does, and
        // only then are the singletons reset. The base class comes last, as its tear-down ends the
        // surroundings in which all of this ran.
        window->setRootViewController(nullptr);
        AppDelegate::sharedAppDelegate().setControladorMultiplayer(nullptr);
        AppDelegate::sharedAppDelegate().setControladorProfile(nullptr);
        // Cleared before the screens are released, so that the service cannot report to one that
        // is going away.
        SingletonGameCenter::getInstance().setViewDelegate(nullptr);
        findMatch.reset();
        lobby.reset();
        home.reset();
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        MultiplayerViewController::resetProcessState();
        R::reset();
        GameScreenTest::TearDown();
    }
    // Moves simulated time on in steps of 0.05 seconds until the condition holds, and asks before
    // each step, so a condition already true costs no time. A limit of 3 means about sixty steps;
    // the last call covers the final step.
    bool until(const std::function<bool()>& done, double limit) {
        for (double t = 0; t <= limit; t += 0.05) {
            if (done()) return true;
            advance(0.05);
        }
        return done();
    }
    FimDaFaseViewController& result() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }

    std::shared_ptr<ScriptedGameCenter> service;
    std::shared_ptr<ViewController> home;
    std::shared_ptr<MultiplayerViewController> findMatch;
    std::shared_ptr<ProfileViewController> lobby;
};

TEST_F(DuelResultMenuTest, MenuOnABotDuelsResultLeadsToTheLobbyWithNoSearch) {
    home->presentViewController(lobby, false);
    advance(0.5);
    lobby->presentViewController(findMatch, false);  // FIND MATCH, past the lobby's gates
    ASSERT_TRUE(until([] { return R::multiplayerGameProcessingState() == R::Started; }, 10)) << "the bot duel starts";
    // The duel counts as started before its screen is up, so the test also waits for the
    // transition to end.
    ASSERT_TRUE(until([&] { return game->view()->window() != nullptr && !game->isInTransition(); }, 3))
        << "the game screen is in front";
    auto duel = std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel());
    ASSERT_TRUE(duel && duel->isAgainstBot());
    refresh(60);
    // The result is stored on the duel as well as passed to fimDaFase, so both tell of the same
    // defeat.
    duel->myResult = Level_Multiplayer::kResultDefeat;
    GameLogic::fimDaFase(Level_Multiplayer::kResultDefeat);
    ASSERT_TRUE(until([&] { return result().isDuelFormShown(); }, 3)) << "the duel's result is shown";

    result().goMenuMultiplayer();
    ASSERT_TRUE(until([&] { return lobby->presentedViewController() == nullptr && lobby->isViewVisible(); }, 3))
        << "the lobby is in front again";
    // Checked as soon as the lobby is visible: a find-match screen showing even for a moment could
    // have begun a search.
    EXPECT_FALSE(findMatch->isViewVisible());
    EXPECT_FALSE(findMatch->active()) << "the find-match screen did not come back";
    advance(8);  // longer than the training bot takes to be found
    EXPECT_EQ(game->view()->window(), nullptr) << "no new duel was searched for and started";
    EXPECT_TRUE(lobby->isViewVisible());
    // The lobby is still the one that the root presented at the start, not another copy put on
    // top.
    EXPECT_EQ(window->rootViewController()->presentedViewController(), lobby.get());
}

}  // namespace
}  // namespace qm
