// The replay of pending duel results against the loopback ranking server.
#include "game/multiplayer/MultiplayerRatingManager.h"

#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LogCapture.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::RankingServer;

// Runs the rating manager against a local ranking server, with the shared records and settings put
// back after each test so that pending results cannot reach the next one.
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
    // Adds the entry to the record in memory only. Tests that need it in storage beforehand call
    // save() themselves.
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
    // The answer arrives through a callback, so the main run loop is driven until it has come or
    // the limit of 10 is reached. The callback writes into the local result, which is why the wait
    // has to happen before the return.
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
        // Dropping the shared object forces the count to come from storage. References obtained
        // from record() earlier are no longer valid after this.
        RecordsManager::resetSharedRecordsManager();
        record().load();
        return record().multiplayer_pending_matchs().size();
    }

    RankingServer server{"abcdefghijklmn", "secretx"};
};

// The order of replay shows in the result. From the last entry, the defeat gives 979 and the
// victory then adds 22, which makes 1001. From the first entry, 1000 would rise to 1021 and then
// lose 22, ending at 999.
TEST_F(MultiplayerRatingManagerIntegrationTest, PendingResultsReplayFromTheLastAndTheNewRatingIsSent) {
    server.addPlayer("G:1", 1000);
    pending("G:1", 1000, "victory");  // applied second: 979 + F(979, 1000) = 979 + 22
    pending("G:2", 1000, "victory");  // another player's: stays
    pending("G:1", 1000, "defeat");   // applied first: 1000 - 21
    Outcome out = replay("G:1");
    EXPECT_FALSE(out.error);
    EXPECT_EQ(out.rating, 1001);
    EXPECT_EQ(server.player("G:1")->score, 1001);
    // The test never saves the record, so finding one stored entry shows that the replay saves
    // what it leaves behind.
    EXPECT_EQ(storedPending(), 1u);
    EXPECT_EQ(record().multiplayer_pending_matchs()[0]["playerID"].asString(), "G:2");
}

// A draw between equal ratings ends at the 1000 it started from, so no PUT goes out. The entry is
// used up all the same and must be gone from storage.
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

TEST_F(MultiplayerRatingManagerIntegrationTest, EntriesAreReadLenientlyAndOtherPlayersEntriesStay) {
    // One malformed or foreign entry and what should become of it. An entry that names the
    // replaying player is used up even when fields are missing: a defeat without a friend score
    // counts against a rating of 0 and costs 41, giving 959. Entries that cannot be tied to that
    // player stay untouched.
    struct Case {
        const char* name;
        Value entry;  // "$me" stands for the replaying player
        int rating;   // from 1000
        bool stays;
    };
    const Case cases[] = {
        {"no result: a victory", Value::Dictionary{{"playerID", "$me"}, {"friendScore", 1000}}, 1021, false},
        {"unknown result: a victory", Value::Dictionary{{"playerID", "$me"}, {"friendScore", 1000}, {"result", "won!"}},
         1021, false},
        {"no score: against 0", Value::Dictionary{{"playerID", "$me"}, {"result", "defeat"}}, 959, false},
        {"good draw", Value::Dictionary{{"playerID", "$me"}, {"friendScore", 1000}, {"result", "draw"}}, 1000, false},
        {"no player", Value::Dictionary{{"friendScore", 1000}, {"result", "victory"}}, 1000, true},
        {"another player's", Value::Dictionary{{"playerID", "G:other"}, {"friendScore", 1000}, {"result", "victory"}},
         1000, true},
        {"not a record", Value("garbage"), 1000, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A player of its own, and a ranking client that knows no one yet.
        const std::string me = "G:" + std::to_string(++n);
        server.addPlayer(me, 1000);
        // The reset throws away the ratings the client has learned along with its transport, so a
        // new HTTP object has to be set before the replay.
        SingletonRankingManager::reset();
        SingletonRankingManager::getInstance().setHttp(std::make_shared<CurlHttp>());
        Value entry = c.entry;
        if (entry.isDictionary() && entry["playerID"].text() == "$me") entry["playerID"] = Value(me);
        record().multiplayer_pending_matchs() = Value::Array{entry};
        // Overwrites what the previous case stored, so the later count from storage speaks of this
        // entry alone.
        record().save();
        test::LogCapture log(LogLevel::Warning);
        Outcome out = replay(me);
        EXPECT_FALSE(out.error);
        EXPECT_EQ(out.rating, c.rating);
        EXPECT_EQ(server.player(me)->score, c.rating);
        const Value::Array& left = record().multiplayer_pending_matchs();
        ASSERT_EQ(left.size(), c.stays ? 1u : 0u);
        if (c.stays) {
            EXPECT_EQ(left[0], entry);
        }
        EXPECT_EQ(log.contains("no record of a duel"), !entry.isDictionary());
        // The number is copied because storedPending() replaces the shared record, and the array
        // behind the reference goes with it.
        const size_t kept = left.size();
        if (entry.isDictionary()) {
            EXPECT_EQ(storedPending(), kept);  // saved so
        }
    }
}

// Both kinds of failure report -1 with an error, and only the entries left in storage tell them
// apart. If the current rating cannot be fetched, nothing was applied and the entry waits for the
// next try.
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
    // This replay succeeds and leaves the client knowing the player's rating. The next one
    // therefore gets past the lookup, and the server error strikes only when the new rating is
    // sent.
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
