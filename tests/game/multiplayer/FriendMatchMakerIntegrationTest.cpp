/*
 * Plays friend challenges between chat clients connected to a server on localhost and checks what
 * each side's matchmakers report. A test brings its players up with online(), sends an invitation
 * through one matchmaker and pumps the main RunLoop in waitFor() until the other side's
 * ChallengeRecorder shows the effect. Arrival times are not fixed, so a test waits for a condition
 * before it compares, and uses settle() to show that nothing more comes. Port and certificate file
 * come from two environment variables; without them SetUp() returns early through
 * missingChatServer().
 */
#include "game/multiplayer/FriendMatchMaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/XmlElement.h"
#include "support/ChallengeRecorder.h"
#include "support/LogCapture.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using Kind = FriendMatchMakerParentKind;
using test::ChallengeRecorder;

// Friend challenges between players logged in to the real chat server, each
// with both screens' matchmakers on his own chat client.
class FriendMatchMakerIntegrationTest : public test::VirtualTimeTest {
protected:
    // Members are destroyed in reverse order, so both recorders go before the chat client they are
    // attached to.
    struct Player {
        std::string id;
        std::unique_ptr<LarkChatManager> chat;
        ChallengeRecorder friends, lobby;
    };

    void SetUp() override {
        VirtualTimeTest::SetUp();
        const char* port = std::getenv("QM_TEST_XMPP_PORT");
        const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
        if (!port || !ca) return test::missingChatServer();
        LarkChatDatabase::resetSharedInstance();
        Settings::shared().set("chat.host", "localhost");
        Settings::shared().set("chat.port", std::atoi(port));
        Settings::shared().set("chat.caFile", std::string(ca));
        static int counter = 0;
        // Player ids such as "a0" repeat in each test, so the app token is what differs. With pid
        // 4711, the first test and now() at 1234.5 it is "fm4711x1z234500": pid for parallel
        // processes, counter for tests in one process, clock for a later run with the same pid.
        token = "fm" + std::to_string(::getpid()) + "x" + std::to_string(++counter) + "z" +
                std::to_string(uint64_t(RealClock().now() * 1000) % 1000000);
    }
    void TearDown() override {
        // The clients go first, so none of them is alive when the shared database is reset.
        players.clear();
        LarkChatDatabase::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }

    // Appends the player's index to the tag, so online("a") and then online("b") give "a0" and
    // "b1". Both matchmakers are attached before the login, so they are there for the first
    // message.
    Player& online(const std::string& tag) {
        auto p = std::make_unique<Player>();
        Player* self = p.get();
        p->id = tag + std::to_string(players.size());
        p->chat = std::make_unique<LarkChatManager>();
        p->chat->setAppToken(token);
        p->friends.attach(Kind::FriendsScreen, *p->chat);
        p->lobby.attach(Kind::Lobby, *p->chat);
        EXPECT_TRUE(p->chat->connectWithIDAndNickname(p->id, "Nick " + tag));
        // ASSERT macros cannot be used in a function that returns a value, so a failed login is
        // only recorded and the test goes on.
        EXPECT_TRUE(waitFor([&] { return self->chat->isConnected(); })) << tag;
        players.push_back(std::move(p));
        return *self;
    }
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        return RunLoop::main().runUntil(done, seconds);
    }
    // The condition never holds, so the loop runs for the whole time and late messages get their
    // chance to arrive.
    void settle(double seconds) { RunLoop::main().runUntil([] { return false; }, seconds); }
    // Takes the last key in the map's order, not the latest sent; the two agree for certain only
    // while one invitation is held. Without any it gives an empty string.
    static std::string ownUuid(const ChallengeRecorder& r) {
        return r.maker->sentInvites().empty() ? std::string() : r.maker->sentInvites().rbegin()->first;
    }

    std::string token;
    // Held by pointer, so the references online() has given out stay valid while the vector grows.
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(FriendMatchMakerIntegrationTest, AnAcceptedChallengeStartsBothPlayersWithOneToken) {
    Player& a = online("a");
    Player& b = online("b");
    ASSERT_TRUE(a.lobby.maker->sendMatchReccomendedInvitationToWithMessage(b.id, ""));
    std::string uuid = ownUuid(a.lobby);
    ASSERT_TRUE(waitFor([&] { return !b.lobby.posted.empty(); }));
    EXPECT_EQ(b.lobby.posted[0], "receivedMatchInvitationReccomended " + uuid);
    b.lobby.maker->acceptReccomendedRequestFromWithUUID(a.id, uuid);
    // The inviter starts when he acknowledges, the invited player when that acknowledgement
    // arrives, so both have to be awaited.
    ASSERT_TRUE(waitFor([&] { return !a.lobby.tokens.empty() && !b.lobby.tokens.empty(); }));
    EXPECT_EQ(a.lobby.tokens, b.lobby.tokens);
    EXPECT_GE(a.lobby.tokens[0], MatchInvite::kLowestToken);
    EXPECT_LE(a.lobby.tokens[0], MatchInvite::kHighestToken);
    EXPECT_EQ(a.lobby.calls, (std::vector<std::string>{"start " + b.id}));
    EXPECT_EQ(b.lobby.calls, (std::vector<std::string>{"start " + a.id}));
    settle(0.3);
    EXPECT_TRUE(a.friends.posted.empty() && b.friends.posted.empty());  // the other form is not theirs
}

TEST_F(FriendMatchMakerIntegrationTest, CrossingChallengesMeetInOneMatch) {
    Player& a = online("a");
    Player& b = online("b");
    ASSERT_TRUE(a.friends.maker->sendMatchInvitationToWithMessage(b.id, ""));
    // Sent without waiting for the first one to arrive, so the two may cross. The uuids decide
    // whose invitation is played, which is why the checks hold for either outcome.
    ASSERT_TRUE(b.friends.maker->sendMatchInvitationToWithMessage(a.id, ""));
    ASSERT_TRUE(waitFor([&] { return !a.friends.tokens.empty() && !b.friends.tokens.empty(); }));
    EXPECT_EQ(a.friends.tokens, b.friends.tokens);
    EXPECT_EQ(a.friends.calls.front(), "start " + b.id);
    EXPECT_EQ(b.friends.calls.front(), "start " + a.id);
}

TEST_F(FriendMatchMakerIntegrationTest, DeclinesAndWithdrawalsReachTheOtherScreen) {
    Player& a = online("a");
    Player& b = online("b");
    ASSERT_TRUE(a.friends.maker->sendMatchInvitationToWithMessage(b.id, ""));
    // The decline looks up a received invitation by its sender, so it must have arrived first.
    ASSERT_TRUE(waitFor([&] { return b.friends.maker->hasMatchInviteWithPlayerID(a.id); }));
    b.friends.maker->rejectRequestFrom(a.id);
    ASSERT_TRUE(waitFor([&] { return !a.friends.calls.empty(); }));
    EXPECT_EQ(a.friends.calls, (std::vector<std::string>{"reject"}));
    EXPECT_FALSE(a.friends.maker->hasMatchInviteWithPlayerID(b.id));

    // Now the other way round: the lobby's form, and the inviter himself withdraws.
    ASSERT_TRUE(b.lobby.maker->sendMatchReccomendedInvitationToWithMessage(a.id, ""));
    ASSERT_TRUE(waitFor([&] { return a.lobby.maker->hasMatchInviteWithPlayerID(b.id); }));
    b.lobby.maker->cancelInviteReccomended();
    ASSERT_TRUE(waitFor([&] { return !a.lobby.calls.empty(); }));
    EXPECT_EQ(a.lobby.calls, (std::vector<std::string>{"cancel " + b.id}));
    EXPECT_FALSE(a.lobby.maker->hasMatchInviteWithPlayerID(b.id));
}

TEST_F(FriendMatchMakerIntegrationTest, AForgedAcknowledgementFromAThirdPlayerAndTokenZeroStartNothing) {
    Player& a = online("a");
    Player& b = online("b");
    Player& m = online("m");
    ASSERT_TRUE(a.friends.maker->sendMatchInvitationToWithMessage(b.id, ""));
    std::string uuid = ownUuid(a.friends);
    ASSERT_TRUE(waitFor([&] { return b.friends.maker->hasMatchInviteWithPlayerID(a.id); }));
    b.friends.maker->acceptRequestFrom(a.id);

    // The forger's acknowledgement may overtake the inviter's own; token 0 from the inviter himself.
    test::LogCapture log(LogLevel::Warning);
    XmlElement forged("invitation_uuid");
    // The forgery carries the true uuid and a token within the bounds, so the sender is the only
    // thing wrong with it.
    forged.setText(uuid);
    forged.setAttribute("match_token", "5000");
    ASSERT_TRUE(m.chat->sendCustomMessageWithTypeTo(forged, "match_ack", b.id));
    // Waiting for the warning proves that the forgery did arrive; otherwise the checks below would
    // say nothing about it.
    ASSERT_TRUE(waitFor([&] { return log.contains("not the inviter"); }));
    ASSERT_TRUE(waitFor([&] { return !a.friends.tokens.empty() && !b.friends.tokens.empty(); }));
    settle(0.2);
    EXPECT_EQ(b.friends.tokens, a.friends.tokens);  // only the inviter's token, once
    EXPECT_EQ(b.friends.calls, (std::vector<std::string>{"start " + a.id}));

    // A second challenge, acknowledged with token 0 by the inviter: refused and withdrawn.
    b.friends.maker->removeInvitesWithPlayerID(a.id);
    // Both sides forget the first match, so that ownUuid() and the wait below can only find the
    // second invitation.
    a.friends.maker->removeInvitesWithPlayerID(b.id);
    ASSERT_TRUE(a.friends.maker->sendMatchInvitationToWithMessage(b.id, ""));
    std::string second = ownUuid(a.friends);
    ASSERT_TRUE(waitFor([&] { return b.friends.maker->hasMatchInviteWithPlayerID(a.id); }));
    b.friends.clear();
    XmlElement zero("invitation_uuid");
    zero.setText(second);
    zero.setAttribute("match_token", "0");
    // Sent by the inviter's own client, so the sender is right and only the token is refused.
    ASSERT_TRUE(a.chat->sendCustomMessageWithTypeTo(zero, "match_ack", b.id));
    ASSERT_TRUE(waitFor([&] { return !b.friends.calls.empty(); }));
    EXPECT_EQ(b.friends.calls, (std::vector<std::string>{"cancel " + a.id}));
    EXPECT_TRUE(b.friends.tokens.empty());
    // The inviter's recorder was not cleared and still holds "start" from the first match, hence
    // two calls.
    ASSERT_TRUE(waitFor([&] { return a.friends.calls.size() >= 2; }));  // the withdrawal reached the inviter
    // The cancel call names the inviter on both sides, so here he reads his own id.
    EXPECT_EQ(a.friends.calls.back(), "cancel " + a.id);
}

TEST_F(FriendMatchMakerIntegrationTest, AnInviterGoingOfflineCancelsHisChallengeInPlainNames) {
    Player& a = online("a");
    Player& b = online("b");
    // Each side approves just the other, because the news of going offline travels as presence,
    // which XMPP sends to subscribers.
    a.chat->setSubscriptionApprover([id = b.id](const std::string& rawId) { return rawId == id; });
    b.chat->setSubscriptionApprover([id = a.id](const std::string& rawId) { return rawId == id; });
    b.chat->addBuddies({a.id});
    a.chat->addBuddies({b.id});
    settle(1.0);
    ASSERT_TRUE(b.lobby.maker->sendMatchReccomendedInvitationToWithMessage(a.id, ""));
    std::string uuid = ownUuid(b.lobby);
    ASSERT_TRUE(waitFor([&] { return a.lobby.maker->hasMatchInviteWithPlayerID(b.id); }));
    b.chat->disconnect();
    // Checked without a wait: the player's own screen is told during disconnect() itself.
    EXPECT_EQ(b.lobby.calls, (std::vector<std::string>{"cancelChallenge"}));
    ASSERT_TRUE(waitFor([&] { return !a.lobby.calls.empty(); }));
    EXPECT_EQ(a.lobby.calls, (std::vector<std::string>{"cancel " + b.id}));
    // The invitation had the lobby's form, yet the name posted here lacks the "Reccomended"
    // ending.
    EXPECT_EQ(a.lobby.posted.back(), "receivedMatchCancel " + uuid);
}

}  // namespace
}  // namespace qm
