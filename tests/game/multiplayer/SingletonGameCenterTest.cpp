/*
 * Drives the Game Center singleton through sign-in, matchmaking, play and the loss of an opponent,
 * with a scripted service in place of the real one and virtual time in place of waiting. A test
 * asks the singleton for something, lets the scripted service or a scripted match answer, and
 * usually advances the clock so that the answer and the timers come through. It then compares the
 * event strings that two separate listeners wrote down, which shows who was told and in what
 * order. The singleton and the platform services are shared by the whole process, so the fixture
 * installs its own before each test and clears them afterwards.
 */
#include "game/multiplayer/SingletonGameCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/multiplayer/DelegateMultiplayerMatch.h"
#include "game/multiplayer/DelegateMultiplayerViewController.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Both listeners in one, writing down every event in the order it came.
class Listener : public DelegateMultiplayerMatch, public DelegateMultiplayerViewController {
public:
    std::vector<std::string> events;
    // The answer opponentFinished() gives when an opponent leaves. False stands for a duel still
    // running.
    bool finished = false;
    std::vector<std::vector<uint8_t>> packets;

    void inviteReceived() override { events.push_back("match:invite"); }
    // One override serves both base classes, so the text alone cannot tell which interface called.
    // The prefix comes from the listener object instead.
    void matchStarted() override { events.push_back(side_ + "started"); }
    void matchEnded() override { events.push_back("match:ended"); }
    void matchDidReceiveDataFromPlayer(GameCenterMatch*, const std::vector<uint8_t>& data,
                                       const std::string& player) override {
        events.push_back("match:data from " + player);
        packets.push_back(data);
    }
    // The question is recorded as well as answered, so a test can show that it came before
    // "match:ended".
    bool opponentFinished() override {
        events.push_back("match:finished?");
        return finished;
    }
    void connectionSuccess() override { events.push_back("screen:found"); }
    void connectionError(const GameCenterError& error) override {
        events.push_back("screen:error " + error.domain + " " + std::to_string(error.code));
    }
    void loginSuccessful() override { events.push_back("screen:login"); }
    void playerConnected(const std::string& alias) override { events.push_back("screen:player " + alias); }

    // matchStarted is on both interfaces: say which one heard it.
    void setSide(const std::string& side) { side_ = side; }

private:
    std::string side_;
};

// The match listener and the screen listener, told apart by the event names.
struct MatchSide : Listener {
    MatchSide() { setSide("match:"); }
};
struct ScreenSide : Listener {
    ScreenSide() { setSide("screen:"); }
};

class SingletonGameCenterTest : public test::VirtualTimeTest {
protected:
    // The device and the service are in place before the reset, so an instance created by the test
    // can meet only these and nothing left over from an earlier test.
    void SetUp() override {
        VirtualTimeTest::SetUp();
        device = std::make_shared<FixedDevice>();
        service = std::make_shared<ScriptedGameCenter>();
        service->setPlayer({"G:42", "Rival"});
        Platform::shared().device = device;
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
    }
    // Undoes SetUp from the inside out: the singleton goes while the platform services it works
    // with are still installed.
    void TearDown() override {
        SingletonGameCenter::resetInstance();
        Platform::reset();
        VirtualTimeTest::TearDown();
    }

    // The instance with both listeners installed, signed in.
    SingletonGameCenter& signedIn() {
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        gc.setDelegate(match);
        gc.setViewDelegate(screen);
        gc.authenticateLocalUser();
        // The clock has to move for the sign-in answer to arrive. Its "screen:login" is then
        // wiped, so the lists a test compares begin after the sign-in.
        advance(0.1);
        screen->events.clear();
        match->events.clear();
        return gc;
    }
    // Screen events come first and match events after them, whatever the real order between the
    // two was. The result is good for counting, not for checking a sequence across both listeners.
    std::vector<std::string> events() const {
        std::vector<std::string> all = screen->events;
        all.insert(all.end(), match->events.begin(), match->events.end());
        return all;
    }
    std::vector<std::string>& screenEvents() { return screen->events; }
    std::vector<std::string>& matchEvents() { return match->events; }

    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<ScriptedGameCenter> service;
    // The fixture holds both listeners for the whole test, so they stay alive and readable even
    // after the singleton has let go of its delegate.
    std::shared_ptr<MatchSide> match = std::make_shared<MatchSide>();
    std::shared_ptr<ScreenSide> screen = std::make_shared<ScreenSide>();
};

TEST_F(SingletonGameCenterTest, SignInReportsLoginWithTheGenericAvatarAndAFailureOnlyDisables) {
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    gc.setViewDelegate(screen);
    EXPECT_TRUE(gc.gameCenterAvailable());
    EXPECT_FALSE(gc.getPlayerID());
    // A refused sign-in sets the disabled flag and tells the screen nothing. The later success
    // must clear that flag again, which is why both attempts use the same instance.
    service->setAuthenticationError(GameCenterError{"offline", 3});
    gc.authenticateLocalUser();
    advance(0.1);
    EXPECT_TRUE(gc.gameCenterDisabled());
    EXPECT_TRUE(screenEvents().empty());

    service->setAuthenticationError(std::nullopt);
    gc.authenticateLocalUser();
    advance(0.1);
    EXPECT_FALSE(gc.gameCenterDisabled());
    EXPECT_EQ(screenEvents(), std::vector<std::string>{"screen:login"});
    ASSERT_TRUE(gc.getPlayerPhoto());
    EXPECT_FALSE(gc.getPlayerPhoto()->empty()) << "the generic avatar";
    EXPECT_EQ(gc.getPlayerID(), "G:1000000001");
    EXPECT_TRUE(gc.userAuthenticated());

    // Signed in already: the screen hears at once, the service is not asked again.
    gc.authenticateLocalUser();
    EXPECT_EQ(screenEvents().size(), 2u);
    // Two calls for three requests: the failed one and the successful one reached the service, the
    // third was answered from the signed-in state.
    EXPECT_EQ(service->authenticationCalls(), 2);
}

TEST_F(SingletonGameCenterTest, BelowSystemVersion41NothingIsAskedOrTold) {
    device->setSystemVersion("4.0.2");
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    gc.setViewDelegate(screen);
    gc.authenticateLocalUser();
    advance(1);
    EXPECT_FALSE(gc.gameCenterAvailable());
    EXPECT_FALSE(gc.isPlayerAuthenticated());
    EXPECT_EQ(service->authenticationCalls(), 0);
    EXPECT_TRUE(screenEvents().empty());

    // A new instance is taken for the second version, so the check does not depend on what the
    // first one remembered of "4.0.2".
    SingletonGameCenter::resetInstance();
    // The parts are compared one by one: 4 equals 4, then 10 is above 1. Read as a decimal number,
    // 4.10 would merely equal 4.1.
    device->setSystemVersion("4.10");  // numerically above 4.1
    EXPECT_TRUE(SingletonGameCenter::getInstance().gameCenterAvailable());
}

TEST_F(SingletonGameCenterTest, TierZeroSearchesWithoutAGroupAndATierIsTheGroup) {
    SingletonGameCenter& gc = signedIn();
    gc.findMatchForTier(0);
    // Ends the first search before the next, so the second request belongs to a fresh search and
    // not to one started on top of another.
    gc.cancelFindMatch();
    gc.findMatchForTier(7);
    ASSERT_EQ(service->requests().size(), 2u);
    // Group 0 is the value of a Game Center request that names no group, so tier 0 needs no case
    // of its own in the request.
    EXPECT_EQ(service->requests()[0].playerGroup, 0u);
    EXPECT_EQ(service->requests()[1].playerGroup, 7u);
    EXPECT_EQ(service->requests()[1].minPlayers, 2);
    EXPECT_EQ(service->requests()[1].maxPlayers, 2);
}

TEST_F(SingletonGameCenterTest, AMatchWithEveryoneThereIsLookedUpAtOnceWithoutAConnectionTimer) {
    SingletonGameCenter& gc = signedIn();
    // With this switch on, the service has a finish call to offer, and the singleton must use it
    // exactly once for a complete match.
    service->setOffersFinishMatchmaking(true);
    // Two by two pixels with four bytes each make the 16 bytes. The width of 2 is what later
    // proves that this photo, and not a generic avatar, was taken over.
    service->setPlayer({"G:42", "Rival"}, Image{2, 2, std::vector<uint8_t>(16, 200)});
    gc.findMatchForTier(3);
    // The first argument is the number of players still expected, the second the ids already
    // there. With 0 expected there is nobody to wait for, so no connection timer may start.
    auto found = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
    service->answerSearch(found);
    advance(0.1);
    EXPECT_FALSE(gc.isOpponentConnectionTimerRunning());
    EXPECT_FALSE(gc.isFindMatchTimerRunning());
    // The order is part of the contract: the screen hears of the match, then of its start, and
    // gets the opponent's alias last.
    EXPECT_EQ(screenEvents(), (std::vector<std::string>{"screen:found", "screen:started", "screen:player Rival"}));
    EXPECT_EQ(matchEvents(), std::vector<std::string>{"match:started"});
    EXPECT_TRUE(gc.matchStarted());
    EXPECT_EQ(gc.getFriendID(), "G:42");
    EXPECT_EQ(gc.getFriendAlias(), "Rival");
    EXPECT_EQ(gc.getFriendPhoto()->width, 2);
    EXPECT_EQ(service->finishCalls(), 1);

    const std::vector<uint8_t> packet{16, 0, 0, 0};
    gc.sendRawData(packet);
    gc.sendRawUnreliableData(packet);
    // Both sends carry the same bytes, so the mode is the only thing that tells them apart: the
    // first must be reliable, the second unreliable.
    ASSERT_EQ(found->sent().size(), 2u);
    EXPECT_EQ(found->sent()[0].mode, GameCenterSendMode::Reliable);
    EXPECT_EQ(found->sent()[1].mode, GameCenterSendMode::Unreliable);
    found->receive({1, 2, 3}, "G:42");
    EXPECT_EQ(matchEvents().back(), "match:data from G:42");
}

TEST_F(SingletonGameCenterTest, AnOpponentStillConnectingStartsTheMatchWhenItArrivesOrTimesOut) {
    SingletonGameCenter& gc = signedIn();
    gc.findMatchForTier(5);
    // One player is still expected and no id is known, so the singleton can only report the match,
    // start its timer and leave the look-up until somebody connects.
    auto found = std::make_shared<ScriptedMatch>(1);
    service->answerSearch(found);
    advance(0.1);
    EXPECT_TRUE(gc.isOpponentConnectionTimerRunning());
    EXPECT_EQ(screenEvents(), std::vector<std::string>{"screen:found"});
    EXPECT_EQ(service->lookupCalls(), 0);
    found->connectPlayer("G:42");
    advance(0.1);
    EXPECT_TRUE(gc.matchStarted());
    advance(SingletonGameCenter::kOpponentConnectionTimeout);  // everyone came in time: the timer does nothing
    EXPECT_EQ(gc.match(), found);
    EXPECT_EQ(screenEvents().back(), "screen:player Rival");

    // The next opponent never comes.
    gc.findMatchForTier(5);
    auto late = std::make_shared<ScriptedMatch>(1);
    service->answerSearch(late);
    // One second short of the limit the match must still be held. The further 1.5 seconds end half
    // a second past the limit, so the two steps bracket the timer from both sides.
    advance(SingletonGameCenter::kOpponentConnectionTimeout - 1);
    EXPECT_EQ(gc.match(), late);
    advance(1.5);
    EXPECT_EQ(gc.match(), nullptr);
    // A dropped match must lose its listener too, or its later events would still be sent to the
    // singleton.
    EXPECT_EQ(late->listener(), nullptr);
    EXPECT_FALSE(gc.matchStarted());
    EXPECT_EQ(screenEvents().back(), "screen:error Timeout oponnent connection 1");
}

TEST_F(SingletonGameCenterTest, AMatchDeliveredAfterTheTimeOutIsDisconnectedWithOneNoMatchFound) {
    SingletonGameCenter& gc = signedIn();
    // The service now keeps quiet when a search is cancelled. That leaves room for a match to
    // arrive after the time-out has already cancelled the search.
    service->setCancelAnswersSearch(false);
    gc.findMatchForTier(2);
    advance(SingletonGameCenter::kFindMatchTimeout + 0.5);
    EXPECT_EQ(service->cancelCalls(), 1);
    EXPECT_TRUE(screenEvents().empty()) << "the screen waits for the service's answer";
    auto late = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
    service->answerSearch(late);
    advance(0.1);
    // The late match is closed and not adopted. The screen gets its single error only now, because
    // the time-out itself had left the reporting to the service's answer.
    EXPECT_TRUE(late->disconnected());
    EXPECT_EQ(gc.match(), nullptr);
    EXPECT_EQ(screenEvents(), std::vector<std::string>{"screen:error No match found 1"});
}

TEST_F(SingletonGameCenterTest, EndingSearchesWithoutAMatchGivesOneNoMatchFoundEach) {
    struct Case {
        const char* name;
        bool cancel;           // the player cancels (else the search runs out)
        bool serviceAnswers;   // the cancelled service answers at once
    };
    // Three ways to end a search must look the same to the screen: exactly one error each, neither
    // none nor one from the cancel and another from the answer.
    for (const Case& c : {Case{"time-out, answered", false, true}, Case{"cancel, answered", true, true},
                          Case{"cancel, answered later", true, false}}) {
        SCOPED_TRACE(c.name);
        screenEvents().clear();
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        gc.setViewDelegate(screen);
        service->setCancelAnswersSearch(c.serviceAnswers);
        gc.findMatchForTier(9);
        if (c.cancel) gc.cancelFindMatch();
        // A cancelled search needs only a moment, while one that runs out has to pass the whole
        // time limit by a second.
        advance(c.cancel ? 1 : SingletonGameCenter::kFindMatchTimeout + 1);
        // The withheld answer is given by hand, after the cancel has had a second to take effect.
        if (!c.serviceAnswers) service->answerSearch(nullptr);
        advance(1);
        EXPECT_EQ(screenEvents(), std::vector<std::string>{"screen:error No match found 1"});
        // Cancelling also drops the match listener, so it is installed again below before the next
        // round.
        if (c.cancel) { EXPECT_EQ(gc.delegate(), nullptr); }
        gc.setDelegate(match);
    }
    // The service's own errors and an empty answer.
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    screenEvents().clear();
    gc.findMatchForTier(1);
    // An error from the service reaches the screen with its own text and code. An answer with
    // neither match nor error is turned into "No match found" with code 1.
    service->answerSearch(nullptr, GameCenterError{"lobby lost", 3});
    advance(0.1);
    gc.findMatchForTier(1);
    service->answerSearch(nullptr);
    advance(0.1);
    EXPECT_EQ(screenEvents(), (std::vector<std::string>{"screen:error lobby lost 3", "screen:error No match found 1"}));
}

TEST_F(SingletonGameCenterTest, ADuelAgainstABotStartsLikeAMatchAndSendsNothing) {
    SingletonGameCenter& gc = signedIn();
    gc.findMatchForTier(0);
    // A real match is held first, so there is something the sends could go out through. Only then
    // does the empty list at the end prove that a bot duel keeps its data to itself.
    auto found = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
    service->answerSearch(found);
    advance(0.1);
    screenEvents().clear();
    matchEvents().clear();

    gc.setFriendAsBot("Bot Alias");
    // No time passes between the call and this check, so the listeners are told during
    // setFriendAsBot(). The alias comes before the start here, the reverse of a match with a real
    // opponent.
    EXPECT_EQ(screenEvents(), (std::vector<std::string>{"screen:player Bot Alias", "screen:started"}));
    EXPECT_EQ(matchEvents(), std::vector<std::string>{"match:started"});
    EXPECT_TRUE(gc.matchStarted());
    // The bot's alias goes to the screen only. The id and alias of the former opponent must be
    // gone, or the bot could be taken for that player.
    EXPECT_FALSE(gc.getFriendID());
    EXPECT_FALSE(gc.getFriendAlias());
    EXPECT_FALSE(gc.getFriendPhoto()->empty());
    gc.sendRawData(std::vector<uint8_t>{1, 2});
    gc.sendRawUnreliableData(std::vector<uint8_t>{1, 2});
    EXPECT_TRUE(found->sent().empty());
}

TEST_F(SingletonGameCenterTest, AnOpponentLeavingEndsTheMatchUnlessTheListenerCountsItFinished) {
    // Both answers of the listener are tried. The screen hears of the disconnection in either
    // case; only "match:ended" depends on the answer.
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "running");
        SingletonGameCenter& gc = signedIn();
        match->finished = finished;
        gc.findMatchForTier(4);
        auto found = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
        service->answerSearch(found);
        advance(0.1);
        screenEvents().clear();
        matchEvents().clear();
        found->disconnectPlayer("G:42");
        EXPECT_EQ(screenEvents(), std::vector<std::string>{"screen:error Player was disconnected 0"});
        // The question comes first. With false the list is "match:finished?" and "match:ended",
        // with true it stops after the question.
        std::vector<std::string> expected{"match:finished?"};
        if (!finished) expected.push_back("match:ended");
        EXPECT_EQ(matchEvents(), expected);
        EXPECT_FALSE(gc.matchStarted());
        // The next round signs in again from a new instance, so no match or delegate is carried
        // over.
        SingletonGameCenter::resetInstance();
    }
}

TEST_F(SingletonGameCenterTest, FailuresEndTheMatchAndStaleEventsAreIgnored) {
    SingletonGameCenter& gc = signedIn();
    gc.findMatchForTier(6);
    auto first = std::make_shared<ScriptedMatch>(1);
    service->answerSearch(first);
    advance(0.1);
    // The opponent fails while the connection timer is still running. The timer must stop with the
    // match, or a time-out error would follow the real one.
    first->failConnectionWithPlayer("G:42", {"unreachable", 3});
    EXPECT_FALSE(gc.isOpponentConnectionTimerRunning());
    EXPECT_EQ(matchEvents(), std::vector<std::string>{"match:ended"});
    EXPECT_EQ(screenEvents().back(), "screen:error unreachable 3");

    gc.findMatchForTier(6);
    auto second = std::make_shared<ScriptedMatch>(1);
    service->answerSearch(second);
    advance(0.1);
    second->fail({"match broke", 7});
    EXPECT_EQ(screenEvents().back(), "screen:error match broke 7");
    EXPECT_EQ(matchEvents().back(), "match:ended");

    // An event of a match no longer held reaches nobody.
    const size_t before = events().size();
    second->setListener(&gc);
    gc.cancelFindMatch();
    // The listener is put back by hand so that the old match's events do reach the singleton. It
    // then has to notice by itself that they come from a match it does not hold.
    first->setListener(&gc);
    first->receive({9}, "G:42");
    first->disconnectPlayer("G:42");
    EXPECT_EQ(events().size(), before);
}

TEST_F(SingletonGameCenterTest, AFailedLookUpEndsTheMatch) {
    SingletonGameCenter& gc = signedIn();
    service->setLookupError(GameCenterError{"no such player", 4});
    gc.findMatchForTier(1);
    service->answerSearch(std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"}));
    advance(0.1);
    // The look-up comes after "screen:found", so the screen has already heard of the match when it
    // fails. Neither listener may get a start.
    EXPECT_EQ(screenEvents(), (std::vector<std::string>{"screen:found", "screen:error no such player 4"}));
    EXPECT_EQ(matchEvents(), std::vector<std::string>{"match:ended"});
    EXPECT_FALSE(gc.matchStarted());
    EXPECT_FALSE(gc.playersDict());
}

TEST_F(SingletonGameCenterTest, EndMatchDisconnectsAndForgets) {
    SingletonGameCenter& gc = signedIn();
    gc.findMatchForTier(1);
    auto found = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
    service->answerSearch(found);
    advance(0.1);
    gc.endMatch();
    EXPECT_TRUE(found->disconnected());
    EXPECT_EQ(gc.match(), nullptr);
    // Ending a match forgets the match listener as well as the match, so a caller has to set the
    // delegate again before the next duel.
    EXPECT_EQ(gc.delegate(), nullptr);
    EXPECT_FALSE(gc.matchStarted());
}

TEST_F(SingletonGameCenterTest, InvitationsReachTheMatchListenerOnceSignedIn) {
    SingletonGameCenter& gc = signedIn();
    // The call passes two lists, and the singleton keeps the players as pending until somebody
    // acts on the invitation. The match listener is told, not the screen.
    service->deliverInvite({"G:77"}, {"G:77"});
    EXPECT_TRUE(gc.hasPendingInvite());
    EXPECT_EQ(gc.pendingPlayersToInvite(), std::vector<std::string>{"G:77"});
    EXPECT_EQ(matchEvents(), std::vector<std::string>{"match:invite"});
    service->signOut();
    // Signing out shows at once, without the clock moving.
    EXPECT_FALSE(gc.userAuthenticated());
}

}  // namespace
}  // namespace qm
