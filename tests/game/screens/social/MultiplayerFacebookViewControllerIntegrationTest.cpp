// The play-with-friends screen: two players' screens challenging each other over
// chat clients whose stanzas the test delivers (a third player with a bare
// matchmaker), the loopback ranking server answering the friend look-ups, and the
// virtual clock for the match start; the analytics buckets; this screen's energy text.
#include "game/screens/social/MultiplayerFacebookViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/ChallengeRecorder.h"
#include "support/GameScreenTest.h"
#include "support/RankingServer.h"
#include "support/ScriptedChatRelay.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

using M = MultiplayerFacebookViewController;
using W = WeaponUpgradeParameters;

// Two screens are driven in one process, each built on its own chat manager, and both managers
// hang on one relay. A test acts on one screen or on a matchmaker, calls deliver() so that the
// other side hears of it, and then reads the match state, the overlays and the labels. Answers
// from the ranking server are waited for on the run loop, while the match timers move only with
// advance(). Records, game centre, ranking manager and settings are process-wide, so SetUp
// replaces them and TearDown puts them back, releasing the screens before the chat managers they
// point to.
class MultiplayerFacebookViewControllerIntegrationTest : public test::GameScreenTest {
protected:
    struct Player {
        std::string id;
        std::unique_ptr<LarkChatManager> chat;
    };

    void SetUp() override {
        GameScreenTest::SetUp();
        // The database is shared by the whole process, so it is emptied before the first client
        // connects; otherwise chats of an earlier test could be found here.
        LarkChatDatabase::resetSharedInstance();
        relay.pointSettingsHere();
        service = std::make_shared<ScriptedGameCenter>();
        // The scripted service is installed before the singleton is reset, so that an instance
        // made from here on finds this one.
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, which is why
        // TearDown only resets the players and screens and never dereferences them.
        ASSERT_TRUE(test::serveSharedRankingManager(ranking));
        // The ranking ids carry a "G:" prefix that the chat ids lack. Bob's third argument comes
        // back later as matchFacebookFriendID, and Carol gets no record at all.
        ranking.addPlayer("G:alice", 1200);
        ranking.addPlayer("G:bob", 900, "5551");
        // An event is stored as its name, followed by a space and the time bucket when its
        // parameters hold one, so a test can compare name and bucket as one string. The type is
        // checked before the look-up because an event may come without a dictionary.
        GameAnalytics::setListener([this](const std::string& name, const Value& p) {
            events.push_back(name + (p.isDictionary() && p.contains("tempo gasto buscando partida")
                                         ? " " + p["tempo gasto buscando partida"].asString()
                                         : std::string()));
        });
        // Each knows the other as a friend added after a duel.
        auto friendNamed = [](const char* id, const char* name) {
            auto c = Contact::contactWithId(id);
            c->setName(name);
            return c;
        };
        // Both screens read this one list, so it must hold Alice as well: Bob's screen takes the
        // name "Alice" for its challenge text from here.
        RecordsManager::sharedRecordsManager().setAddedFriendsContactList(
            {friendNamed("alice", "Alice"), friendNamed("bob", "Bob"), friendNamed("carol", "Carol")});
        RecordsManager::sharedRecordsManager().setMultiplayer_gamecenterID("G:alice");
        a = &player("alice");
        b = &player("bob");
        c = &player("carol");
        // Carol has a matchmaker but no screen; the recorder notes the calls she gets back, such
        // as "reject".
        carol.attach(FriendMatchMakerParentKind::FriendsScreen, *c->chat);
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        // The screen is given a bare pointer, so the player's chat manager has to outlive it.
        screenA = std::make_shared<M>(a->chat.get());
        // The hook stands in for the duel and records the parent it was given, so a start can be
        // counted without opening a duel screen.
        screenA->setStartDuelHook([this](ViewController* parent) { duelsStarted.push_back(parent); });
        screenB = std::make_shared<M>(b->chat.get());
        root->presentViewController(screenA, false);
        // Only Alice's screen is presented. Asking Bob's for its view is enough to build the
        // labels and overlays that the tests read.
        screenB->view();
        advance(0.5);
        ASSERT_EQ(screenA->loadError(), "");
    }
    void TearDown() override {
        // The window lets go of the root first, so that the resets below drop the last references
        // held here while the chat managers still exist.
        window->setRootViewController(nullptr);
        screenA.reset();
        screenB.reset();
        root.reset();
        carol.maker.reset();
        // The recorder is registered by its address and is a plain member of the fixture, so the
        // centre must forget it before the fixture is destroyed.
        NotificationCenter::defaultCenter().removeObserver(&carol);
        relay.forget();
        players.clear();
        ranking.stop();
        // The listener captures this fixture; left in place, the next event would write into a
        // destroyed object.
        GameAnalytics::setListener(nullptr);
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        LarkChatDatabase::resetSharedInstance();
        // Undoes the time offset that the energy test sets, so that it does not reach later tests.
        W::reset();
        Settings::reset();
        GameScreenTest::TearDown();
    }

    // The vector holds owning pointers, so the returned reference stays valid when a later player
    // makes the vector grow. That is what lets a, b and c be kept as plain pointers.
    Player& player(const std::string& id) {
        auto p = std::make_unique<Player>();
        Player* self = p.get();
        p->id = id;
        p->chat = relay.connect(id);
        players.push_back(std::move(p));
        return *self;
    }
    void deliver() { relay.deliver(); }
    // Runs the main loop until the label reads exactly this text and gives false if the limit of
    // 10 passes first. It is needed because the look-up is a real request to the loopback server,
    // which advancing the virtual clock does not answer.
    bool waitForLabel(M& screen, const std::string& text) {
        return RunLoop::main().runUntil([&] { return screen.labelMatchStarting->text() == text; }, 10);
    }
    // The whole string must match, so an event logged with a time bucket is found only when the
    // bucket is part of the name asked for.
    bool sent(const std::string& name) const { return std::count(events.begin(), events.end(), name) > 0; }

    // Members are destroyed in reverse order, so the relay declared here outlives the players
    // connected to it.
    test::ScriptedChatRelay relay;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
    std::shared_ptr<ScriptedGameCenter> service;
    std::vector<std::unique_ptr<Player>> players;
    Player* a = nullptr;
    Player* b = nullptr;
    Player* c = nullptr;
    test::ChallengeRecorder carol;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<M> screenA, screenB;
    std::vector<ViewController*> duelsStarted;
    std::vector<std::string> events;
};

TEST_F(MultiplayerFacebookViewControllerIntegrationTest, AChallengeFromASecondFriendWhileWaitingIsRefusedSilently) {
    // The state and the overlay change at once, while the invitation still waits in the relay.
    // Carol's is queued behind it, so it reaches Alice when she is already waiting for an answer.
    screenA->invitePlayer("bob");
    EXPECT_EQ(screenA->matchState(), M::MatchStateWaitingAnswer);
    EXPECT_TRUE(screenA->isShowingWaiting());
    EXPECT_EQ(screenA->labelWaitingChallengedFriendAnswer->text(), "Waiting for Bob...");
    EXPECT_TRUE(sent("MULTIPLAYER - Jogador desafiou amigo via chat/Facebook."));
    ASSERT_TRUE(carol.maker->sendMatchInvitationToWithMessage("alice", "Carol wants to play now!"));
    // One delivery covers the round trip: Carol's invitation goes to Alice and the refusal comes
    // back to Carol.
    deliver();
    // Carol hears the refusal; Alice still waits for Bob and sees nothing of Carol.
    EXPECT_EQ(carol.calls, (std::vector<std::string>{"reject"}));
    EXPECT_FALSE(screenA->isShowingChallenge());
    EXPECT_TRUE(screenA->isShowingWaiting());
    EXPECT_EQ(screenA->matchGamecenterFriendID(), "bob");
    EXPECT_EQ(screenA->labelWaitingChallengedFriendAnswer->text(), "Waiting for Bob...");
    // Bob's screen shows Alice's challenge (his list knows the player by his chat identity, so
    // the one record of this process, which names Alice, does not keep her out of it).
    EXPECT_TRUE(screenB->isShowingChallenge());
    EXPECT_EQ(screenB->labelChallenge->text(), "Alice challenged you!");
    EXPECT_EQ(screenB->matchState(), M::MatchStateChallenged);
}

TEST_F(MultiplayerFacebookViewControllerIntegrationTest, AnotherFriendsWithdrawalIsIgnoredAndTheChallengersOwnClosesTheOverlay) {
    ASSERT_TRUE(screenB->friendMatchMaker()->sendMatchInvitationToWithMessage("alice", "Bob wants to play now!"));
    deliver();
    ASSERT_TRUE(screenA->isShowingChallenge());
    EXPECT_EQ(screenA->matchGamecenterFriendID(), "bob");
    // Carol challenges (refused, Alice is busy) and withdraws; Alice's overlay stays on Bob's.
    ASSERT_TRUE(carol.maker->sendMatchInvitationToWithMessage("alice", "x"));
    deliver();
    carol.maker->cancelInvite();
    deliver();
    // The handler is also called directly, so the screen's own comparison of the sender with the
    // current challenger is tested even if the matchmaker passes on no withdrawal from a refused
    // player.
    screenA->handleMatchCancel("carol");
    EXPECT_TRUE(screenA->isShowingChallenge());
    EXPECT_EQ(screenA->matchState(), M::MatchStateChallenged);
    EXPECT_EQ(screenA->labelChallenge->text(), "Bob challenged you!");
    // The same challenge heard a second time keeps the overlay rather than refusing it.
    screenA->handleMatchInvite("bob");
    EXPECT_TRUE(screenA->isShowingChallenge());
    // The invitation must still be held by the matchmaker too; an open overlay alone would not
    // show that the repeat left it intact.
    EXPECT_TRUE(screenA->friendMatchMaker()->hasMatchInviteWithPlayerID("bob"));
    // Bob withdraws: the overlay closes and Alice is free again.
    screenB->friendMatchMaker()->cancelInvite();
    deliver();
    EXPECT_FALSE(screenA->isShowingChallenge());
    EXPECT_EQ(screenA->matchState(), M::MatchStateIdle);
    // The friend's id is cleared together with the state, so no old challenger is left to be
    // compared with the next one.
    EXPECT_TRUE(screenA->matchGamecenterFriendID().empty());
}

TEST_F(MultiplayerFacebookViewControllerIntegrationTest, ADeclineShowsItsTextAndLeavesTheWaitingOverlayOpen) {
    screenA->invitePlayer("bob");
    deliver();
    ASSERT_TRUE(screenB->isShowingChallenge());
    screenB->challengeDecline();
    EXPECT_FALSE(screenB->isShowingChallenge());
    EXPECT_EQ(screenB->matchState(), M::MatchStateIdle);
    deliver();
    EXPECT_EQ(screenA->labelWaitingChallengedFriendAnswer->text(), "Bob declined the challenge!");
    EXPECT_TRUE(screenA->isShowingWaiting());
    // State and overlay part ways here: the match is already idle while the waiting overlay stays
    // up to show the answer.
    EXPECT_EQ(screenA->matchState(), M::MatchStateIdle);
    // Half a minute of virtual time shows that no timer closes this overlay, unlike the connection
    // error, which goes after 3 s.
    advance(30);
    EXPECT_TRUE(screenA->isShowingWaiting()) << "open until the player closes it";
    EXPECT_EQ(screenA->labelWaitingChallengedFriendAnswer->text(), "Bob declined the challenge!");
    screenA->cancelChallenge();
    EXPECT_FALSE(screenA->isShowingWaiting());
    // A challenge may be sent again.
    screenA->invitePlayer("bob");
    EXPECT_EQ(screenA->matchState(), M::MatchStateWaitingAnswer);
}

TEST_F(MultiplayerFacebookViewControllerIntegrationTest, AnAcceptedChallengeStartsFourSecondsAfterTheFriendConnectsWithBackHeldTwelve) {
    screenA->invitePlayer("bob");
    deliver();
    ASSERT_TRUE(screenB->isShowingChallenge());
    screenB->challengeAccept();
    EXPECT_FALSE(screenB->isShowingChallenge());
    EXPECT_EQ(screenB->matchState(), M::MatchStateChallenged) << "until the start arrives";
    deliver();
    deliver();
    ASSERT_EQ(screenA->matchState(), M::MatchStateStarting);
    EXPECT_EQ(screenB->matchState(), M::MatchStateStarting);
    EXPECT_TRUE(screenA->isShowingMatchStarting());
    EXPECT_FALSE(screenA->isShowingWaiting());
    // The friend's record arrives (at once when his row has fetched it): the search runs in
    // the token's group.
    ASSERT_TRUE(waitForLabel(*screenA, "Starting match with Bob...")) << screenA->labelMatchStarting->text();
    EXPECT_TRUE(service->searching());
    // The id comes from the ranking record that SetUp gave Bob, so this waits for the server's
    // answer and not for a chat stanza.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return screenA->matchFacebookFriendID() == "5551"; }, 10))
        << screenA->matchFacebookFriendID();
    EXPECT_TRUE(screenA->buttonBackMatchStarting->isEnabled());

    advance(12.0);  // 12 s on the overlay before the friend connects
    // The connection is reported by hand, as the scripted service has no real friend joining. From
    // this call run both the 4 s to the start and the 12 s for which the back button is held.
    screenA->playerConnected("bob");
    EXPECT_FALSE(screenA->buttonBackMatchStarting->isEnabled());
    advance(3.9);
    EXPECT_TRUE(duelsStarted.empty());
    screenA->goBackMatchStarting();  // held: the back button is disabled
    EXPECT_TRUE(screenA->isShowingMatchStarting());
    // 3.9 s plus 0.2 s passes the 4 s mark, so exactly one duel has started by now.
    advance(0.2);
    ASSERT_EQ(duelsStarted.size(), 1u);
    EXPECT_EQ(duelsStarted[0], screenA.get());
    EXPECT_FALSE(screenA->isActive());
    // The bucket counts from the opening of the overlay: 12 s before the connection and 4 s after
    // it make 16 s, hence "15 a 20 segundos". Counted from the connection, 4 s would fall into "3
    // a 6 segundos".
    EXPECT_TRUE(sent("MULTIPLAYER - Jogador iniciou partida com amigo via chat/Facebook. 15 a 20 segundos"));
    EXPECT_FALSE(screenA->friendMatchMaker()->hasMatchInviteWithPlayerID("bob"));
    EXPECT_FALSE(screenA->buttonBackMatchStarting->isEnabled());
    // The start of the duel does not release the button: 3.9 + 0.2 + 7.8 is 11.9 s, and the next
    // 0.2 s passes 12.
    advance(7.8);  // 11.9 s after the connection
    EXPECT_FALSE(screenA->buttonBackMatchStarting->isEnabled());
    advance(0.2);
    EXPECT_TRUE(screenA->buttonBackMatchStarting->isEnabled());
}

TEST_F(MultiplayerFacebookViewControllerIntegrationTest, BackOnTheStartingOverlayCallsTheDuelOffAndAnUnknownFriendIsAConnectionError) {
    // The start is called directly with a token, without any challenge over chat, so only the
    // look-up and the search are involved.
    screenA->startMatchWithFriendGamecenterIDWithToken("bob", 4242);
    ASSERT_TRUE(waitForLabel(*screenA, "Starting match with Bob..."));
    // No friend has connected yet, so the button still works, and going back must end the search
    // as well as close the overlay.
    screenA->goBackMatchStarting();
    EXPECT_FALSE(screenA->isShowingMatchStarting());
    EXPECT_FALSE(service->searching());

    // No record for the friend: "Connection error!", and 3 s later the overlay closes.
    screenA->startMatchWithFriendGamecenterIDWithToken("nobody", 4243);
    ASSERT_TRUE(waitForLabel(*screenA, "Connection error!"));
    advance(2.9);
    EXPECT_TRUE(screenA->isShowingMatchStarting());
    advance(0.2);
    EXPECT_FALSE(screenA->isShowingMatchStarting());
    EXPECT_TRUE(duelsStarted.empty());
}

// Each lower bound belongs to its own bucket: 2.99 is still "0 a 3 segundos" but 3 is "3 a 6
// segundos", and 20 and 60 likewise open the next one. Both functions are static, so no fixture is
// needed.
TEST(MultiplayerFacebookBuckets, TimeSinceTheOverlayAndInvitedFriends) {
    struct TimeCase {
        double seconds;
        const char* bucket;
    } times[] = {{0, "0 a 3 segundos"},      {2.99, "0 a 3 segundos"},  {3, "3 a 6 segundos"},
                 {8, "6 a 9 segundos"},      {14, "9 a 15 segundos"},   {16, "15 a 20 segundos"},
                 {20, "20 a 30 segundos"},   {45, "30 a 60 segundos"},  {60, "60+ segundos"}};
    for (const TimeCase& t : times) EXPECT_EQ(M::timeElapsedBucket(t.seconds), t.bucket) << t.seconds;
    // Builds a reply with n recipients; for 3 it is "request=1234&to[0]=990&TO[1]=991&to[2]=992".
    // The alternating case shows that both spellings count, and the request part must not be
    // counted.
    auto recipients = [](int n) {
        std::string text = "request=1234";
        for (int i = 0; i < n; ++i) text += "&" + std::string(i % 2 ? "TO" : "to") + "[" + std::to_string(i) + "]=99" + std::to_string(i);
        return text;
    };
    struct InviteCase {
        int n;
        const char* bucket;
    } invites[] = {{7, "5 a 10 amigos"}, {3, "3 amigos"}, {11, "10+ amigos"}, {5, "5 a 10 amigos"}, {10, "5 a 10 amigos"},
                   {0, "0 amigos"}};
    // Both 5 and 10 lie inside "5 a 10 amigos", so "10+ amigos" begins only at 11.
    for (const InviteCase& i : invites) EXPECT_EQ(M::invitedFriendsBucket(recipients(i.n)), i.bucket) << i.n;
}

TEST_F(MultiplayerFacebookViewControllerIntegrationTest, TheEnergyRowCountsDownInThisScreensForm) {
    RecordsManager& r = RecordsManager::sharedRecordsManager();
    W::setNtpOffset(0.0);
    r.setEnergy(5);
    // One energy takes 600 s. Of the 655 s gone, 600 turn 5 into 6 and the remaining 55 leave 545
    // s, shown as "9min 5s".
    r.setFirst_energy_used_time(Clock::shared().now() - 655);
    screenA->setTimerEnergy();
    EXPECT_EQ(r.energy(), 6);
    EXPECT_EQ(screenA->labelEnergyTime->text(), "9min 5s");
    EXPECT_FALSE(screenA->labelMoreIn->isHidden());
    // With 6 energies the icons 0 to 5 are visible and those from 6 up are hidden.
    for (int i = 0; i < M::kMaxEnergy; ++i) EXPECT_EQ(screenA->energyIcons[size_t(i)]->isHidden(), i >= 6) << i;
    advance(1.0);
    EXPECT_EQ(screenA->labelEnergyTime->text(), "9min 59s");
    // The challenge is not gated on energy.
    r.setEnergy(0);
    screenA->invitePlayer("bob");
    EXPECT_EQ(screenA->matchState(), M::MatchStateWaitingAnswer);
}

}  // namespace
}  // namespace qm
