// The lobby's challenges between two lobbies whose matchmakers speak over scripted chat
// clients, with the loopback ranking server and the scripted match layer: a decline and its
// text, the 30 s withdrawal, the newcomer declined while waiting, an agreed challenge set up
// in its token's group, a bot's challenge with its delays, and the gear comparison.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "support/RankingServer.h"
#include "support/ScriptedChatRelay.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NotificationBannerView.h"

namespace qm {
namespace {

using P = ProfileViewController;
using W = WeaponUpgradeParameters;

// Plays both ends of a lobby challenge in one process. Each Side pairs a chat manager on the relay
// with a loaded lobby; what one lobby sends waits in the relay until deliver() hands it over, so a
// test decides when the other side hears it. Timers move with advance(), while answers of the
// loopback server are awaited with waitFor(). Both lobbies read the one shared RecordsManager, so
// each plays as "Me" with 1000 trophies, and the static rejectionsCounter adds up over both. The
// singletons, settings and callbacks installed in SetUp outlive a test unless TearDown resets
// them.
class ProfileViewControllerChallengeIntegrationTest : public test::GameScreenTest {
protected:
    // The lobby holds a raw pointer to the chat manager, so chat is declared first: members are
    // destroyed in reverse order, and the lobby goes before the manager it uses.
    struct Side {
        std::string id;
        std::unique_ptr<LarkChatManager> chat;
        std::shared_ptr<P> lobby;
        std::vector<std::string> sent;  // "kind>receiver"
        std::vector<P::LobbyDuel> duels;
    };

    void SetUp() override {
        GameScreenTest::SetUp();
        LarkChatDatabase::resetSharedInstance();
        relay.pointSettingsHere();
        service = std::make_shared<ScriptedGameCenter>();
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        ASSERT_TRUE(test::serveSharedRankingManager(server));
        server.addPlayer("G:alice", 900);
        server.addPlayer("G:bob", 1300, "fb-bob");
        service->setPlayer({"G:alice", "Alice"});
        service->setPlayer({"G:bob", "Bob"});
        W::setNtpOffset(0.0);
        RecordsManager::sharedRecordsManager().setMultiplayer_alias("Me");
        RecordsManager::sharedRecordsManager().setMultiplayer_trophies(1000);
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        // A static counter, so a count left by an earlier test would carry over into this one.
        P::rejectionsCounter = 0;
        // The sides are built last, once the settings, the match layer and the ranking server they
        // depend on are in place.
        a = &side("alice");
        b = &side("bob");
    }
    void TearDown() override {
        NotificationBannerView::reset();
        GameAnalytics::setListener(nullptr);
        // The callbacks given to the relay hold raw Side pointers, so the relay lets go of them
        // before the sides are destroyed.
        relay.forget();
        sides.clear();
        server.stop();
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        LarkChatDatabase::resetSharedInstance();
        W::reset();
        Settings::reset();
        GameScreenTest::TearDown();
    }

    // Builds a Side and returns a reference that stays valid for the whole test. The callbacks
    // capture the raw pointer, which survives the move into the vector and any later growth,
    // because only the unique_ptr moves and not the Side itself.
    Side& side(const std::string& id) {
        auto s = std::make_unique<Side>();
        Side* self = s.get();
        s->id = id;
        s->chat = relay.connect(id, [self](const test::ScriptedChatRelay::Sent& sent) {
            self->sent.push_back(sent.kind + ">" + sent.receiver);
        });
        s->lobby = std::make_shared<P>();
        s->lobby->setChatManager(s->chat.get());
        // Asked for before notifications are observed, since the challenge panels are laid over
        // this view.
        s->lobby->view();
        s->lobby->observeChallengeNotifications(true);
        // Stands in for the screen change: a started duel is only recorded, so a test can check
        // its opponent.
        s->lobby->setDuelStarter([self](const P::LobbyDuel& duel, ViewController*) { self->duels.push_back(duel); });
        sides.push_back(std::move(s));
        return *self;
    }
    // One call also carries the replies sent while it runs: in the newcomer test it brings Carol's
    // invitation to Alice and Alice's refusal back to Carol.
    void deliver() { relay.deliver(); }
    // Slot 1 of `s` holds `other` as a free real opponent.
    void offer(Side& s, const std::string& other, const std::string& name, int dif = 1) {
        LobbyOpponent& slot = s.lobby->slot(1);
        // Clears the whole entry first, so nothing from an earlier occupant of the slot remains in
        // the fields not set below.
        slot = LobbyOpponent{};
        slot.name = name;
        slot.gcID = "G:" + other;
        slot.dif = dif;
        // Differs on purpose from the ranking server's 1300 for Bob, so a test can tell which of
        // the two the lobby ends up using.
        slot.trophy = 1100;
        slot.isBot = false;
        slot.isStillOnline = true;
    }
    // Leaves gcID and isBot at their defaults; challengePlayer2 treats such an entry as a bot and
    // sends no chat message.
    void offerBot(Side& s, int dif) {
        LobbyOpponent& slot = s.lobby->slot(2);
        slot = LobbyOpponent{};
        slot.name = "Rusty Falcon";
        slot.dif = dif;
        slot.trophy = 777;
    }
    bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }
    // A panel counts as shown when it is a direct child of the lobby's view; a dismissed one has
    // no superview.
    static bool over(const std::shared_ptr<View>& panel, const Side& s) {
        return panel->superview() == s.lobby->view().get();
    }
    // Looks at the analytics events, not at the chat messages, which are in Side::sent.
    bool sent(const std::string& name) const { return std::count(events.begin(), events.end(), name) > 0; }

    test::ScriptedChatRelay relay;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
    std::shared_ptr<ScriptedGameCenter> service;
    // Holds pointers and not Side values, so that a, b and the references returned by side() stay
    // valid when a third side is added.
    std::vector<std::unique_ptr<Side>> sides;
    std::vector<std::string> events;
    // Not owned: a and b point into sides and dangle once TearDown clears it.
    Side* a = nullptr;
    Side* b = nullptr;
};

TEST_F(ProfileViewControllerChallengeIntegrationTest, ADeclineShowsItsTextForThreeSecondsThenTheLobbyComesBack) {
    offer(*a, "bob", "Bob");
    a->lobby->challengePlayer1();
    EXPECT_EQ(a->lobby->matchState(), P::MatchStateWaitingAnswer);
    // The "G:" prefix of the slot's gcID is dropped; chat identifiers are the bare id.
    EXPECT_EQ(a->lobby->matchGamecenterFriendID, "bob");
    EXPECT_EQ(a->sent, (std::vector<std::string>{"match_invite_reccomended>bob"}));
    EXPECT_EQ(a->lobby->labelWaitingChallengedFriendAnswer->text(), "Waiting for Bob...");
    EXPECT_TRUE(over(a->lobby->viewWaitingChallengedFriendAnswer, *a));
    // Counted as soon as the challenge goes out, before any answer.
    EXPECT_EQ(P::rejectionsCounter, 1);
    // A real opponent leaves the bot's trophies at -1, so 0 can still be a bot's true count.
    EXPECT_EQ(a->lobby->botTrophy, -1);
    deliver();
    // Bob sees the challenge, then who it is from.
    EXPECT_EQ(b->lobby->matchState(), P::MatchStateChallenged);
    EXPECT_TRUE(over(b->lobby->viewChallenge, *b));
    EXPECT_EQ(b->lobby->labelChallenge->text(), "You have been challenged!");
    // The trophy picture stays hidden until the challenger's record has arrived, so no empty count
    // is shown beside it.
    EXPECT_TRUE(b->lobby->imageViewInviteTrophy->isHidden());
    ASSERT_TRUE(waitFor([&] { return b->lobby->labelInviteAlias->text() == "Alice"; }));
    EXPECT_EQ(b->lobby->labelInviteTrophy->text(), "900");
    EXPECT_FALSE(b->lobby->imageViewInviteTrophy->isHidden());

    b->lobby->challengeDecline();
    EXPECT_EQ(b->lobby->matchState(), P::MatchStateIdle);
    EXPECT_EQ(b->lobby->viewChallenge->superview(), nullptr);
    deliver();
    EXPECT_EQ(a->lobby->labelWaitingChallengedFriendAnswer->text(), "Bob declined the challenge!");
    // The state is free again at once, although the panel with the refusal stays up for three more
    // seconds.
    EXPECT_EQ(a->lobby->matchState(), P::MatchStateIdle);
    EXPECT_TRUE(a->lobby->matchGamecenterFriendID.empty());
    // 2.9 s and then 0.2 s more put the checks at 2.9 and 3.1 s, on either side of the 3 s limit.
    advance(2.9);
    EXPECT_TRUE(over(a->lobby->viewWaitingChallengedFriendAnswer, *a));
    advance(0.2);
    EXPECT_EQ(a->lobby->viewWaitingChallengedFriendAnswer->superview(), nullptr);
    // Nothing more is sent after the decline: the 30 s withdrawal was cancelled.
    advance(30);
    // A withdrawal still pending would have added match_canceled_reccomended>bob by now, 33.1 s
    // after the challenge.
    EXPECT_EQ(a->sent, (std::vector<std::string>{"match_invite_reccomended>bob"}));
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, NoAnswerInThirtySecondsWithdrawsTheChallenge) {
    offer(*a, "bob", "Bob");
    a->lobby->challengePlayer1();
    deliver();
    ASSERT_EQ(b->lobby->matchState(), P::MatchStateChallenged);
    advance(29.9);
    EXPECT_EQ(a->lobby->matchState(), P::MatchStateWaitingAnswer);
    advance(0.2);
    EXPECT_EQ(a->sent.back(), "match_canceled_reccomended>bob");
    // The challenger reads the same text as after a real refusal, though Bob never answered.
    EXPECT_EQ(a->lobby->labelWaitingChallengedFriendAnswer->text(), "Bob declined the challenge!");
    EXPECT_EQ(a->lobby->matchState(), P::MatchStateIdle);
    // Bob's panel goes with the withdrawal; a late accept does nothing.
    deliver();
    EXPECT_EQ(b->lobby->matchState(), P::MatchStateIdle);
    EXPECT_EQ(b->lobby->viewChallenge->superview(), nullptr);
    // Emptied so that the check below sees only what the late accept sends.
    b->sent.clear();
    b->lobby->challengeAccept();
    EXPECT_TRUE(b->sent.empty());
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, ANewcomerIsDeclinedWhileTheLobbyWaitsForAnAnswer) {
    Side& c = side("carol");
    offer(*a, "bob", "Bob");
    a->lobby->challengePlayer1();
    relay.drop();  // Bob never hears it
    offer(c, "alice", "Alice");
    c.lobby->challengePlayer1();
    deliver();
    EXPECT_EQ(a->sent.back(), "match_reject_reccomended>carol");
    EXPECT_EQ(a->lobby->matchState(), P::MatchStateWaitingAnswer);
    // The refusal to Carol must not disturb the pending challenge: Alice still waits for Bob, and
    // no challenge panel comes up over her lobby.
    EXPECT_EQ(a->lobby->matchGamecenterFriendID, "bob");
    EXPECT_EQ(a->lobby->viewChallenge->superview(), nullptr);
    EXPECT_EQ(c.lobby->labelWaitingChallengedFriendAnswer->text(), "Alice declined the challenge!");
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, AnAgreedChallengeSearchesBothMatchesInTheTokensGroup) {
    offer(*a, "bob", "Bob");
    a->lobby->challengePlayer1();
    deliver();
    b->lobby->challengeAccept();
    // One for Alice's challenge and one for Bob's acceptance, as both lobbies share the static
    // counter.
    EXPECT_EQ(P::rejectionsCounter, 2);
    EXPECT_TRUE(sent("MULTIPLAYER_RECCOMENDED - Jogador aceitou desafio de adversario sugerido."));
    deliver();  // the acceptance, then the acknowledgement with the token
    for (Side* s : {a, b}) {
        EXPECT_EQ(s->lobby->matchState(), P::MatchStateStarting) << s->id;
        EXPECT_TRUE(over(s->lobby->viewMatchStarting, *s)) << s->id;
    }
    EXPECT_EQ(a->lobby->labelMatchStarting->text(), "Loading friend data...");
    // One match request from each side, sent only after the opponent's data has come from the
    // server. Their order does not matter, because the checks below only compare the two groups
    // with each other.
    ASSERT_TRUE(waitFor([&] { return service->requests().size() == 2; }));
    const uint32_t token = service->requests()[0].playerGroup;
    EXPECT_EQ(service->requests()[1].playerGroup, token);
    EXPECT_GE(token, 1000u);
    EXPECT_EQ(a->lobby->labelMatchStarting->text(), "Starting match with Bob...");
    EXPECT_EQ(b->lobby->labelMatchStarting->text(), "Starting match with Alice...");
    // Taken from the ranking server, not from the 1100 of the offered slot.
    EXPECT_EQ(a->lobby->opponentTrophy, 1300);
    EXPECT_EQ(a->lobby->opponentDif, 2);  // own 1000 (c = 500): above 550 similar, above 950 harder
    // Alice's 900 lies between 551 and 950, the similar range for own trophies of 1000, while
    // Bob's 1300 is above 950 and gives 2.
    EXPECT_EQ(b->lobby->opponentDif, 1);
    EXPECT_EQ(a->lobby->opponentFBid, "fb-bob");
    EXPECT_EQ(a->lobby->labelChallengeFriendAlias->text(), "Bob");
    EXPECT_EQ(a->lobby->labelChallengePlayerAlias->text(), "Me");
    EXPECT_EQ(a->lobby->labelChallengeFriendTrophy->text(), "1300");
    // A connection error on A's side stops the search and forgets the challenge.
    a->lobby->handleMatchConnectionError();
    EXPECT_EQ(service->cancelCalls(), 1);
    EXPECT_EQ(a->lobby->viewMatchStarting->superview(), nullptr);
    EXPECT_FALSE(a->lobby->friendMatchMaker()->hasMatchInviteWithPlayerID("bob"));
    // A withdrawal now is ignored; the duel starts against the real player.
    b->lobby->handleMatchCancel("alice");
    // Once the match is being set up, a cancel no longer returns the lobby to idle, so the duel
    // can still start.
    EXPECT_EQ(b->lobby->matchState(), P::MatchStateStarting);
    b->lobby->startGame();
    ASSERT_EQ(b->duels.size(), 1u);
    EXPECT_FALSE(b->duels[0].withBot);
    EXPECT_FALSE(b->lobby->isActive());
    EXPECT_FALSE(b->lobby->friendMatchMaker()->hasMatchInviteWithPlayerID("alice"));
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, ARankingErrorWhileSettingUpGoesBackAfterThreeSeconds) {
    server.setMode(test::RankingServer::Mode::ServerError);
    // Enters at the point where a token is already agreed, so no chat exchange is needed to reach
    // the ranking request.
    a->lobby->startMatchWithFriendGamecenterIDWithToken("bob", 4242);
    ASSERT_TRUE(waitFor([&] { return a->lobby->labelMatchStarting->text() == "Connection error!"; }));
    advance(2.9);
    EXPECT_TRUE(over(a->lobby->viewMatchStarting, *a));
    advance(0.2);
    EXPECT_EQ(a->lobby->viewMatchStarting->superview(), nullptr);
    // The opponent's record is needed before the search, so its failure means no match was ever
    // requested.
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, ABotChallengeKeepsItsDelaysAndStartsADuelAgainstTheBot) {
    offerBot(*a, 2);
    a->lobby->challengePlayer2();
    EXPECT_TRUE(a->sent.empty());
    // Only challenges involving real players are counted.
    EXPECT_EQ(P::rejectionsCounter, 0);
    // The waiting panel is up, but the match state stays idle, since no chat answer is expected.
    EXPECT_EQ(a->lobby->matchState(), P::MatchStateIdle);
    EXPECT_EQ(a->lobby->labelWaitingChallengedFriendAnswer->text(), "Waiting for Rusty Falcon...");
    // Time in steps of 10 ms until the predicate holds.
    auto until = [&](const std::function<bool()>& done) {
        // Returns the time waited, to within one step. A predicate that never holds ends the loop
        // at about 20 s, which then fails the upper bounds below.
        double waited = 0;
        while (!done() && waited < 20) advance(0.01), waited += 0.01;
        return waited;
    };
    const double accepted = until([&] { return a->lobby->viewMatchStarting->superview() != nullptr; });
    // The acceptance delay lies between 3 and 8 s; the bounds leave one 10 ms step of slack at
    // each end for the stepping and rounding.
    EXPECT_GE(accepted, 2.99);
    EXPECT_LT(accepted, 8.01);
    EXPECT_EQ(a->lobby->viewWaitingChallengedFriendAnswer->superview(), nullptr);
    EXPECT_EQ(a->lobby->labelMatchStarting->text(), "Challenge accepted!");
    EXPECT_EQ(a->lobby->labelChallengeFriendAlias->text(), "Rusty Falcon");
    EXPECT_EQ(a->lobby->labelChallengeFriendTrophy->text(), "777");
    const double started = until([&] { return a->lobby->labelMatchStarting->text() != "Challenge accepted!"; });
    // The second delay, 2 to 4 s, is counted from the acceptance, because until() starts again
    // from zero.
    EXPECT_GE(started, 1.99);
    EXPECT_LT(started, 4.01);
    EXPECT_EQ(a->lobby->labelMatchStarting->text(), "Starting match with Rusty Falcon...");
    // From here on the player can no longer back out of the duel.
    EXPECT_FALSE(a->lobby->buttonBackMatchStarting->isEnabled());
    advance(12.0);
    ASSERT_EQ(a->duels.size(), 1u);
    EXPECT_TRUE(a->duels[0].withBot);
    EXPECT_EQ(a->duels[0].botAlias, "Rusty Falcon");
    EXPECT_EQ(a->duels[0].botLevel, 2);
    EXPECT_EQ(a->duels[0].botTrophies, 777);
    EXPECT_TRUE(a->sent.empty());
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, ReturningToTheRoomCancelsThePendingBotSteps) {
    offerBot(*a, 0);
    a->lobby->challengePlayer2();
    EXPECT_TRUE(a->lobby->isWaitingForBot());
    a->lobby->deactivate();
    // Outlasts the longest acceptance delay (8 s) and the longest starting delay (4 s) together,
    // so a step left pending would have shown the starting panel.
    advance(20);
    EXPECT_FALSE(a->lobby->isWaitingForBot());
    EXPECT_TRUE(a->duels.empty());
    EXPECT_EQ(a->lobby->viewMatchStarting->superview(), nullptr);
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, AChallengeToALobbyNotInUseShowsTheBanner) {
    offer(*a, "bob", "Bob");
    a->lobby->challengePlayer1();
    deliver();
    NotificationBannerView* banner = NotificationBannerView::visibleBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), "You have just been challenged");
    EXPECT_EQ(banner->detail(), "Check it out!");
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, OpponentStatsFollowTheDifficultyByTwoLevels) {
    auto& r = RecordsManager::sharedRecordsManager();
    // Member function pointers set all nine items to level 5, so every stat starts from the same
    // level whichever items it uses.
    for (auto set : {&RecordsManager::setLevel_item1, &RecordsManager::setLevel_item2, &RecordsManager::setLevel_item3,
                     &RecordsManager::setLevel_item4, &RecordsManager::setLevel_item5, &RecordsManager::setLevel_item6,
                     &RecordsManager::setLevel_item7, &RecordsManager::setLevel_item8, &RecordsManager::setLevel_item9})
        (r.*set)(5);
    struct Case {
        P::Stat stat;
        // The values fit a fixed gain per level with the fraction dropped. Zoom, one item at 18.75
        // a level, gives 75, 112 (from 112.5) and 150 for 4, 6 and 8 levels; armor, two items at
        // 23.4375, gives 234, 281 and 328 for 10, 12 and 14.
        int lower, equal, higher;  // d = 0, 1, 2 with r = 0
    };
    // Level sums 6 (one item) or 12 (two) at d = 1; two levels less or more otherwise.
    for (const Case& c : {Case{P::Zoom, 75, 112, 150}, Case{P::Movement, 87, 131, 175}, Case{P::Armor, 234, 281, 328},
                          Case{P::Firepower, 112, 168, 225}, Case{P::Precision, 203, 243, 284},
                          Case{P::Toughness, 100, 150, 200}}) {
        // At equal difficulty with no offset, the opponent's value must be exactly the player's
        // own.
        EXPECT_EQ(P::opponentStatValue(c.stat, 1, 0), P::statValue(c.stat)) << c.stat;
        EXPECT_EQ(P::opponentStatValue(c.stat, 0, 0), c.lower) << c.stat;
        EXPECT_EQ(P::opponentStatValue(c.stat, 1, 0), c.equal) << c.stat;
        EXPECT_EQ(P::opponentStatValue(c.stat, 2, 0), c.higher) << c.stat;
    }
    // Never below one level.
    r.setLevel_item2(0);
    // Item level 0 counts as one level, and both d = 0 and r = -2 would pull it below that; it is
    // held at one, and 18.75 is cut to 18.
    EXPECT_EQ(P::opponentStatValue(P::Zoom, 0, -2), 18);
    EXPECT_DOUBLE_EQ(P::comparisonBarWidth(600, 600), 91.0);
    EXPECT_DOUBLE_EQ(P::comparisonBarWidth(0, 600), 0.0);
    // The width is not proportional: half the maximum fills three quarters of the bar, 68.25 of
    // 91. A curve such as 1 - (1 - x)² gives the same three points, 0, 0.75 and 1.
    EXPECT_DOUBLE_EQ(P::comparisonBarWidth(300, 600), 91.0 * 0.75);
}

TEST_F(ProfileViewControllerChallengeIntegrationTest, TheComparisonFillsItsSixRowsOneAfterAnother) {
    auto& r = RecordsManager::sharedRecordsManager();
    r.setLevel_item8(31);  // firepower at its maximum: a full bar
    // The opponent is set by hand, so the comparison runs without a challenge and its delays.
    a->lobby->opponentIsBot = true;
    a->lobby->botAlias = "Rusty Falcon";
    a->lobby->botDif = 1;
    a->lobby->botTrophy = 10;
    a->lobby->updatePlayersStats();
    const size_t fire = P::Firepower, zoom = P::Zoom;
    EXPECT_EQ(a->lobby->challengePointsPlayer[fire]->text(), "900");
    // What is drawn starts from nothing; the rows after the first have not begun.
    EXPECT_FLOAT_EQ(a->lobby->challengePointsPlayer[fire]->presentationState().alpha, 0);
    EXPECT_FLOAT_EQ(a->lobby->challengeRectPlayer[fire]->presentationState().frame().size.width, 0);
    EXPECT_FLOAT_EQ(a->lobby->challengePointsPlayer[zoom]->alpha(), 0);
    EXPECT_FLOAT_EQ(a->lobby->challengeRectFriend[zoom]->frame().size.width, 0);
    advance(0.75);
    EXPECT_FLOAT_EQ(a->lobby->challengePointsPlayer[fire]->alpha(), 1);
    EXPECT_FLOAT_EQ(a->lobby->challengeRectPlayer[fire]->frame().size.width, 91);
    EXPECT_FLOAT_EQ(a->lobby->challengePointsFriend[zoom]->alpha(), 0);  // the last row waits its turn
    // Five more rows at 0.7 s each, plus a margin; together with the 0.75 s above that makes 4.35
    // s, past the end of the sixth row at 4.2 s.
    advance(0.7 * 5 + 0.1);
    for (P::Stat stat : P::kComparisonOrder) {
        const size_t s = stat;
        EXPECT_FLOAT_EQ(a->lobby->challengePointsFriend[s]->alpha(), 1) << s;
        // The expected width is worked out from the number on the label, so the check does not
        // depend on the bot's exact levels.
        const int theirs = std::atoi(a->lobby->challengePointsFriend[s]->text().c_str());
        EXPECT_NEAR(a->lobby->challengeRectFriend[s]->frame().size.width,
                    P::comparisonBarWidth(theirs, P::statMaximum(stat)), 0.01)
            << s;
    }
}

}  // namespace
}  // namespace qm
