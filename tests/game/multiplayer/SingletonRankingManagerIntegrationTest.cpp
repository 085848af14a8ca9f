// The ranking client against the loopback ranking server, over real HTTP.
#include "game/multiplayer/SingletonRankingManager.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "libs/http/OAuth1.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/LogCapture.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::RankingServer;

// The server and the client's settings are given the same pair. A test that wants a refusal
// changes only the client's side.
constexpr const char* kKey = "abcdefghijklmn";
constexpr const char* kSecret = "secretx";

// What a completion received.
struct Got {
    bool called = false;
    std::optional<Value> record;
    std::optional<std::string> error;
    // Counted apart from the flag, because a handler called twice would look the same in a plain
    // bool.
    int calls = 0;
};

class SingletonRankingManagerIntegrationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // Warnings that are logged once per process would otherwise stay silent if an earlier test
        // had already caused them, and the test that counts them would fail.
        Log::resetOnce();
        service = std::make_shared<ScriptedGameCenter>();
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        // The transport is handed over after the reset, since it belongs to the new manager
        // instance. These tests need real HTTP, so the curl client is used and not a scripted one.
        ranking().setHttp(std::make_shared<CurlHttp>());
        ASSERT_TRUE(server.start());
        // The address is asked of the server only once it is running.
        Settings::shared().set("ranking.baseUrl", server.baseUrl());
        Settings::shared().set("ranking.consumerKey", kKey);
        Settings::shared().set("ranking.consumerSecret", kSecret);
    }
    void TearDown() override {
        server.stop();
        SingletonRankingManager::reset();
        SingletonGameCenter::resetInstance();
        Platform::reset();
        Settings::reset();
        VirtualTimeTest::TearDown();
    }
    static SingletonRankingManager& ranking() { return SingletonRankingManager::getInstance(); }
    // The handler writes through a reference, so the Got must outlive the request. A test has to
    // wait for the answer before the variable goes out of scope.
    static SingletonRankingManager::RecordHandler into(Got& got) {
        return [&got](const std::optional<Value>& record, const std::optional<std::string>& error) {
            got.called = true;
            ++got.calls;
            got.record = record;
            got.error = error;
        };
    }
    static SingletonRankingManager::WriteHandler writeInto(Got& got) {
        return [&got](const std::optional<std::string>& error) {
            got.called = true;
            ++got.calls;
            got.error = error;
        };
    }
    // Runs the main loop until the handler has been called or the limit is reached, and returns
    // which it was. Without a running loop the answers to HTTP requests would not be delivered.
    static bool wait(const Got& got) { return RunLoop::main().runUntil([&] { return got.called; }, 10); }
    // The local player's record known to the client.
    void lookUp(const std::string& id) {
        Got got;
        ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler(id, false, into(got));
        ASSERT_TRUE(wait(got));
        ASSERT_TRUE(got.record) << got.error.value_or("");
    }

    RankingServer server{kKey, kSecret};
    std::shared_ptr<ScriptedGameCenter> service;
};

TEST_F(SingletonRankingManagerIntegrationTest, ThePlayersLookupKeepsTheRecordAndTheCountAndServesItFromMemory) {
    // With 1500 points against 1000 the other player is first, which gives "G:1" rank 2 among 2
    // players.
    server.addPlayer("G:7", 1500);
    server.addPlayer("G:1", 1000);
    Got first;
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:1", true, into(first));
    EXPECT_FALSE(first.called);
    ASSERT_TRUE(wait(first));
    ASSERT_TRUE(first.record);
    EXPECT_EQ((*first.record)["score"].asInt(), 1000);
    EXPECT_EQ((*first.record)["ranking"].asInt(), 2);
    EXPECT_EQ(ranking().getNumberOfRankedPlayers(), 2);
    // From memory, at once, with or without an id.
    Got cached, noId;
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:1", true, into(cached));
    // With no id but with caching allowed, the record already kept is the answer. The GET count of
    // 1 below shows that neither repeat reached the server.
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler(std::nullopt, true, into(noId));
    EXPECT_TRUE(cached.record && noId.record);
    EXPECT_EQ(server.count("GET"), 1);
    // Not cached: a new request each time.
    Got fresh;
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:1", false, into(fresh));
    ASSERT_TRUE(wait(fresh));
    EXPECT_EQ(server.count("GET"), 2);
}

TEST_F(SingletonRankingManagerIntegrationTest, WithoutAnIdTheLookupFailsOrWaitsForSomeoneElsesAnswer) {
    server.addPlayer("G:1", 1000);
    Got refused, waiting;
    // Without an id and without the memory there is nothing to ask for, so the error comes before
    // the call returns.
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler(std::nullopt, false, into(refused));
    EXPECT_TRUE(refused.called);
    EXPECT_EQ(refused.error, std::string(SingletonRankingManager::kNullGameCenterID));
    // The same call with caching allowed is not an error: it is parked until some other look-up
    // brings the player's record.
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler(std::nullopt, true, into(waiting));
    // Running what is pending rules out that the answer was merely queued. The request really
    // waits.
    RunLoop::main().runPending();
    EXPECT_FALSE(waiting.called);
    EXPECT_EQ(server.count("GET"), 0);
    lookUp("G:1");
    // lookUp() waits for its own handler only, so the parked one must have been served by the time
    // that handler ran.
    EXPECT_TRUE(waiting.called);
    EXPECT_EQ((*waiting.record)["score"].asInt(), 1000);
}

TEST_F(SingletonRankingManagerIntegrationTest, AnUnknownPlayerIsCreatedAndTheWaitingWritesGoOut) {
    Got trophies, created;
    // The score is sent before the client knows which record to write to, so it has to be held
    // back.
    ranking().sendPlayerTrophiesWithCompletionHandler(1021, writeInto(trophies));
    EXPECT_EQ(server.requests().size(), 0u) << "no write before the record is known";
    // One look-up sets off the whole chain: the server does not know the id, the client creates
    // the player with a POST, and the record it gets back releases the waiting score.
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:new", false, into(created));
    ASSERT_TRUE(wait(created));
    ASSERT_TRUE(created.record) << created.error.value_or("");
    EXPECT_EQ((*created.record)["game_center_id"].asString(), "G:new");
    ASSERT_TRUE(wait(trophies));
    EXPECT_FALSE(trophies.error) << *trophies.error;
    EXPECT_EQ(server.count("POST /api/v1/players/"), 1);
    ASSERT_TRUE(server.player("G:new"));
    EXPECT_EQ(server.player("G:new")->score, 1021);
    // The client's copy follows the server: the 1021 shows up in it once the write has been
    // accepted.
    EXPECT_EQ((*ranking().playerData())["score"].asInt(), 1021);
    EXPECT_EQ(server.refused(), 0) << "the client's signatures are accepted";
}

TEST_F(SingletonRankingManagerIntegrationTest, OnlyTheLatestWaitingWriteGoesAndTheReplacedOneIsTold) {
    server.addPlayer("G:1", 1000);
    Got older, newer, fbOlder, fbNewer;
    // Scores and social ids wait in separate places, each with room for one write. 1021 pushes out
    // 1010 and "12" pushes out "11", but a score does not push out an id.
    ranking().sendPlayerTrophiesWithCompletionHandler(1010, writeInto(older));
    ranking().sendPlayerTrophiesWithCompletionHandler(1021, writeInto(newer));
    ranking().sendPlayerFacebookIDWithCompletionHandler("11", writeInto(fbOlder));
    ranking().sendPlayerFacebookIDWithCompletionHandler("12", writeInto(fbNewer));
    EXPECT_EQ(older.error, std::string(SingletonRankingManager::kWriteReplaced));
    EXPECT_EQ(fbOlder.error, std::string(SingletonRankingManager::kWriteReplaced));
    EXPECT_FALSE(newer.called);
    lookUp("G:1");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return newer.called && fbNewer.called; }, 10));
    EXPECT_FALSE(newer.error);
    EXPECT_FALSE(fbNewer.error);
    // The replaced write was told once, when it was replaced, and must not hear again when the
    // newer one succeeds.
    EXPECT_EQ(older.calls, 1);
    // Four calls lead to two requests, one for each kind of write.
    EXPECT_EQ(server.count("PUT"), 2);
    EXPECT_EQ(server.player("G:1")->score, 1021);
    EXPECT_EQ(server.player("G:1")->fbUid, "12");
}

TEST_F(SingletonRankingManagerIntegrationTest, TheSocialIdAlreadyOnTheRecordSendsNothing) {
    server.addPlayer("G:1", 1000, "4200");
    lookUp("G:1");
    Got same;
    ranking().sendPlayerFacebookIDWithCompletionHandler("4200", writeInto(same));
    // Nothing has to change, so the handler reports success during the call, without a request to
    // wait for.
    EXPECT_TRUE(same.called);
    EXPECT_FALSE(same.error);
    EXPECT_EQ(server.count("PUT"), 0);
    Got other;
    ranking().sendPlayerFacebookIDWithCompletionHandler("4300", writeInto(other));
    ASSERT_TRUE(wait(other));
    EXPECT_EQ(server.player("G:1")->fbUid, "4300");
    // The body carries the unchanged score next to the new id.
    EXPECT_NE(server.lastBody().find("\"score\":1000"), std::string::npos) << server.lastBody();
}

TEST_F(SingletonRankingManagerIntegrationTest, AFailedTrophiesWriteLeavesTheRecordsScore) {
    server.addPlayer("G:1", 1000);
    lookUp("G:1");
    // The look-up must succeed first, since the write needs a record. Only after that does the
    // server begin to fail.
    server.setMode(RankingServer::Mode::ServerError);
    Got failed;
    ranking().sendPlayerTrophiesWithCompletionHandler(1021, writeInto(failed));
    ASSERT_TRUE(wait(failed));
    EXPECT_TRUE(failed.error);
    // The local score changes on success only. Storing 1021 before the answer would leave the
    // client ahead of the server here.
    EXPECT_EQ((*ranking().playerData())["score"].asInt(), 1000);
}

TEST_F(SingletonRankingManagerIntegrationTest, AWrongSecretIsRefusedAndTheCallerToldSo) {
    server.addPlayer("G:1", 1000);
    lookUp("G:1");
    // The client reads the secret from the settings when it signs, so the change takes effect on
    // the next request without a new manager.
    Settings::shared().set("ranking.consumerSecret", "wrongxx");
    Got refused;
    ranking().sendPlayerTrophiesWithCompletionHandler(1021, writeInto(refused));
    ASSERT_TRUE(wait(refused));
    EXPECT_TRUE(refused.error);
    EXPECT_EQ(server.refused(), 1);
    EXPECT_EQ(server.player("G:1")->score, 1000);
    // The look-up was signed with the right secret and the write with the wrong one, so both are
    // searched for. OAuth sends a signature made with the secret and not the secret itself.
    for (const std::string& header : server.authorizations()) {
        EXPECT_EQ(header.find(kSecret), std::string::npos);
        EXPECT_EQ(header.find("wrongxx"), std::string::npos);
    }
}

// The server's own checks, with requests signed by hand.
TEST_F(SingletonRankingManagerIntegrationTest, TheServerRefusesEveryTamperedOrReplayedSignature) {
    const int id = server.addPlayer("G:1", 1000);
    const std::string path = "/api/v1/players/" + std::to_string(id);
    const std::string body = R"({"player": {"score": 5}})";
    const int64_t now = OAuth1::currentTimestamp();
    // Each case says what gets signed. The request that is sent has the same path and body in
    // every case, so any difference between the two must be noticed by the server.
    struct Case {
        const char* what;
        std::string signedPath, key, secret, signedBody;
        int64_t timestamp;
        std::string nonce;
        int status;
    };
    const std::string otherPath = "/api/v1/players/" + std::to_string(id + 1);
    // The order matters: "good" uses up the nonce "n1", so the second case can replay it. The last
    // case shows that the refusals before it do not shut out a correct request.
    for (const Case& c : {Case{"good", path, kKey, kSecret, body, now, "n1", 200},
                          Case{"reused nonce", path, kKey, kSecret, body, now, "n1", 401},
                          Case{"changed path", otherPath, kKey, kSecret, body, now, "n2", 401},
                          Case{"changed body", path, kKey, kSecret, R"({"player": {"score": 9}})", now, "n3", 401},
                          Case{"unknown key", path, "zzzzzzzzzzzzzz", kSecret, body, now, "n4", 401},
                          Case{"wrong secret", path, kKey, "badbadb", body, now, "n5", 401},
                          Case{"stale timestamp", path, kKey, kSecret, body, now - 3600, "n6", 401},
                          Case{"fresh again", path, kKey, kSecret, body, now, "n7", 200}}) {
        SCOPED_TRACE(c.what);
        httplib::Client client("127.0.0.1", server.port());
        // This is where the two part: the header is made from the case's path, body, key, secret,
        // time and nonce, while the call below sends the fixed ones.
        const std::string header = OAuth1::authorizationHeader("PUT", server.baseUrl() + c.signedPath, c.signedBody,
                                                               {c.key, c.secret}, c.timestamp, c.nonce);
        auto res = client.Put(path.c_str(), {{"Authorization", header}}, body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
    }
    // A request without an Authorization header gets the same 401 as a wrongly signed one.
    auto unsignedRes = httplib::Client("127.0.0.1", server.port()).Put(path.c_str(), body, "application/json");
    ASSERT_TRUE(unsignedRes);
    EXPECT_EQ(unsignedRes->status, 401);
}

TEST_F(SingletonRankingManagerIntegrationTest, EachSwitchOfTheServerIsAnErrorToTheCallers) {
    server.addPlayer("G:1", 1000);
    struct Case {
        const char* what;
        RankingServer::Mode mode;
        std::string raw;
    };
    // Some answers are failures as HTTP, others arrive as valid JSON of the wrong shape: no player
    // object, a score of 10.5, a score given as text, an array at the top. The client has to turn
    // both sorts into errors.
    for (const Case& c : {Case{"500", RankingServer::Mode::ServerError, ""}, Case{"html", RankingServer::Mode::NotJson, ""},
                          Case{"404", RankingServer::Mode::NotFound, ""},
                          Case{"no player", RankingServer::Mode::Raw, R"({"meta": {"players_count": 3}})"},
                          Case{"real score", RankingServer::Mode::Raw, R"({"player": {"id": 1, "score": 10.5}})"},
                          Case{"text score", RankingServer::Mode::Raw, R"({"player": {"id": 1, "score": "10"}})"},
                          Case{"array", RankingServer::Mode::Raw, "[1, 2]"}}) {
        SCOPED_TRACE(c.what);
        if (c.mode == RankingServer::Mode::Raw)
            server.setRawAnswer(c.raw);
        else
            server.setMode(c.mode);
        // Made anew in each round, so the lines checked at the end were caused by this round's
        // answer.
        test::LogCapture log(LogLevel::Warning);
        Got player, rival, list;
        ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:1", false, into(player));
        ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler("G:1", false, into(rival));
        ranking().requestRankedPlayersWithCompletionHandler(
            200, [&list](const std::optional<Value::Array>& players, const std::optional<std::string>& error) {
                list.called = true;
                list.error = error;
                if (players) list.record = Value(*players);
            });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return player.called && rival.called && list.called; }, 10));
        EXPECT_FALSE(player.record);
        EXPECT_TRUE(player.error);
        EXPECT_FALSE(rival.record);
        EXPECT_TRUE(list.error);
        // A bad answer must not leave a half-read record behind, or later cached look-ups would
        // serve it.
        EXPECT_FALSE(ranking().playerData());
        EXPECT_FALSE(log.lines().empty());
    }
    // Slow: the answer waits for the server, then arrives.
    server.setMode(RankingServer::Mode::Slow);
    Got late;
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:1", false, into(late));
    // Waits for the request to reach the server, where it is held. Only from then on does the
    // missing answer mean "slow" and not "never sent".
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.gate().arrived() > 0; }, 10));
    RunLoop::main().runPending();
    EXPECT_FALSE(late.called);
    server.release();
    ASSERT_TRUE(wait(late));
    EXPECT_TRUE(late.record);
}

TEST_F(SingletonRankingManagerIntegrationTest, IdsStayInsideTheirPathSegment) {
    // A slash or question mark would end the path segment, a double dot could be folded away as a
    // parent folder, and a bare percent sign could be read as the start of an escape.
    for (const std::string id : {"G:a/b?c", "..", "a b%"}) {
        Got got;
        ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler(id, false, into(got));
        ASSERT_TRUE(wait(got));
    }
    const auto requests = server.requests();
    // The players are unknown to the server, and yet there are just three requests: a friend who
    // is not found is not created, unlike the local player.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "GET /api/v1/game_center_players/G%3Aa%2Fb%3Fc");
    // Dots are normally left as they are in URLs. They are escaped here so that the segment is not
    // taken for a step up in the path.
    EXPECT_EQ(requests[1], "GET /api/v1/game_center_players/%2E%2E");
    EXPECT_EQ(requests[2], "GET /api/v1/game_center_players/a%20b%25");
}

TEST_F(SingletonRankingManagerIntegrationTest, AFriendsRecordIsOnlyAnsweredForItsOwnId) {
    server.addPlayer("G:2", 1500);
    server.addPlayer("G:3", 800);
    Got rival;
    ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler("G:2", false, into(rival));
    ASSERT_TRUE(wait(rival));
    ASSERT_TRUE(rival.record);
    Got again, noMatch;
    // The same id with caching allowed is answered from the friend record in memory, so the GET
    // count stays at 1.
    ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler("G:2", true, into(again));
    EXPECT_TRUE(again.record);
    EXPECT_EQ(server.count("GET"), 1);
    // No match running (a bot duel): the former opponent is not the current one.
    ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler(std::nullopt, true, into(noMatch));
    EXPECT_TRUE(noMatch.called);
    EXPECT_FALSE(noMatch.record);
    EXPECT_EQ(noMatch.error, std::string(SingletonRankingManager::kNullGameCenterID));
    Got other;
    // Caching is allowed here too, but the record in memory belongs to "G:2". A different id has
    // to cause a second request and not get that record with its 1500 points.
    ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler("G:3", true, into(other));
    ASSERT_TRUE(wait(other));
    EXPECT_EQ((*other.record)["score"].asInt(), 800);
    EXPECT_EQ(server.count("GET"), 2);
    ranking().clearCacheForFriendWithGameCenterID();
    EXPECT_FALSE(ranking().friendData());
}

TEST_F(SingletonRankingManagerIntegrationTest, FriendsBySocialIdAreServedFromMemoryForAMinute) {
    server.addPlayer("G:5", 900, "77");
    // The first round fills the memory, the second is served from it and the third insists on a
    // request, which makes two GETs for three answers.
    for (bool cached : {true, true, false}) {
        Got got;
        ranking().requestFriendWithFacebookIDCachedWithCompletionHandler("77", cached, into(got));
        ASSERT_TRUE(wait(got));
        EXPECT_EQ((*got.record)["score"].asInt(), 900);
    }
    EXPECT_EQ(server.count("GET /api/v1/facebook_players/77"), 2);
}

TEST_F(SingletonRankingManagerIntegrationTest, TheBestPlayersGetAliasesOrGuestNamesAndAlwaysComplete) {
    server.addPlayer("G:1", 800);
    server.addPlayer("G:2", 900);
    server.addPlayer("G:3", 700);
    // Only this player has an alias to be found, so the other two need a guest name even in the
    // round where the look-up works.
    service->setPlayer({"G:2", "Ace"});
    for (bool lookupFails : {false, true}) {
        SCOPED_TRACE(lookupFails);
        // In the second round the alias look-up fails as a whole. The list must still arrive,
        // since the scores do not depend on the names.
        if (lookupFails) service->setLookupError(GameCenterError{"offline", 3});
        std::optional<Value::Array> players;
        bool done = false;
        ranking().requestRankedPlayersWithCompletionHandler(
            200, [&](const std::optional<Value::Array>& list, const std::optional<std::string>&) {
                done = true;
                players = list;
            });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 10));
        ASSERT_TRUE(players);
        ASSERT_EQ(players->size(), 3u);
        // In the failing round the first alias is left open: the text is compared with itself, and
        // the loop below accepts either "Ace" or a guest name.
        EXPECT_EQ((*players)[0]["alias"].asString(), lookupFails ? (*players)[0]["alias"].asString() : "Ace");
        for (const Value& p : *players) {
            const std::string alias = p["alias"].asString();
            // A guest name is "guest" and four more characters, which makes nine.
            if (alias != "Ace") { EXPECT_TRUE(alias.size() == 9 && alias.rfind("guest", 0) == 0) << alias; }
            EXPECT_TRUE(ranking().photoForRankedPlayer(p["game_center_id"].asString()));
        }
        // The players were added as 800, 900 and 700, so 900 in front shows that the list is
        // sorted by score, highest first.
        EXPECT_EQ((*players)[0]["score"].asInt(), 900);
        EXPECT_EQ(server.requests().back(), "GET /api/v1/players/top/200");
    }
}

TEST_F(SingletonRankingManagerIntegrationTest, WithoutABaseUrlEveryRequestFailsAtOnceLoggedOnce) {
    Settings::shared().set("ranking.baseUrl", "");
    test::LogCapture log(LogLevel::Warning);
    Got a, b;
    ranking().requestPlayerWithGameCenterIDCachedWithCompletionHandler("G:1", false, into(a));
    ranking().requestFriendWithGameCenterIDCachedWithCompletionHandler("G:1", false, into(b));
    // The handlers are read without running the loop, so both errors were given during the calls
    // themselves.
    EXPECT_EQ(a.error, std::string(SingletonRankingManager::kNoRankingServer));
    EXPECT_EQ(b.error, std::string(SingletonRankingManager::kNoRankingServer));
    int mentions = 0;
    // Each comparison adds 0 or 1. Two failed requests may leave only one mention, which relies on
    // the once-only log state cleared in SetUp().
    for (const std::string& line : log.lines()) mentions += line.find("no ranking server") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_TRUE(server.requests().empty());
}

// Uses no fixture, because the sorting is a static function that needs neither a server nor an
// instance.
TEST(SingletonRankingManagerTest, CompetitionRanksShareAPlaceAndSkipTheNext) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> ranks;  // in the sorted order
    };
    // In the first case the sorted scores are 900, 800, 800, 700. Both 800s take place 2, and 700
    // takes place 4 because three players are ahead of it. An empty list stays empty.
    for (const Case& c : {Case{{800, 900, 700, 800}, {1, 2, 2, 4}}, Case{{}, {}}, Case{{5}, {1}},
                          Case{{3, 3, 3}, {1, 1, 1}}}) {
        Value::Array players;
        // Only the score is given. The ranking read below is written into the entries by the sort
        // itself.
        for (int s : c.scores) players.push_back(Value::Dictionary{{"score", s}});
        SingletonRankingManager::sortRankedPlayers(players);
        ASSERT_EQ(players.size(), c.ranks.size());
        for (size_t i = 0; i < players.size(); ++i) EXPECT_EQ(players[i]["ranking"].asInt(), c.ranks[i]) << i;
    }
}

}  // namespace
}  // namespace qm
