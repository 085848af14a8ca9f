// The duel's result settling trophies with the loopback ranking server.
#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "support/RankingServer.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Ends duels against a scripted opponent and follows the trophies into the labels, the player's
// record and the ranking server. A test first adds both players to the server, then calls
// meetRival to sign in, join a match and fetch both ranking records, queues pending entries where
// it needs them, and calls end to run the result screen. Ranking requests go through CurlHttp over
// a real connection, so their results are awaited with runUntil, while the screen itself is moved
// on by advance and refresh.
class FimDaFaseViewControllerDuelIntegrationTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setPlayer({"G:42", "Rival"});
        service->setOffersFinishMatchmaking(true);
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        // The transport belongs to the instance created after the reset above; set any earlier, it
        // would go to a manager that is then thrown away.
        ranking().setHttp(std::make_shared<CurlHttp>());
        // A fatal failure here makes gtest skip the test body but still run TearDown, so stop() is
        // called even when start() failed.
        ASSERT_TRUE(server.start());
        server.pointSettingsHere();
        playChapter(1);
    }
    void TearDown() override {
        server.stop();
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        // Undoes pointSettingsHere, so that later tests do not aim at this fixture's stopped
        // server.
        Settings::reset();
        GameScreenTest::TearDown();
    }
    static SingletonRankingManager& ranking() { return SingletonRankingManager::getInstance(); }
    FimDaFaseViewController& screen() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Signed in, in a match with Rival, both ranking records known as the find-match screen leaves them.
    void meetRival() {
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        gc.authenticateLocalUser();
        advance(0.1);
        gc.findMatchForTier(0);
        service->answerSearch(std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"}));
        advance(0.1);
        // The handlers write these locals by reference, so the function has to stay in the wait
        // below until both have run.
        bool player = false, rival = false;
        ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
            *gc.getPlayerID(), false, [&](const std::optional<Value>&, const std::optional<std::string>&) { player = true; });
        ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler(
            "G:42", false, [&](const std::optional<Value>&, const std::optional<std::string>&) { rival = true; });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return player && rival; }, 10));
        // Needed before a duel ends: without the player's ranking record the result screen settles
        // no trophies.
        ASSERT_TRUE(ranking().playerData());
    }
    // Makes a fresh duel the current level, gives the same code to the level and to fimDaFase,
    // then refreshes 120 times so that the labels are filled before the caller reads them.
    std::shared_ptr<Level_Multiplayer> end(int code) {
        auto duel = std::make_shared<Level_Multiplayer>();
        LevelManager::sharedLevelManager().setCurLevel(duel);
        duel->myResult = code;
        GameLogic::fimDaFase(code);
        refresh(120);
        return duel;
    }

    std::shared_ptr<ScriptedGameCenter> service;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
};

TEST_F(FimDaFaseViewControllerDuelIntegrationTest, AVictoryBetweenEqualsMovesTwentyOneTrophiesAndClearsItsOwnEntry) {
    server.addPlayer("G:1000000001", 1000);
    server.addPlayer("G:42", 1000);
    meetRival();
    // Two unsettled duels with Rival: an older one, and this one (its start is the fresh level's 0).
    for (double start : {12345.0, 0.0})
        record().multiplayer_pending_matchs().push_back(Value::Dictionary{
            {"playerID", "G:1000000001"}, {"friendID", "G:42"}, {"friendScore", 1000}, {"playerTrophies", 1000},
            {"result", "victory"}, {"matchStart", start}});
    end(Level_Multiplayer::kResultVictory);
    EXPECT_EQ(screen().labelLoserTrophies->text(), "1000 - 21 = 979");
    EXPECT_EQ(screen().labelWinnerTrophies->text(), "1000 + 21 = 1021");
    EXPECT_EQ(record().multiplayer_trophies(), 1021) << "stored at once";
    // The entry goes only once the score has been sent, which takes real network time, so the list
    // is polled until one of the two entries is left.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return record().multiplayer_pending_matchs().size() == 1; }, 10));
    EXPECT_EQ(server.player("G:1000000001")->score, 1021);
    // Both entries name the same two players, so the start time tells them apart: the one with 0.0
    // is gone and the one with 12345.0 stays.
    EXPECT_EQ(record().multiplayer_pending_matchs()[0]["matchStart"].asDouble(), 12345.0);
    EXPECT_EQ(server.refused(), 0);
}

TEST_F(FimDaFaseViewControllerDuelIntegrationTest, DuringTheTutorialDuelsTheOpponentsLineIsEmpty) {
    server.addPlayer("G:1000000001", 1000);
    server.addPlayer("G:42", 1500);
    meetRival();
    // Both counters have to be set before end(), which fills the labels.
    record().setTimesToShowTutorial(5);
    record().setTimesToShowTutorial2(5);
    end(Level_Multiplayer::kResultDraw);
    // A draw pays the lower side: 1000 against 1500 gains 20. The player's line sits in the
    // winner's label though nobody won, and the opponent's, otherwise 1500 - 20 = 1480, is left
    // out.
    EXPECT_EQ(screen().labelWinnerTrophies->text(), "1000 + 20 = 1020");
    EXPECT_EQ(screen().labelLoserTrophies->text(), "");
}

TEST_F(FimDaFaseViewControllerDuelIntegrationTest, AFailedSendKeepsThePendingEntryButTheRecordHoldsTheNewTrophies) {
    server.addPlayer("G:1000000001", 1000);
    server.addPlayer("G:42", 1000);
    meetRival();
    record().multiplayer_pending_matchs().push_back(Value::Dictionary{
        {"playerID", "G:1000000001"}, {"friendID", "G:42"}, {"friendScore", 1000}, {"result", "defeat"},
        {"matchStart", 0.0}});
    // Switched only now, because meetRival needed proper answers for the two ranking records.
    server.setMode(test::RankingServer::Mode::ServerError);
    // Has to exist before the duel ends, to catch the warning that the wait below looks for.
    test::LogCapture log(LogLevel::Warning);
    end(Level_Multiplayer::kResultDefeat);
    EXPECT_EQ(record().multiplayer_trophies(), 979);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return log.contains("did not reach the ranking server"); }, 10));
    EXPECT_EQ(record().multiplayer_pending_matchs().size(), 1u);
    // The cached ranking record keeps the old 1000 while the player's own record already has 1000
    // - 21 = 979, so a failed send leaves the two apart.
    EXPECT_EQ((*ranking().playerData())["score"].asInt(), 1000);
}

}  // namespace
}  // namespace qm
