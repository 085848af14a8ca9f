/*
 * Checks the challenge protocol of FriendMatchMaker message by message, with three players whose
 * chat clients are joined by a scripted relay. An invitation carries a uuid, the accept returns
 * it, and the inviter answers with an acknowledgement holding the token that both sides start
 * with. What a client sends is noted in its Player's sent and sentXml at once, but reaches the
 * others only when the test calls deliver(). inject() goes round the relay and hands one client a
 * stanza written by the test, which allows forged senders and broken bodies. The results are read
 * from the recorders and from the invitations that the matchmakers still hold.
 */
#include "game/multiplayer/FriendMatchMaker.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "support/ChallengeRecorder.h"
#include "support/LogCapture.h"
#include "support/ScriptedChatRelay.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using Kind = FriendMatchMakerParentKind;
using test::ChallengeRecorder;

// Players whose chat clients talk through the scripted relay, each with both
// screens' matchmakers.
class FriendMatchMakerTest : public test::VirtualTimeTest {
protected:
    // The chat client is declared before the recorders and so is destroyed after them. An entry in
    // sent reads like "match_ack>bob", and sentXml holds the stanza at the same index.
    struct Player {
        std::string id;
        std::unique_ptr<LarkChatManager> chat;
        ChallengeRecorder friends, lobby;
        std::vector<std::string> sent;  // "kind>receiver"
        std::vector<std::string> sentXml;
    };

    void SetUp() override {
        VirtualTimeTest::SetUp();
        LarkChatDatabase::resetSharedInstance();
        // The settings point at the relay before player() connects the first client.
        relay.pointSettingsHere();
        a = &player("alice");
        b = &player("bob");
        c = &player("carol");
    }
    void TearDown() override {
        // The relay was given callbacks that point into the players, so it has to forget them
        // before the players are destroyed.
        relay.forget();
        players.clear();
        LarkChatDatabase::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }

    Player& player(const std::string& id) {
        auto p = std::make_unique<Player>();
        Player* self = p.get();
        p->id = id;
        // The callback is used long after this function has returned. It captures the raw pointer
        // because p is moved into players below, while the Player itself stays at its address.
        p->chat = relay.connect(id, [self](const test::ScriptedChatRelay::Sent& sent) {
            self->sent.push_back(sent.kind + ">" + sent.receiver);
            self->sentXml.push_back(sent.xml);
        });
        p->friends.attach(Kind::FriendsScreen, *p->chat);
        p->lobby.attach(Kind::Lobby, *p->chat);
        players.push_back(std::move(p));
        return *self;
    }
    // One call also carries the answers that delivered messages cause: after an accept, the
    // acknowledgement sent in reply arrives in the same call.
    void deliver() { relay.deliver(); }
    // A message as if `from` had sent it to `to`.
    void inject(Player& to, const std::string& from, const std::string& kind, const std::string& payload) {
        // The kind "match_invite" becomes the type 'custom_match_invite'. The payload goes in
        // unescaped, so a test can pass broken XML, and `from` need not be one of the players. The
        // client handles the stanza within this call, without deliver().
        to.chat->receiveStanza("<message type='custom_" + kind + "' from='" + to.chat->formatLogin(from) +
                               "/x' to='" + to.chat->formatLogin(to.id) + "'><body>" + payload + "</body></message>");
    }
    static std::string payload(const std::string& uuid) { return "<invitation_uuid>" + uuid + "</invitation_uuid>"; }
    // The last key in the map's order, which is the invitation just sent as long as no other is
    // held; empty if there is none.
    static std::string ownUuid(const ChallengeRecorder& r) {
        return r.maker->sentInvites().empty() ? std::string() : r.maker->sentInvites().rbegin()->first;
    }
    void clearAll() {
        // Empties the records only. The matchmakers keep their invitations, so a test can set up a
        // state, clear, and then compare just what the next step causes.
        for (auto& p : players) p->friends.clear(), p->lobby.clear(), p->sent.clear(), p->sentXml.clear();
    }

    test::ScriptedChatRelay relay;
    std::vector<std::unique_ptr<Player>> players;
    Player* a = nullptr;
    Player* b = nullptr;
    Player* c = nullptr;
};

TEST_F(FriendMatchMakerTest, AnAcceptedLobbyChallengeAgreesOnOneTokenAndBothStart) {
    ASSERT_TRUE(a->lobby.maker->sendMatchReccomendedInvitationToWithMessage("bob", "fight me"));
    std::string uuid = ownUuid(a->lobby);
    EXPECT_TRUE(MatchInvite::isCanonicalUuid(uuid)) << uuid;
    EXPECT_EQ(a->sent, (std::vector<std::string>{"match_invite_reccomended>bob"}));
    // The whole body is compared, so an extra element beside the uuid would fail here.
    EXPECT_NE(a->sentXml[0].find("<body><invitation_uuid>" + uuid + "</invitation_uuid></body>"), std::string::npos);
    // The text passed by the caller does not go out with the invitation.
    EXPECT_EQ(a->sentXml[0].find("fight me"), std::string::npos);
    deliver();
    EXPECT_EQ(b->lobby.posted, (std::vector<std::string>{"receivedMatchInvitationReccomended " + uuid}));
    EXPECT_TRUE(b->lobby.maker->hasMatchInviteWithPlayerID("alice"));
    EXPECT_TRUE(b->friends.posted.empty());  // the friends screen hears the lobby's form and does nothing

    b->lobby.maker->acceptReccomendedRequestFrom("alice");
    deliver();
    ASSERT_EQ(a->lobby.tokens.size(), 1u);
    ASSERT_EQ(b->lobby.tokens.size(), 1u);
    // Drawn by the inviter, so his value is the reference and the invited player's must match it.
    uint32_t token = a->lobby.tokens[0];
    EXPECT_EQ(b->lobby.tokens[0], token);
    EXPECT_GE(token, MatchInvite::kLowestToken);
    EXPECT_LE(token, MatchInvite::kHighestToken);
    // Each start call names the opponent, not the player himself.
    EXPECT_EQ(a->lobby.calls, (std::vector<std::string>{"start bob"}));
    EXPECT_EQ(b->lobby.calls, (std::vector<std::string>{"start alice"}));
    EXPECT_EQ(a->lobby.posted, (std::vector<std::string>{"receivedMatchAcceptReccomended " + uuid}));
    EXPECT_EQ(b->lobby.posted.back(), "acceptAckMatchInvitationReccomended " + uuid);
    EXPECT_EQ(a->sent.back(), "match_ack_reccomended>bob");
    // The token travels as an attribute of the uuid element, for example <invitation_uuid
    // match_token='4242'>.
    EXPECT_NE(a->sentXml.back().find("<invitation_uuid match_token='" + std::to_string(token) + "'>" + uuid),
              std::string::npos);
    // Neither side drops the invitation when the match starts: the inviter keeps it as
    // acknowledged, the invited player with the token stored in it.
    EXPECT_EQ(a->lobby.maker->sentInvites().at(uuid).status, MatchInviteStatusAcknowledged);
    EXPECT_EQ(b->lobby.maker->receivedInvites().at(uuid).token, token);
    EXPECT_TRUE(a->friends.calls.empty() && b->friends.calls.empty());
}

TEST_F(FriendMatchMakerTest, EachMatchmakerActsOnlyOnItsOwnForm) {
    // Pairs a message kind with a screen. The friends screen acts on the plain form and the lobby
    // on the "_reccomended" one; Kind::Other acts on neither, and an unknown ending is no
    // invitation.
    struct Case {
        const char* kind;
        Kind parent;
        bool acts;
    } cases[] = {
        {"match_invite", Kind::FriendsScreen, true},  {"match_invite_reccomended", Kind::FriendsScreen, false},
        {"match_invite", Kind::Lobby, false},         {"match_invite_reccomended", Kind::Lobby, true},
        {"match_invite", Kind::Other, false},         {"match_invite_reccomended", Kind::Other, false},
        {"match_invite_other", Kind::Lobby, false},   {"match_reject_version", Kind::FriendsScreen, false},
    };
    for (const Case& k : cases) {
        ChallengeRecorder screen;
        // A third matchmaker on Carol's client, beside her own two. One of those may act on the
        // same message, so only the new screen's records are compared.
        screen.attach(k.parent, *c->chat);
        c->sent.clear();
        inject(*c, "bob", k.kind, payload("9C3E2A10-0000-4000-8000-00000000000A"));
        EXPECT_EQ(screen.posted.size(), k.acts ? 1u : 0u) << k.kind;
        EXPECT_EQ(screen.maker->receivedInvites().size(), k.acts ? 1u : 0u) << k.kind;
        // Carol's own matchmakers must forget Bob's invitation, or they would carry it into the
        // next case, which uses the same uuid.
        c->friends.maker->removeInvitesWithPlayerID("bob");
        c->lobby.maker->removeInvitesWithPlayerID("bob");
    }
    // A sent invitation: a version decline changes nothing.
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    std::string uuid = ownUuid(a->friends);
    inject(*a, "bob", "match_reject_version", payload(uuid));
    EXPECT_EQ(a->friends.maker->sentInvites().at(uuid).status, MatchInviteStatusNew);
    EXPECT_TRUE(a->friends.posted.empty() && a->friends.calls.empty());
}

TEST_F(FriendMatchMakerTest, CrossingInvitationsEndInOneAgreedMatch) {
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    ASSERT_TRUE(b->friends.maker->sendMatchInvitationToWithMessage("alice", ""));
    // Read before anything is delivered, because the player with the smaller uuid loses his own
    // invitation in the exchange.
    std::string ua = ownUuid(a->friends), ub = ownUuid(b->friends);
    ASSERT_NE(ua, ub);
    // The player whose own uuid is the smaller one accepts the other's invitation.
    Player& low = ua < ub ? *a : *b;
    Player& high = ua < ub ? *b : *a;
    // With ua "1F..." and ub "9C..." Alice is low and Bob's invitation is the one played. Both
    // sides reach this result by comparing the two strings, without another message to settle it.
    std::string played = std::max(ua, ub);
    deliver();
    EXPECT_EQ(low.friends.posted.front(), "receivedMatchInvitation " + played);
    // Accepting the other's invitation drops the own one, so only a single uuid stays in play.
    EXPECT_TRUE(low.friends.maker->sentInvites().empty());
    // Only the first entries are compared here: the withdrawal checked at the end reaches the low
    // player in the same delivery and may add to his records.
    EXPECT_EQ(high.friends.calls.front(), "start " + low.id);
    EXPECT_EQ(low.friends.calls.front(), "start " + high.id);
    EXPECT_EQ(low.friends.tokens.front(), high.friends.tokens.front());
    // The late acceptance of the acknowledged invitation is answered by a withdrawal.
    EXPECT_EQ(high.sent.back(), "match_canceled>" + low.id);
}

TEST_F(FriendMatchMakerTest, TheGreaterReceivedUuidIsAcceptedTheSmallerAcknowledgesTheOwn) {
    for (bool greater : {true, false}) {
        // The first round leaves nothing behind for the second, where a leftover would disturb
        // ownUuid() and the counts.
        a->friends.maker->removeInvitesWithPlayerID("bob");
        ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
        std::string own = ownUuid(a->friends);
        clearAll();
        // 1F... against 9C...: only the order of the strings counts.
        std::string theirs = own;
        // All other characters stay equal to the own uuid, so the first two decide the comparison.
        theirs.replace(0, 2, greater ? "9C" : "1F");
        // The own uuid is random, so the first prefix may land on the wrong side. With own "C4..."
        // the wanted greater "9C..." is smaller and becomes "FF..."; with own "0A..." the wanted
        // smaller "1F..." is greater and becomes "00...".
        if (greater != (theirs > own)) theirs.replace(0, 2, greater ? "FF" : "00");
        inject(*a, "bob", "match_invite", payload(theirs));
        if (greater) {
            EXPECT_EQ(a->friends.posted, (std::vector<std::string>{"receivedMatchInvitation " + theirs}));
            // The accept goes out without any call from the screen: having invited Bob herself,
            // Alice has already agreed to play him.
            EXPECT_EQ(a->sent, (std::vector<std::string>{"match_accept>bob"}));
            EXPECT_EQ(a->friends.maker->receivedInvites().at(theirs).status, MatchInviteStatusAccepted);
            EXPECT_TRUE(a->friends.maker->sentInvites().empty());
            // Accepting is not yet starting; the start comes only with the inviter's
            // acknowledgement and uses his token.
            inject(*a, "bob", "match_ack", "<invitation_uuid match_token='4242'>" + theirs + "</invitation_uuid>");
            EXPECT_EQ(a->friends.calls, (std::vector<std::string>{"start bob"}));
            EXPECT_EQ(a->friends.tokens, (std::vector<uint32_t>{4242}));
            a->friends.maker->removeInvitesWithPlayerID("bob");
        } else {
            // Here Bob's invitation itself counts as his yes, so Alice acknowledges her own one
            // and starts without waiting for an accept.
            EXPECT_EQ(a->sent, (std::vector<std::string>{"match_ack>bob"}));
            EXPECT_EQ(a->friends.calls, (std::vector<std::string>{"start bob"}));
            EXPECT_TRUE(a->friends.maker->receivedInvites().empty());  // dropped unanswered
        }
    }
}

TEST_F(FriendMatchMakerTest, ABusyPlayerDeclinesNewcomersAtOnce) {
    // A pending received invitation: a second one is declined, the first untouched.
    ASSERT_TRUE(b->lobby.maker->sendMatchReccomendedInvitationToWithMessage("alice", ""));
    deliver();
    // Alice's lobby holds exactly one received invitation at this point, so begin() is Bob's.
    std::string pending = a->lobby.maker->receivedInvites().begin()->first;
    clearAll();
    ASSERT_TRUE(c->lobby.maker->sendMatchReccomendedInvitationToWithMessage("alice", ""));
    deliver();
    // The decline goes out in the same form as the invitation, so that the lobby's matchmaker on
    // Carol's side takes it.
    EXPECT_EQ(a->sent, (std::vector<std::string>{"match_reject_reccomended>carol"}));
    // The screen hears nothing of a newcomer who is declined this way.
    EXPECT_TRUE(a->lobby.posted.empty());
    EXPECT_EQ(a->lobby.maker->receivedInvites().size(), 1u);
    EXPECT_EQ(a->lobby.maker->receivedInvites().at(pending).status, MatchInviteStatusReceived);
    EXPECT_EQ(c->lobby.calls, (std::vector<std::string>{"reject"}));
    // rfind with position 0 tests for a prefix; what follows the name is left open.
    EXPECT_EQ(c->lobby.posted.back().rfind("receivedMatchRejectReccomended", 0), 0u);
    EXPECT_TRUE(c->lobby.maker->sentInvites().empty());

    // While our own invitation is pending, an invitation from someone else gets a no.
    clearAll();
    ASSERT_TRUE(b->friends.maker->sendMatchInvitationToWithMessage("carol", ""));
    // Alice's lobby still holds Bob's invitation, which does not stop her friends screen: each
    // matchmaker looks at its own invitations.
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("carol", ""));
    deliver();
    EXPECT_EQ(b->sent.size(), 1u);
    // Bob's invitation was sent first and stays open with Carol, so Alice's is the one that gets
    // the no.
    EXPECT_EQ(c->sent, (std::vector<std::string>{"match_reject>alice"}));
    EXPECT_EQ(a->friends.calls, (std::vector<std::string>{"reject"}));
}

TEST_F(FriendMatchMakerTest, DecliningByPlayerForgetsOnlyOneOfHisTwoInvitations) {
    // Bob's first invitation is pending when Alice invites him and his second one crosses hers.
    std::string first = "5A000000-0000-4000-8000-000000000001";
    inject(*a, "bob", "match_invite", payload(first));
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    std::string second = ownUuid(a->friends);
    // "FF" makes Bob's second uuid the greater one, so the rule for crossing invitations keeps it.
    // A smaller one would be dropped unanswered and Alice would hold only the first.
    second.replace(0, 2, "FF");
    inject(*a, "bob", "match_invite", payload(second));
    ASSERT_EQ(a->friends.maker->receivedInvites().size(), 2u);
    // Alice's own invitation and her accept are in the record by now; only the decline is of
    // interest.
    a->sent.clear();
    a->friends.maker->rejectRequestFrom("bob");
    // Declining by player id answers a single invitation. The test leaves open which of the two it
    // is.
    EXPECT_EQ(a->sent, (std::vector<std::string>{"match_reject>bob"}));
    EXPECT_EQ(a->friends.maker->receivedInvites().size(), 1u);
    EXPECT_TRUE(a->friends.maker->hasMatchInviteWithPlayerID("bob"));
}

TEST_F(FriendMatchMakerTest, CancellingWithdrawsTheOwnInvitationAndNothingWithoutOne) {
    // Without an invitation of her own there is no receiver and no uuid, so the call has no effect
    // at all.
    a->lobby.maker->cancelInviteReccomended();
    EXPECT_TRUE(a->sent.empty());
    EXPECT_TRUE(a->lobby.posted.empty());

    ASSERT_TRUE(a->lobby.maker->sendMatchReccomendedInvitationToWithMessage("bob", ""));
    std::string uuid = ownUuid(a->lobby);
    // Bob must hold the invitation before it is withdrawn, otherwise his lobby would have nothing
    // to cancel.
    deliver();
    a->lobby.maker->cancelInviteReccomended();
    // The withdrawing player's own screen gets the notice too, at once and before any delivery.
    EXPECT_EQ(a->lobby.posted, (std::vector<std::string>{"receivedMatchCancelReccomended " + uuid}));
    EXPECT_EQ(a->sent.back(), "match_canceled_reccomended>bob");
    EXPECT_FALSE(a->lobby.maker->hasMatchInviteWithPlayerID("bob"));
    deliver();
    EXPECT_EQ(b->lobby.calls, (std::vector<std::string>{"cancel alice"}));
    EXPECT_EQ(b->lobby.posted.back(), "receivedMatchCancelReccomended " + uuid);
    EXPECT_TRUE(b->lobby.maker->receivedInvites().empty());
}

TEST_F(FriendMatchMakerTest, TokensStayWithinTheirBoundsOverSeededDraws) {
    std::set<uint32_t> seen;
    for (uint64_t seed : {1ull, 2ull, 20260101ull}) {
        // Fixed seeds make the draws the same in each run, so a failure can be repeated.
        Random::seedShared(seed);
        MatchInvite invite;
        for (int i = 0; i < 20000; ++i) {
            invite.generateToken();
            // The bounds stand here as plain numbers, so a change of the constants shows up in
            // this test, while the others follow the constants.
            ASSERT_GE(invite.token, 1000u);
            ASSERT_LE(invite.token, 2147483646u);
            seen.insert(invite.token);
        }
    }
    // 60000 draws from about 2.1 billion values should give less than one repeat on average, so
    // 59000 leaves ample room and still catches a generator that runs in a short cycle.
    EXPECT_GT(seen.size(), 59000u);
    // Digits only, and within the bounds. 2147483647 is one too high, and 4294968296 is 2^32 +
    // 1000, which would pass as 1000 if it were cut to 32 bits before the check. Leading zeros are
    // accepted; a sign, a space or a letter is not.
    struct Case {
        const char* text;
        std::optional<uint32_t> token;
    } cases[] = {{"1000", 1000u},   {"2147483646", 2147483646u}, {"999", std::nullopt}, {"0", std::nullopt},
                 {"2147483647", std::nullopt}, {"4294968296", std::nullopt}, {"-1000", std::nullopt},
                 {" 1000", std::nullopt}, {"10a0", std::nullopt}, {"", std::nullopt}, {"00001000", 1000u}};
    for (const Case& k : cases) EXPECT_EQ(MatchInvite::parseToken(k.text), k.token) << k.text;
}

TEST_F(FriendMatchMakerTest, UuidsAreCanonicalAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        std::string u = FriendMatchMaker::uuid();
        ASSERT_TRUE(MatchInvite::isCanonicalUuid(u)) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 500u);
    // Lower case, a last group one digit short, a space in place of a hyphen, braces, and nothing
    // at all. The exact form matters because crossing invitations are decided by string order, in
    // which "a" sorts after "F".
    for (const char* bad : {"9c3e2a10-0000-4000-8000-00000000000a", "9C3E2A10-0000-4000-8000-00000000000",
                            "9C3E2A10 0000-4000-8000-00000000000A", "{9C3E2A10-0000-4000-8000-00000000000A}", ""})
        EXPECT_FALSE(MatchInvite::isCanonicalUuid(bad)) << bad;
}

TEST_F(FriendMatchMakerTest, AnInviterGoingUnavailableCancelsAndAnInvitedOneRejectsInPlainNames) {
    ASSERT_TRUE(b->lobby.maker->sendMatchReccomendedInvitationToWithMessage("alice", ""));
    deliver();
    std::string uuid = a->lobby.maker->receivedInvites().begin()->first;
    // Alice is now the invited player in the lobby and the inviter on the friends screen, so one
    // presence change has to take both paths.
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    std::string own = ownUuid(a->friends);
    clearAll();
    a->chat->receiveStanza("<presence type='unavailable' from='" + a->chat->formatLogin("bob") + "/game'/>");
    // The inviter is gone: to the invited player this is a cancelled challenge.
    EXPECT_EQ(a->lobby.calls, (std::vector<std::string>{"cancel bob"}));
    // The lobby hears the plain name here, although the invitation came in its own form.
    EXPECT_EQ(a->lobby.posted, (std::vector<std::string>{"receivedMatchCancel " + uuid}));
    // The invited player is gone: to the inviter this counts as a refusal, with "user" as the
    // reason in the posted name.
    EXPECT_EQ(a->friends.calls, (std::vector<std::string>{"reject"}));
    EXPECT_EQ(a->friends.posted, (std::vector<std::string>{"receivedMatchReject " + own + " user"}));
    EXPECT_FALSE(a->lobby.maker->hasMatchInviteWithPlayerID("bob"));
    EXPECT_FALSE(a->friends.maker->hasMatchInviteWithPlayerID("bob"));
    // Nobody is left to read an answer, so both invitations are dropped silently.
    EXPECT_TRUE(a->sent.empty());
    // Available again, or the own id: nothing.
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    a->friends.maker->buddyChangedStatusStatus("bob", "available");
    // The own id must not count, or Alice's own presence would end her challenges.
    a->friends.maker->buddyChangedStatusStatus("alice", "unavailable");
    EXPECT_TRUE(a->friends.maker->hasMatchInviteWithPlayerID("bob"));
}

TEST_F(FriendMatchMakerTest, GoingOfflineDeclinesReceivedAndAbandonsSentChallenges) {
    ASSERT_TRUE(b->lobby.maker->sendMatchReccomendedInvitationToWithMessage("alice", ""));
    deliver();
    // Alice now has one challenge received and one sent, each on a different screen.
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("carol", ""));
    clearAll();
    a->chat->disconnect();
    // The decline has to leave while the client can still send. Carol gets no withdrawal; her side
    // can notice the absence by presence.
    EXPECT_EQ(a->sent, (std::vector<std::string>{"match_reject_reccomended>bob"}));
    // The declined invitation stays in the map with its new status, unlike one dropped by
    // removeInvitesWithPlayerID().
    EXPECT_EQ(a->lobby.maker->receivedInvites().begin()->second.status, MatchInviteStatusRejected);
    EXPECT_EQ(a->friends.calls, (std::vector<std::string>{"cancelChallenge"}));
    // The lobby's parent gets no call for the declined challenge; only the screen that had sent
    // one is told.
    EXPECT_TRUE(a->lobby.calls.empty());
}

TEST_F(FriendMatchMakerTest, AnswersCountOnlyFromTheOtherPartyOfTheInvitation) {
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    std::string own = ownUuid(a->friends);
    deliver();
    std::string theirs = "9C3E2A10-0000-4000-8000-00000000000A";
    // Carol now holds an invitation from Bob, which Mallory's messages below refer to by its true
    // uuid.
    inject(*c, "bob", "match_invite", payload(theirs));
    clearAll();
    test::LogCapture log(LogLevel::Warning);
    // Carol forges answers to Alice's invitation; Mallory forges an acknowledgement for Carol.
    for (const char* kind : {"match_accept", "match_reject", "match_reject_nogc", "match_canceled"})
        inject(*a, "carol", kind, payload(own));
    // Token 5000 lies within the bounds, so it cannot be the token that stops this message.
    inject(*c, "mallory", "match_ack", "<invitation_uuid match_token='5000'>" + theirs + "</invitation_uuid>");
    inject(*c, "mallory", "match_canceled", payload(theirs));
    EXPECT_TRUE(a->sent.empty() && c->sent.empty());
    EXPECT_TRUE(a->friends.calls.empty() && a->friends.posted.empty());
    EXPECT_TRUE(c->friends.calls.empty() && c->friends.posted.empty());
    // Still new, so Bob's real answer would find the invitation as it was.
    EXPECT_EQ(a->friends.maker->sentInvites().at(own).status, MatchInviteStatusNew);
    EXPECT_TRUE(c->friends.maker->hasMatchInviteWithPlayerID("bob"));
    // Each kind of refusal has its own wording in the log, so all three checks are shown to have
    // run.
    EXPECT_TRUE(log.contains("not the invited player"));
    EXPECT_TRUE(log.contains("not the inviter"));
    EXPECT_TRUE(log.contains("not the other party"));

    // Nobody challenges himself, and messages under the own id are not acted on.
    EXPECT_FALSE(a->friends.maker->sendMatchInvitationToWithMessage("alice", ""));
    // An empty id is refused in the same way, before anything is sent or stored.
    EXPECT_FALSE(a->friends.maker->sendMatchInvitationToWithMessage("", ""));
    // The client hands on a message under its own id, but the matchmaker neither posts nor answers
    // it.
    inject(*c, "carol", "match_invite", payload("1F000000-0000-4000-8000-000000000001"));
    EXPECT_TRUE(c->friends.posted.empty());
    EXPECT_TRUE(c->sent.empty());
}

TEST_F(FriendMatchMakerTest, AnAcknowledgementWithoutAUsableTokenStartsNothingAndWithdraws) {
    // The attribute is missing, zero, no number, just below and just above the bounds, negative,
    // or has a letter among its digits.
    for (const char* attribute : {"", " match_token='0'", " match_token='abc'", " match_token='999'",
                                  " match_token='2147483647'", " match_token='-5000'", " match_token='12a4'"}) {
        std::string uuid = FriendMatchMaker::uuid();
        inject(*b, "alice", "match_invite", payload(uuid));
        // Accepting sends a message as well; clearAll() then removes it from the record, so the
        // withdrawal has to be the only entry afterwards.
        b->friends.maker->acceptRequestFrom("alice");
        clearAll();
        test::LogCapture log;
        inject(*b, "alice", "match_ack",
               std::string("<invitation_uuid") + attribute + ">" + uuid + "</invitation_uuid>");
        EXPECT_TRUE(b->friends.tokens.empty()) << attribute;
        // The inviter starts as soon as he acknowledges, so he has to be told; otherwise he would
        // wait in a match nobody joins.
        EXPECT_EQ(b->sent, (std::vector<std::string>{"match_canceled>alice"})) << attribute;
        EXPECT_EQ(b->friends.calls, (std::vector<std::string>{"cancel alice"})) << attribute;
        // This also clears the way for the next round, since a leftover invitation would make Bob
        // decline the new one as a busy player.
        EXPECT_FALSE(b->friends.maker->hasMatchInviteWithPlayerID("alice")) << attribute;
        EXPECT_TRUE(log.contains("no usable token")) << attribute;
    }
}

TEST_F(FriendMatchMakerTest, MalformedBodiesAreIgnoredAndLogged) {
    std::string uuid = "9C3E2A10-0000-4000-8000-00000000000A";
    // In order: no body, a different element, the uuid twice, lower case, one character short, a
    // trailing space, a good uuid with 2000 characters of padding, and an element that is never
    // closed, which breaks the whole stanza.
    const std::string cases[] = {
        "",
        "<other>" + uuid + "</other>",
        payload(uuid) + payload(uuid),
        payload("9c3e2a10-0000-4000-8000-00000000000a"),
        payload(uuid.substr(1)),
        payload(uuid + " "),
        payload(uuid) + "<pad>" + std::string(2000, 'x') + "</pad>",
        "<invitation_uuid>" + uuid,
    };
    for (const std::string& body : cases) {
        test::LogCapture log(LogLevel::Warning);
        inject(*a, "bob", "match_invite", body);
        EXPECT_TRUE(a->friends.posted.empty()) << body.substr(0, 80);
        EXPECT_TRUE(a->friends.maker->receivedInvites().empty()) << body.substr(0, 80);
        // No decline goes out either: without a usable uuid there is no invitation an answer could
        // refer to.
        EXPECT_TRUE(a->sent.empty());
        EXPECT_FALSE(log.lines().empty()) << body.substr(0, 80);
    }
    // The lack of Game Center: the parent is not called.
    ASSERT_TRUE(a->friends.maker->sendMatchInvitationToWithMessage("bob", ""));
    std::string own = ownUuid(a->friends);
    inject(*a, "bob", "match_reject_nogc", payload(own));
    // The reason is appended to the posted name, and the invitation is gone afterwards as with any
    // other refusal.
    EXPECT_EQ(a->friends.posted, (std::vector<std::string>{"rejectedMatchInvitation " + own + " nogamecenter"}));
    EXPECT_TRUE(a->friends.calls.empty());
    EXPECT_TRUE(a->friends.maker->sentInvites().empty());
}

TEST_F(FriendMatchMakerTest, ADeclineWithAReasonSendsItsOwnKindOrNothing) {
    // Reason 1 stands in the kind as "version" and 0 as "nogc", with "_reccomended" added for the
    // lobby's form. Reason 2 has no kind, so nothing is sent.
    struct Case {
        int reason;
        MatchForm form;
        std::vector<std::string> sent;
    } cases[] = {
        {1, MatchForm::Plain, {"match_reject_version>bob"}},
        {0, MatchForm::Plain, {"match_reject_nogc>bob"}},
        {0, MatchForm::Reccomended, {"match_reject_nogc_reccomended>bob"}},
        {2, MatchForm::Plain, {}},
    };
    for (const Case& k : cases) {
        // Built directly on Alice's client and held by no matchmaker, so only the invitation's own
        // sending is tested. The decline goes to the creator, here Bob.
        MatchInvite invite(a->chat.get());
        invite.uuid = FriendMatchMaker::uuid();
        invite.creator = "bob";
        invite.status = MatchInviteStatusReceived;
        a->sent.clear();
        invite.rejectWithReason(k.form, k.reason);
        // The status changes even when no message goes out, as for reason 2.
        EXPECT_EQ(invite.status, MatchInviteStatusRejected) << k.reason;
        EXPECT_EQ(a->sent, k.sent) << k.reason;
    }
}

// The lobby and the friends screen are kept to the process's end, after the shared chat client
// is reset at terminate: a matchmaker outliving its client lets it go without touching it (the
// sanitizer build fails here otherwise), and one made on a live client still unregisters.
TEST(FriendMatchMakerLifetimeTest, AMatchMakerOutlivingItsChatClientLetsGoWithoutTouchingIt) {
    // Declared first and so destroyed last: the matchmakers below keep its address as their
    // parent.
    ChallengeRecorder parent;
    auto chat = std::make_unique<LarkChatManager>();
    auto maker = std::make_unique<FriendMatchMaker>(&parent, FriendMatchMakerParentKind::Lobby, *chat);
    // The client goes first on purpose; the destructor of the matchmaker then runs with its client
    // already gone.
    chat.reset();
    maker.reset();

    LarkChatManager live;
    { FriendMatchMaker shortLived(&parent, FriendMatchMakerParentKind::FriendsScreen, live); }
    // Keeps one delegate registered for the disconnect to reach. Declared after live, it is
    // destroyed before it and unregisters from a living client.
    FriendMatchMaker kept(&parent, FriendMatchMakerParentKind::FriendsScreen, live);
    live.disconnect();  // tells its delegates; the one gone must no longer be among them
}

}  // namespace
}  // namespace qm
