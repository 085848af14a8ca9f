// The replay of pending duel results against the loopback ranking server.
#include "game/multiplayer/MultiplayerRatingManager.h"

#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "platform/Platform.h"
#include "support/LogCapture.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::RankingServer;

class MultiplayerRatingManagerIntegrationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        RecordsManager::resetSharedRecordsManager();
        record().load();
        ASSERT_TRUE(test::serveSharedRankingManager(server));
    }
    void TearDown() override {
        server.stop();
        SingletonRankingManager::reset();
        RecordsManager::resetSharedRecordsManager();
        Settings::reset();
        VirtualTimeTest::TearDown();
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    static void pending(const std::string& player, int friendScore, const std::string& result) {
        record().multiplayer_pending_matchs().push_back(Value::Dictionary{
            {"playerID", player}, {"friendID", "G:9"}, {"friendScore", friendScore}, {"playerTrophies", 0},
            {"result", result}});
    }
    struct Outcome {
        bool done = false;
        int rating = 0;
        std::optional<std::string> error;
    };
    Outcome replay(const std::string& id) {
        Outcome out;
        MultiplayerRatingManager::updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
            id, [&out](int rating, const std::optional<std::string>& error) {
                out.done = true;
                out.rating = rating;
                out.error = error;
            });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return out.done; }, 10));
        return out;
    }
    // What the stored record holds after a fresh load.
    static size_t storedPending() {
        RecordsManager::resetSharedRecordsManager();
        record().load();
        return record().multiplayer_pending_matchs().size();
    }

    RankingServer server{"abcdefghijklmn", "secretx"};
};

TEST_F(MultiplayerRatingManagerIntegrationTest, PendingResultsReplayFromTheLastAndTheNewRatingIsSent) {
    server.addPlayer("G:1", 1000);
    pending("G:1", 1000, "victory");  // applied second: 979 + F(979, 1000) = 979 + 22
    pending("G:2", 1000, "victory");  // another player's: stays
    pending("G:1", 1000, "defeat");   // applied first: 1000 - 21
    Outcome out = replay("G:1");
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.rating, 1001);
    EXPECT_EQ(server.player("G:1")->score, 1001);
    EXPECT_EQ(storedPending(), 1u);
    EXPECT_EQ(record().multiplayer_pending_matchs()[0]["playerID"].asString(), "G:2");
}

TEST_F(MultiplayerRatingManagerIntegrationTest, NothingToReplayOrAReturnToTheSameScoreSendsNothing) {
    server.addPlayer("G:1", 1000);
    Outcome none = replay("G:1");
    EXPECT_EQ(none.rating, 1000);
    pending("G:1", 1000, "draw");
    Outcome same = replay("G:1");
    EXPECT_EQ(same.rating, 1000);
    EXPECT_FALSE(same.error);
    EXPECT_EQ(server.count("PUT"), 0);
    EXPECT_EQ(storedPending(), 0u);
}

TEST_F(MultiplayerRatingManagerIntegrationTest, DamagedEntriesAreDroppedNotCountedAsVictories) {
    server.addPlayer("G:1", 1000);
    pending("G:1", 1000, "won!");
    record().multiplayer_pending_matchs().push_back(Value::Dictionary{{"friendScore", 1000}, {"result", "victory"}});
    test::LogCapture log(LogLevel::Warning);
    Outcome out = replay("G:1");
    EXPECT_EQ(out.rating, 1000);
    EXPECT_EQ(server.count("PUT"), 0);
    EXPECT_EQ(storedPending(), 0u);
    EXPECT_TRUE(log.contains("dropped"));
}

TEST_F(MultiplayerRatingManagerIntegrationTest, AnUnreachableServerKeepsTheEntriesAFailedSendDoesNot) {
    server.addPlayer("G:1", 1000);
    pending("G:1", 1000, "victory");
    record().save();
    server.setMode(RankingServer::Mode::ServerError);
    Outcome unreachable = replay("G:1");
    EXPECT_EQ(unreachable.rating, -1);
    EXPECT_TRUE(unreachable.error);
    EXPECT_EQ(storedPending(), 1u);
    // The record is known; only the send fails: the entry is gone, never counted twice.
    server.setMode(RankingServer::Mode::Normal);
    Outcome known = replay("G:1");
    EXPECT_EQ(known.rating, 1021);
    EXPECT_EQ(storedPending(), 0u);
    pending("G:1", 1000, "victory");
    server.setMode(RankingServer::Mode::ServerError);
    Outcome failed = replay("G:1");
    EXPECT_EQ(failed.rating, -1);
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(storedPending(), 0u);
}

}  // namespace
}  // namespace qm
