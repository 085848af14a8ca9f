// The duel level: the start against the bot and its gear, the lane movement, the spawns
// of both sides, the status exchange, the messages of the opponent (checked as hostile
// input) and the rematch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/Target.h"
#include "game/multiplayer/Behavior_Multiplayer_Standing_Sniper.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerInputController.h"
#include "game/multiplayer/MultiplayerMessage.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeaponUpgradeParameters.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using T = MultiplayerMessageType;
using W = WeaponUpgradeParameters;
// The only sender the tests treat as the peer. The local player signs in as "G:7", so a test that
// passes any other id, such as "G:666", plays a stranger.
constexpr const char* kOpponent = "G:42";

// Fixture with two ways into a duel: botDuel() needs no service and starts at once, while
// realDuel() signs in, finds a scripted match and leaves the peer yet to enter. Messages go in
// through receive() and are read back through sent(), both as encoded packets, so the tests pass
// through the wire format too.
class Level_MultiplayerTest : public test::EngineTest {
protected:
    // The base set-up comes first, then the scripted service goes into the platform before the
    // singleton is reset, so whatever instance is made next meets this service. The static state
    // of the sniper, the weapon parameters and the pending match result is cleared because it
    // would otherwise carry over from the test before.
    void SetUp() override {
        EngineTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:7", "Me");
        service->setPlayer({kOpponent, "Rival"});
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        HumanMultiplayerSniper::resetPreviousPlaneOffset();
        WeaponUpgradeParameters::reset();
        Level_Multiplayer::resetPendingMatchResult();
    }
    // Clears the static state again, so that tests of other fixtures in the same process do not
    // inherit this duel's singleton, network time offset or pending result. The base goes last,
    // the reverse of SetUp.
    void TearDown() override {
        SingletonGameCenter::resetInstance();
        WeaponUpgradeParameters::reset();
        Level_Multiplayer::resetPendingMatchResult();
        EngineTest::TearDown();
    }
    // Arena 99 is the one without a speed reduction in the tests below. The cast gives null when
    // the current level is not a duel, which is why the first test asserts the pointer before
    // using it.
    std::shared_ptr<Level_Multiplayer> load(int arena = 99) {
        LevelManager::sharedLevelManager().goChapter(arena);
        GameLogic::startGame();
        return std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel());
    }
    // Passing a name starts the duel against the bot straight away: the bot's figure exists and
    // the match counts as started when this returns. realDuel() passes nullopt instead and has to
    // wait for the peer.
    std::shared_ptr<Level_Multiplayer> botDuel() {
        auto duel = load();
        duel->handleStartMultiplayerWithBot(std::string("Bot"));
        return duel;
    }
    // A duel against a real opponent over a scripted match; nobody has entered yet.
    std::shared_ptr<Level_Multiplayer> realDuel() {
        // Order matters: sign in, let 0.1 s pass, search, answer the search, let another 0.1 s
        // pass, and only then load the level. The match is kept in the fixture because sent()
        // reads its log.
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        gc.authenticateLocalUser();
        advance(0.1);
        gc.findMatchForTier(0);
        match = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{kOpponent});
        service->answerSearch(match);
        advance(0.1);
        auto duel = load();
        duel->handleStartMultiplayerWithBot(std::nullopt);
        return duel;
    }
    // Encodes the message before handing it over, so the duel has to decode it as it would a
    // packet from the network. The sender is a separate argument, since the duel judges it apart
    // from the content.
    void receive(Level_Multiplayer& duel, const MultiplayerMessage& m, const std::string& from = kOpponent) {
        duel.handleDataFromPlayer(Value(Value::Data(encodeMultiplayerMessage(m))), from);
    }
    // The false marks a first entry, which the duel answers with an acknowledgement; true would
    // make it the acknowledgement itself. An x of 0 is the middle of the lane.
    void enter(Level_Multiplayer& duel, float x = 0, int vest = 0) {
        receive(duel, MultiplayerMessage::spawnEntering(false, {x, vest, 0, 0}));
    }
    // The messages of the given type sent so far.
    std::vector<MultiplayerMessage> sent(T type) {
        // Needs a match from realDuel(); in a bot duel the pointer is null. Packets that do not
        // decode are passed over, and the rest come back in the order they were sent, so back() is
        // the latest.
        std::vector<MultiplayerMessage> found;
        MultiplayerMessageDecoder decoder;
        for (const auto& s : match->sent())
            if (auto m = decoder.decode(s.data); m && m->knownType() == type) found.push_back(*m);
        return found;
    }

    std::shared_ptr<ScriptedGameCenter> service;
    std::shared_ptr<ScriptedMatch> match;
};

TEST_F(Level_MultiplayerTest, TheBotEntersWithItsDrawsAndTheLocalPlayerStandsOnTheLane) {
    auto duel = botDuel();
    ASSERT_TRUE(duel);
    EXPECT_TRUE(duel->isPlayingWithBot());
    EXPECT_TRUE(duel->matchStarted());
    ASSERT_TRUE(duel->sniperFor("Bot"));
    EXPECT_EQ(duel->nCharacters(), 1);
    EXPECT_TRUE(duel->sniperFor("Bot")->isImmortal()) << "blinking after the spawn";
    EXPECT_EQ(duel->drawList().back(), duel->obstacleShield()) << "the shield is drawn in front of the figure";
    EXPECT_EQ(duel->localPlayerID(), "local") << "signed out";
    ASSERT_TRUE(duel->playerRecord("local"));
    ASSERT_TRUE(duel->playerRecord("Bot"));
    EXPECT_EQ(duel->playerRecord("Bot")->alias, "Bot");
    EXPECT_GE(duel->playerRelativePositionX(), 0);
    EXPECT_LT(duel->playerRelativePositionX(), 1);
    // Level 0 in arena 99 gives the table's first speed, scaled by 0.0018 to lane fractions; the
    // other speed test uses the same factor.
    EXPECT_FLOAT_EQ(duel->maxSpeed(), float(W::moveSpeedAt(0) * 0.0018));
}

TEST_F(Level_MultiplayerTest, TheArenaLowersTheSpeedLevelAndAStoredLevelBeyondTheTableIsClamped) {
    struct Case {
        int arena, level, index;
    };
    // Stored level 10 stays 10 in arena 99, becomes 2 in arena 101 and stops at 0 in arena 103.
    // Level 500 is brought down to index 67 instead of reading past the table.
    for (const Case& c : {Case{99, 10, 10}, Case{101, 10, 2}, Case{103, 10, 0}, Case{99, 500, 67}}) {
        SCOPED_TRACE(std::to_string(c.arena) + " " + std::to_string(c.level));
        RecordsManager::sharedRecordsManager().setLevel_movingSpeed(c.level);
        auto duel = load(c.arena);
        EXPECT_FLOAT_EQ(duel->maxSpeed(), float(W::getMoveSpeed()[size_t(c.index)] * 0.0018));
    }
}

TEST_F(Level_MultiplayerTest, TheBotsGearFollowsItsKindAndTheLocalGear) {
    struct Case {
        float u;
        int own, levelBot, played, expected;
    };
    // A low draw u puts the bot below the local gear and a high one above it: with own 10, u 0.2
    // gives 9, u 0.5 gives 10 and u 0.1 gives 8. The rule of three duels holds for kind -1 alone,
    // as the rows of kinds 0 to 2 have played 0 and still get gear.
    const Case cases[] = {
        {0.9f, 30, -1, 20, 31},  // own + 2 stops at 31
        {0.9f, 10, -1, 3, 0},    // three duels or fewer: nothing
        {0.2f, 10, -1, 5, 9},    {0.5f, 10, -1, 13, 10}, {0.1f, 10, -1, 14, 8},
        {0.95f, 0, 1, 0, 3},     // similar: 3 stays within 2 ... 8
        {0.05f, 0, 1, 0, 2},     // -3 is 0, then raised to 2
        {0.1f, 0, 2, 0, 4},      // harder: 2, raised to 4
        {0.1f, 20, 0, 0, 6},     // easier: 19, lowered to 6
        {0.5f, 2, 0, 0, 0},      // easier: -1 is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.u) + " own " + std::to_string(c.own) + " bot " + std::to_string(c.levelBot));
        EXPECT_EQ(Level_Multiplayer::botGearLevel(c.u, c.own, c.levelBot, c.played), c.expected);
    }
}

TEST_F(Level_MultiplayerTest, TheSameSeedPutsTheBotAtTheSamePlace) {
    std::vector<float> places;
    for (int run = 0; run < 2; ++run) {
        // Seeded anew in each run, because the first duel already uses up draws. With one seed
        // before the loop the second bot would continue the sequence and stand elsewhere.
        Random::seedShared(99);
        places.push_back(botDuel()->sniperFor("Bot")->pos().x);
    }
    EXPECT_EQ(places[0], places[1]);
}

TEST_F(Level_MultiplayerTest, LeftHeldAtTheLeftEndStaysThereWithoutFootsteps) {
    auto duel = botDuel();
    duel->setPlayerRelativePositionX(0);
    duel->movePlayerLeft();
    frames(60);
    EXPECT_EQ(duel->playerRelativePositionX(), 0);
    EXPECT_FALSE(duel->isPlayerMoving());
    // The movement state holds the button, 1 for left, 2 for right and 0 for none, and stays 1
    // against the end of the lane. isPlayerMoving() instead follows the change of place, so the
    // footsteps stop there while the button is still held.
    EXPECT_EQ(duel->stateMovement(), 1);

    duel->movePlayerRight();
    frames(30);
    EXPECT_GT(duel->playerRelativePositionX(), 0);
    EXPECT_TRUE(duel->isPlayerMoving()) << "the footsteps play while the player changes place";
}

TEST_F(Level_MultiplayerTest, MoveButtonsDoNothingWhileDeadAndThePlayerRespawnsStanding) {
    auto duel = botDuel();
    frames(10);
    duel->killPlayer();
    ASSERT_TRUE(duel->playerWasKilled());
    // A press while dead must not be remembered either: were it stored, the player would come back
    // already walking. The speed of 0 after the respawn checks the same from the other side.
    duel->movePlayerLeft();
    EXPECT_EQ(duel->stateMovement(), 0);
    EXPECT_FALSE(duel->hasPlayerMoved());
    // 95 frames of 1/60 s are 1.58 s, just over the respawn delay. The result stays 0, so one
    // death does not end the duel.
    frames(95);  // past 1.5 s
    EXPECT_EQ(duel->myResult, 0);
    EXPECT_EQ(duel->currentSpeed(), 0);
    EXPECT_TRUE(duel->isShieldFlashing()) << "each spawn flashes the shield";
}

TEST_F(Level_MultiplayerTest, ReleasingTheOtherButtonChangesNothing) {
    auto duel = botDuel();
    duel->movePlayerRight();
    // The release of left must not clear the state while right is held, otherwise a late finger
    // lift on one button would stop a player who has already turned round.
    duel->stopPlayerMoveLeft();
    EXPECT_EQ(duel->stateMovement(), 2);
    // 40 frames, or 0.67 s, are enough to reach full speed and, further down, to brake to exactly
    // 0. Speed changes over time and not at the press, so checking at once would fail.
    frames(40);
    EXPECT_NEAR(duel->currentSpeed(), duel->maxSpeed(), 1e-7);
    duel->stopPlayerMoveRight();
    EXPECT_EQ(duel->stateMovement(), 0);
    frames(40);
    EXPECT_EQ(duel->currentSpeed(), 0);
}

TEST_F(Level_MultiplayerTest, TheLaneIsCrossedInTheSameTimeAt60And144StepsASecond) {
    std::vector<double> times;
    for (double hz : {60.0, 144.0}) {
        auto duel = botDuel();
        // A duel starts the player at a varying place, so both runs are set to the left end to
        // cover the same distance.
        duel->setPlayerRelativePositionX(0);
        duel->movePlayerRight();
        double t = 0;
        // The 60 s limit keeps the loop from running forever if the player never arrives; the
        // check below the loop makes sure that it ended by arrival and not by this limit.
        while (duel->playerRelativePositionX() < 1 && t < 60) {
            frames(1, 1 / hz);
            t += 1 / hz;
        }
        times.push_back(t);
    }
    EXPECT_LT(times[0], 60);
    // The allowed gap is one step of the slower rate, as arrival can be noticed no more finely
    // than that. Movement counted per frame and not per second would differ by a factor of 2.4.
    EXPECT_NEAR(times[0], times[1], 1.0 / 60);
}

TEST_F(Level_MultiplayerTest, TheOpponentsFigureHeightFollowsTargetAreaAgainstVest) {
    struct Case {
        int targetArea, vest, k;
    };
    // The height index is 66 plus target area minus vest, held within 0 and 132: 66 + 3 - 5 is 64,
    // and equal levels give 66. Target area 0 against vest 200 would be -134 and stops at 0, while
    // the largest int stops at 132, a sum that plain int arithmetic could not hold.
    for (const Case& c : {Case{3, 5, 64}, Case{5, 5, 66}, Case{0, 200, 0}, Case{INT32_MAX, 0, 132}}) {
        SCOPED_TRACE(std::to_string(c.targetArea) + " against " + std::to_string(c.vest));
        RecordsManager::sharedRecordsManager().setLevel_targetArea(c.targetArea);
        auto duel = realDuel();
        enter(*duel, 0.5f, c.vest);
        auto sniper = duel->sniperFor(kOpponent);
        ASSERT_TRUE(sniper);
        const double h = W::getTargetHeight()[size_t(c.k)];
        // From index 66 up the target's y is fixed at 0.15. Below that, y sinks by half of what
        // the height gains, so y + h/2 stays at 0.238 plus half the first table height, whatever h
        // is.
        const float yt = c.k >= 66 ? 0.15f : float(0.2f - (0.5f * float(h) - 0.038f - 0.5f * float(W::getTargetHeight()[0])));
        EXPECT_NEAR(sniper->mainTarget()->getPos().y, yt, 1e-6);
        EXPECT_NEAR(sniper->mainTarget()->getPos().x, 0.5f - 0.04f, 1e-6);
        EXPECT_NEAR(sniper->mainTarget()->getVertDim(), h, 1e-6);
        // Each case signs in and searches anew in realDuel(), so the singleton of the previous
        // match has to go first.
        SingletonGameCenter::resetInstance();
    }
}

TEST_F(Level_MultiplayerTest, TheOpponentEntersOnceAndARepeatedEntryKeepsTheClockAndTheScore) {
    auto duel = realDuel();
    ASSERT_EQ(sent(T::MessageTypeSpawnEntering).size(), 1u) << "the local entry goes out";
    EXPECT_FALSE(duel->matchStarted());
    // Lets time run before the peer enters, and again before the repeated entry, so a clock that
    // was wrongly restarted would show a different start time.
    frames(30);
    enter(*duel, 0.3f);
    ASSERT_TRUE(duel->matchStarted());
    const double started = duel->timeMatchStarted();
    EXPECT_EQ(duel->playerRecord(kOpponent)->alias, "Rival");
    EXPECT_EQ(sent(T::MessageTypeEnterAck).size(), 1u);
    // Set by hand so that a repeated entry that rebuilt the record would be caught by the kills
    // falling back to 0.
    duel->playerRecord(kOpponent)->kills = 2;

    frames(30);
    enter(*duel, 0.3f);
    // The answer is repeated although nothing else changes, because the peer may be sending its
    // entry again for want of the first acknowledgement.
    EXPECT_EQ(sent(T::MessageTypeEnterAck).size(), 2u) << "each entry is answered";
    EXPECT_EQ(duel->timeMatchStarted(), started);
    EXPECT_EQ(duel->playerRecord(kOpponent)->kills, 2);
    EXPECT_EQ(duel->nCharacters(), 1);

    // An acknowledgement from one already entered changes nothing either.
    receive(*duel, MultiplayerMessage::spawnEntering(true, {0.9f, 0, 0, 0}));
    EXPECT_EQ(duel->nCharacters(), 1);
    EXPECT_EQ(duel->playerRecord(kOpponent)->kills, 2);
}

TEST_F(Level_MultiplayerTest, ShotsAreQueuedOnTheSendersFigureAndDroppedWithoutOne) {
    auto duel = realDuel();
    // There is no figure yet to play this shot, so it is dropped and not kept for later: after the
    // entry only the two shots that follow are pending.
    receive(*duel, MultiplayerMessage::shoot("G:7"));
    EXPECT_EQ(duel->nCharacters(), 0);
    enter(*duel);
    auto sniper = duel->sniperFor(kOpponent);
    // An empty victim id is a miss. It is queued like a hit, since the figure has to play the shot
    // either way.
    receive(*duel, MultiplayerMessage::shoot(""));
    receive(*duel, MultiplayerMessage::shoot("G:7"));
    auto controller = std::dynamic_pointer_cast<MultiplayerInputControllerFriend>(sniper->inputController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->pendingShots(), 2u);
    // The first frame takes the miss from the queue and leaves the hit. Two shots arriving
    // together are thus seen as two, one frame apart.
    frames(1);
    EXPECT_EQ(controller->pendingShots(), 1u) << "one shot a frame";
    EXPECT_EQ(sniper->curBehavior(), std::static_pointer_cast<Behavior>(sniper->behaviorShooting()))
        << "a miss still plays the shot";
    frames(1);
    EXPECT_EQ(controller->pendingShots(), 0u);
}

TEST_F(Level_MultiplayerTest, StatusUpdatesApplyInOrderAndBadOnesAreDroppedOrClamped) {
    auto duel = realDuel();
    enter(*duel);
    auto sniper = duel->sniperFor(kOpponent);
    auto update = [&](uint32_t id, float fraction, int state) {
        receive(*duel, MultiplayerMessage::gameStatusUpdate({id, fraction, state}));
    };
    // The last received id starts at 0 and an update must be newer than it, so id 0 never passes
    // and the figure stays at 0.5, the middle where it entered.
    update(0, 0.9f, 1);
    EXPECT_EQ(duel->lastReceivedUpdateId(), 0u) << "update 0 is never applied";
    EXPECT_FLOAT_EQ(sniper->lastPositionX(), 0.5f);
    update(9, 0.8f, 2);
    // Id 7 arrives after 9 and is older, so neither its position nor its state is taken. Without
    // the id check a late packet would pull the figure back.
    update(7, 0.1f, 0);
    EXPECT_EQ(duel->lastReceivedUpdateId(), 9u);
    EXPECT_FLOAT_EQ(sniper->lastPositionX(), 0.8f);
    EXPECT_EQ(sniper->movementState(), 2);
    update(10, 0.2f, 3);
    EXPECT_EQ(duel->lastReceivedUpdateId(), 9u) << "an unknown movement state drops the update";
    // A position outside the lane is moved to the nearer end, not refused: 1.5 becomes 1 and -2
    // becomes 0. The unknown state of update 10 is refused as a whole, since it has no nearest
    // valid value.
    update(11, 1.5f, 0);
    EXPECT_FLOAT_EQ(sniper->lastPositionX(), 1.0f);
    update(12, -2.0f, 0);
    EXPECT_FLOAT_EQ(sniper->lastPositionX(), 0.0f);
}

TEST_F(Level_MultiplayerTest, PacketsFromAnyoneButTheOpponentAndHostileLevelsAreRefused) {
    auto duel = realDuel();
    enter(*duel, 0, 0);
    // A spawn from a stranger would otherwise add a second figure; the count stays 1 and no figure
    // is made for that id. The stranger's shot is likewise refused, although it names the local
    // player.
    receive(*duel, MultiplayerMessage::spawn(0.2f), "G:666");
    receive(*duel, MultiplayerMessage::shoot("G:7"), "G:666");
    EXPECT_EQ(duel->nCharacters(), 1);
    EXPECT_FALSE(duel->sniperFor("G:666"));
    duel->handleDataFromPlayer(Value(Value::Data{1, 2}), kOpponent);        // too short
    duel->handleDataFromPlayer(Value("not a packet"), kOpponent);
    EXPECT_EQ(duel->nCharacters(), 1);

    // A vest beyond the tables moves the target index only to its end; a spawn off the lane lands on its end.
    receive(*duel, MultiplayerMessage::vestChanged(100000));
    receive(*duel, MultiplayerMessage::spawn(40.0f));
    auto sniper = duel->sniperFor(kOpponent);
    ASSERT_TRUE(sniper);
    EXPECT_FLOAT_EQ(sniper->pos().x, Level_Multiplayer::kLaneMaxX);
    // With target area 0 the vest of 100000 puts the index far below 0, and it is held at the
    // first height. The new vest shows on the figure made by the spawn that follows it.
    EXPECT_NEAR(sniper->mainTarget()->getVertDim(), W::getTargetHeight()[0], 1e-6);
    EXPECT_EQ(duel->nCharacters(), 1) << "a spawn replaces the figure";
}

TEST_F(Level_MultiplayerTest, StatusGoesOutTwentyTimesASecondMirrored) {
    auto duel = realDuel();
    enter(*duel);
    duel->setPlayerRelativePositionX(0.25f);
    // One second at twenty updates a second. The count may be 19 or 20, as the last one can fall
    // just past the final frame.
    frames(60);
    auto updates = sent(T::MessageTypeGameStatusUpdate);
    ASSERT_GE(updates.size(), 19u);
    EXPECT_LE(updates.size(), 20u);
    // Numbering starts at 0, the id a receiving duel does not apply, so the first position that
    // takes effect at the peer is the one with id 1.
    EXPECT_EQ(std::get<GameStatusUpdate>(updates[0].body).updateId, 0u);
    EXPECT_EQ(std::get<GameStatusUpdate>(updates[1].body).updateId, 1u);
    // The two players face each other, so 0.25 from the left here is 1 - 0.25 = 0.75 on the peer's
    // side.
    EXPECT_FLOAT_EQ(std::get<GameStatusUpdate>(updates.back().body).mirroredFraction, 0.75f);
    for (const auto& s : match->sent()) {
        MultiplayerMessageDecoder decoder;
        if (auto m = decoder.decode(s.data); m && m->knownType() == T::MessageTypeGameStatusUpdate) {
            // A lost status may stay lost: the next follows within 0.05 s, and the ids let the
            // receiver discard one that arrives late.
            EXPECT_EQ(s.mode, GameCenterSendMode::Unreliable);
        }
    }
}

TEST_F(Level_MultiplayerTest, ARematchResetsTheDuelAndSpawnsAnew) {
    auto duel = realDuel();
    enter(*duel);
    // Raises the last received id to 5, along with the scores, the held button and the result
    // below, so that each reset checked after the rematch has something to undo.
    receive(*duel, MultiplayerMessage::gameStatusUpdate({5, 0.5f, 0}));
    duel->playerRecord(kOpponent)->kills = 3;
    duel->playerRecord("G:7")->deaths = 3;
    duel->movePlayerLeft();
    frames(120);
    duel->setGameResult(20);
    const size_t spawnsBefore = sent(T::MessageTypeSpawn).size();

    duel->rematch();
    EXPECT_EQ(duel->myResult, 0);
    EXPECT_EQ(duel->stateMovement(), 0);
    EXPECT_FALSE(duel->hasPlayerMoved());
    EXPECT_EQ(duel->lastReceivedUpdateId(), 0u);
    EXPECT_EQ(duel->lastSentUpdateId(), 0u);
    // The rematch removes the old figure but makes none for the peer: that waits for the peer's
    // own spawn. The match nevertheless counts as started, so no new entry is needed.
    EXPECT_TRUE(duel->currentSnipers().empty());
    EXPECT_EQ(duel->nCharacters(), 0);
    EXPECT_EQ(duel->playerRecord(kOpponent)->kills, 0);
    EXPECT_EQ(duel->playerRecord("G:7")->deaths, 0);
    EXPECT_EQ(sent(T::MessageTypeSpawn).size(), spawnsBefore + 1);
    EXPECT_TRUE(duel->matchStarted());

    receive(*duel, MultiplayerMessage::spawn(-0.4f));
    ASSERT_TRUE(duel->sniperFor(kOpponent)) << "the opponent's own spawn makes its figure";
    // Works because the rematch set the last received id back to 0. Had it stayed 5, the peer's
    // fresh numbering from 1 would be refused as old and its figure would stand still for the
    // first updates.
    receive(*duel, MultiplayerMessage::gameStatusUpdate({1, 0.5f, 0}));
    EXPECT_EQ(duel->lastReceivedUpdateId(), 1u);
}

TEST_F(Level_MultiplayerTest, ARematchWithTheBotEntersItAgain) {
    auto duel = botDuel();
    frames(30);
    duel->playerRecord("Bot")->kills = 4;
    // Unlike a rematch with a real peer, this one makes the opponent's figure at once, as no one
    // else will send its spawn.
    duel->rematchWithBot();
    EXPECT_TRUE(duel->isPlayingWithReccomendedBot());
    EXPECT_EQ(duel->playerRecord("Bot")->kills, 0);
    EXPECT_EQ(duel->nCharacters(), 1);
    EXPECT_TRUE(duel->sniperFor("Bot"));
}

TEST_F(Level_MultiplayerTest, DeadFiguresLeaveTheSceneAfterThreeSecondsAndTheBotComesBack) {
    auto duel = botDuel();
    auto bot = duel->sniperFor("Bot");
    frames(150);  // past the spawn immunity
    bot->die();
    // die() is called directly here and not through a hit, so the moment that the respawn delay
    // counts from has to be set by hand.
    duel->setTimeSinceBotWasKilled(GameLogic::getGameTime());
    // After 60 frames, 1 s, the delay of 1.5 s is still running; 40 more make 1.67 s. The old
    // figure is held by the local pointer, so its address cannot be reused and the comparison of
    // the two pointers is reliable.
    frames(60);
    EXPECT_EQ(duel->sniperFor("Bot"), bot) << "still lying there";
    frames(40);
    ASSERT_TRUE(duel->sniperFor("Bot"));
    EXPECT_NE(duel->sniperFor("Bot"), bot) << "respawned 1.5 s after the hit";
    EXPECT_TRUE(duel->sniperFor("Bot")->isAlive());
    EXPECT_EQ(duel->nCharacters(), 1);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(Level_MultiplayerTest, TheOpponentIsDrawnInFrontOfTheSceneryFromItsSheet) {
    auto duel = botDuel();
    frames(150);
    // Forgets what was drawn during the 150 frames, so that the strips counted below come from
    // this single draw() call. Those frames also take the bot past its blinking.
    graphics->clearCalls();
    duel->draw();
    const auto bot = duel->sniperFor("Bot");
    int figureStrips = 0;
    for (const auto& strip : graphics->strips()) {
        // The figure may be drawn from its standing or its walking sheet, depending on what the
        // bot is doing by now, so either name counts.
        if (strip.textureName.find("standing_sniper_beret") == std::string::npos &&
            strip.textureName.find("walking_ak47_aiming") == std::string::npos)
            continue;
        ++figureStrips;
        float minX = 1e9f, maxX = -1e9f;
        // The strip's points lie as x, y, x, y, so a step of 2 visits the x values alone and gives
        // the strip's left and right edges.
        for (size_t i = 0; i < strip.xy.size(); i += 2) {
            minX = std::min(minX, strip.xy[i]);
            maxX = std::max(maxX, strip.xy[i]);
        }
        EXPECT_LE(minX, bot->pos().x + 0.3f);
        EXPECT_GE(maxX, bot->pos().x - 0.3f);
    }
    // Exactly one strip: 0 would mean that the figure is not drawn, 2 that it is drawn twice or
    // from both sheets.
    EXPECT_EQ(figureStrips, 1);
}

}  // namespace
}  // namespace qm

// ---- the duel's rules ---------------------------------------------------------------------------

namespace qm {
namespace {

using L = Level_Multiplayer;

TEST_F(Level_MultiplayerTest, DamageTakesAtLeastAFifthAndAtMostNineTenthsOfTheMaximum) {
    struct Series {
        int power, maxProtection;
        std::vector<int> left;  // after each hit; the last one below 1 is the kill
    };
    // Power 30 against 92 counts in full: 92, 62, 32, 2, -28. Power 4352 is capped at 0.9 of 92,
    // or 82.8, leaving 9.2, cut to 9, then -73.8, cut to -73. Against 13404, power 30 is raised to
    // 0.18 of the maximum, 2412.72, leaving 10991.28, cut to 10991. The loss is taken from the
    // maximum, not from what is left, so the sixth hit kills.
    for (const Series& s : {Series{30, 92, {62, 32, 2, -28}}, Series{4352, 92, {9, -73}},
                            Series{30, 13404, {10991, 8578, 6165, 3752, 1339, -1073}}}) {
        SCOPED_TRACE(std::to_string(s.power) + " at " + std::to_string(s.maxProtection));
        int c = s.maxProtection;
        for (size_t i = 0; i < s.left.size(); ++i) {
            c = L::protectionAfterHit(s.power, s.maxProtection, c);
            EXPECT_EQ(c, s.left[i]) << "hit " << i + 1;
            // The kill is below 1, not below 0, and must come with the last hit of the series and
            // no earlier.
            EXPECT_EQ(c < 1, i + 1 == s.left.size());
        }
    }
}

TEST_F(Level_MultiplayerTest, TheLastTenSecondsShowAndTimeOverEndsTheDuelAsItStands) {
    // Makes the network time known, so that this duel's ending does not run under the unknown-time
    // conditions that another test covers.
    WeaponUpgradeParameters::setNtpOffset(0);
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const int bucks = record.buck();
    auto duel = realDuel();
    enter(*duel);
    const double start = duel->timeMatchStarted();
    while (GameLogic::getGameTime() - start < 50.3) frames(1, 0.05);
    // At 50.3 s of 60 there are 9.7 s left, shown rounded down as 0:09.
    EXPECT_EQ(screen.texts[HudOutlet::lb_score], "0:09");
    EXPECT_FALSE(screen.hidden[HudOutlet::lb_score]);
    duel->playerRecord("G:7")->kills = 3;
    duel->playerRecord("G:7")->deaths = 3;
    duel->playerRecord(kOpponent)->kills = 3;
    while (duel->myResult == 0) frames(1, 0.05);
    EXPECT_EQ(duel->myResult, L::kResultTimeOver);
    EXPECT_NEAR(GameLogic::getGameTime() - start, 60, 0.06);
    // 7 steps of 0.05 s are 0.35 s, still inside the wait of 0.4 s; two more make 0.45 s and the
    // provisional time-over result turns into the draw from 3 against 3. Records, pay and energy
    // are checked after that change.
    frames(7, 0.05);
    EXPECT_EQ(duel->myResult, L::kResultTimeOver) << "the end waits 0.4 s";
    frames(2, 0.05);
    EXPECT_EQ(duel->myResult, L::kResultDraw);
    EXPECT_EQ(screen.results, std::vector<int>{L::kResultDraw});
    EXPECT_EQ(record.multiplayer_draws(), 1);
    EXPECT_EQ(record.multiplayer_kills(), 3);
    EXPECT_EQ(record.multiplayer_deaths(), 3);
    EXPECT_EQ(record.buck() - bucks, int(W::priceFactorAt(W::gearPriceFactorIndex())));
    EXPECT_EQ(record.energy(), 9);
    EXPECT_GT(record.first_energy_used_time(), 0);
}

TEST_F(Level_MultiplayerTest, TheOpponentLeavingCountsOnlyAfterThirtySeconds) {
    WeaponUpgradeParameters::setNtpOffset(0);
    struct Case {
        double at;
        int result;
        int wins;
    };
    // The same score of 2:1 and the same message, on either side of the 30 s mark: at 40 s it is a
    // paid victory, at 20 s a disconnect that adds no win and no money. The energy falls from 5 to
    // 4 in both.
    for (const Case& c : {Case{40, L::kResultVictory, 1}, Case{20, L::kResultFriendDisconnect, 0}}) {
        SCOPED_TRACE(c.at);
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.setMultiplayer_wins(0);
        record.setEnergy(5);
        const int bucks = record.buck();
        auto duel = realDuel();
        enter(*duel);
        while (GameLogic::getGameTime() < c.at) frames(1, 0.05);
        duel->playerRecord("G:7")->kills = 2;
        duel->playerRecord(kOpponent)->kills = 1;
        // The news that the peer has gone comes with an empty sender, and it has to be accepted
        // even though packets from other ids are refused.
        duel->handleDataFromPlayer(
            Value(Value::Data(encodeMultiplayerMessage(MultiplayerMessage::typeOnly(T::MessageTypeFriendDisconnected)))),
            "");
        // 12 steps of 0.05 s are 0.6 s, past the 0.4 s that a duel waits before settling its
        // result.
        frames(12, 0.05);
        EXPECT_EQ(duel->myResult, c.result);
        EXPECT_EQ(record.multiplayer_wins(), c.wins);
        EXPECT_EQ(record.buck() > bucks, c.wins == 1) << "paid only when counted";
        EXPECT_EQ(record.energy(), 4) << "every ended duel costs energy";
        SingletonGameCenter::resetInstance();
        screen.resultShown = false;
    }
}

// The network time unknown changes nothing of the price: the point goes, and the refill clock
// starts on the device's clock (the refill itself waits for the network time).
TEST_F(Level_MultiplayerTest, WithoutTheNetworkTimeADuelStillCostsOneEnergy) {
    WeaponUpgradeParameters::reset();
    ASSERT_FALSE(WeaponUpgradeParameters::getNtpOffset_retrieved());
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    ASSERT_EQ(record.energy(), 10);
    auto duel = botDuel();
    duel->handlePlayerResign();
    frames(2);
    EXPECT_EQ(duel->myResult, L::kResultPlayerResigned);
    EXPECT_EQ(record.energy(), 9);
    EXPECT_TRUE(duel->energySpent());
    EXPECT_NEAR(record.first_energy_used_time(), clock->now(), 1.0);
    EXPECT_EQ(record.multiplayer_defeats(), 1);
    // Drops the records in memory and loads them again, so the 9 read below must come from
    // storage. Checking the same object would not show that the energy was saved.
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& stored = RecordsManager::sharedRecordsManager();
    stored.load();
    EXPECT_EQ(stored.energy(), 9) << "saved";
}

TEST_F(Level_MultiplayerTest, StayingAwayOverThreeSecondsEndsTheDuel) {
    for (double away : {2.5, 3.5}) {
        SCOPED_TRACE(away);
        auto duel = realDuel();
        enter(*duel);
        frames(10);
        duel->playerRecord("G:7")->kills = 1;
        duel->handleApplicationDidEnterBackground();
        // The wall clock moves with no frame run, as in the background. The result is read right
        // after the return, so the time away is judged there and not in a later frame.
        clock->advance(away);
        duel->handleApplicationWillEnterForeground();
        // The result names the standing at that moment: the local player leads 1:0, hence the
        // variant for victory. At 2.5 s the duel simply goes on, yet the peer is told of both
        // changes in either case.
        EXPECT_EQ(duel->myResult, away > 3 ? L::kResultCheatPlayerAtVictory : 0);
        EXPECT_EQ(sent(T::MessageTypeEnteredBackground).size(), 1u);
        EXPECT_EQ(sent(T::MessageTypeEnteredForeground).size(), 1u);
        SingletonGameCenter::resetInstance();
    }
}

// The game stopped (or the machine asleep) mid-duel: no frame for a while, then the wall clock has
// jumped. Over 3 s it is away as in the background, nothing is counted or paid, and the duel's
// clock does not run the missed time (no provisional result from a jump past 30 s).
TEST_F(Level_MultiplayerTest, FramesMissedOverThreeSecondsAreAwayAndNeverRun) {
    WeaponUpgradeParameters::setNtpOffset(0);
    struct Case {
        double gap;
        int kills, deaths;
        int result;
    };
    // The cases take the short gap first, then 20 s with the player ahead, level and behind, as
    // each standing has its own result. The deaths are entered below as the peer's kills, which is
    // what the standing is compared with.
    for (const Case& c : {Case{2.5, 1, 0, 0}, Case{20, 1, 0, L::kResultCheatPlayerAtVictory},
                          Case{20, 1, 1, L::kResultCheatPlayerAtDraw}, Case{20, 0, 1, L::kResultCheatPlayerAtDefeat}}) {
        SCOPED_TRACE(testing::Message() << c.gap << " s, " << c.kills << ":" << c.deaths);
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.multiplayer_pending_matchs().clear();
        const int bucks = record.buck();
        auto duel = realDuel();
        enter(*duel);
        while (GameLogic::getGameTime() < 25) frames(1, 0.05);
        duel->playerRecord("G:7")->kills = c.kills;
        duel->playerRecord(kOpponent)->kills = c.deaths;
        const double before = GameLogic::getGameTime();
        // The duel is at 25 s, so a clock that ran the 20 s gap would reach 45 s and write a
        // provisional result. The gap of 2.5 s is not added to the game time either, although it
        // has no other effect.
        clock->advance(c.gap);
        frames(1, 0.05);
        EXPECT_LT(GameLogic::getGameTime() - before, 0.2) << "the missed time is no play";
        EXPECT_EQ(duel->myResult, c.result);
        EXPECT_TRUE(record.multiplayer_pending_matchs().empty()) << "the duel never reached 30 s";
        frames(3, 0.05);
        EXPECT_EQ(screen.resultShown, c.result != 0);
        EXPECT_EQ(record.multiplayer_wins() + record.multiplayer_draws() + record.multiplayer_defeats(), 0);
        EXPECT_EQ(record.buck(), bucks) << "nothing paid";
        SingletonGameCenter::resetInstance();
        screen.resultShown = false;
    }
}

// The game stopped and continued, its peer gone meanwhile: the peer's leaving is heard first,
// and the frame loop's look for the stop (the probe) comes before its verdict. The stop may
// fall anywhere, even before the first frame the process draws (a duel straight from the
// title): the stopped game was away (22), not left alone (5).
TEST_F(Level_MultiplayerTest, AGameStoppedWhenItsPeerLeftIsAwayEvenBeforeItsFirstFrame) {
    // The probe is static and outlives the duel, so it is taken out again at the end; otherwise it
    // would still run in the tests that follow.
    GameLogic::setMissedFramesProbe([] { GameLogic::takeMissedFrames(); });
    for (int framesBeforeTheStop : {0, 1, 30}) {
        SCOPED_TRACE(framesBeforeTheStop);
        GameLogic::reset();  // no frame drawn yet in this process
        GameLogic::setGameScreen(&screen);
        auto duel = realDuel();
        enter(*duel);
        if (framesBeforeTheStop > 0) frames(framesBeforeTheStop);
        // 7 s is over the limit of 3 s, and no frame runs before the message arrives. The handling
        // of the message must therefore look for the gap itself; if it judged the leaving first,
        // the result would be the disconnect. The score is 0:0, hence the variant for a draw.
        clock->advance(7);
        receive(*duel, MultiplayerMessage::typeOnly(T::MessageTypeFriendDisconnected), "");
        EXPECT_EQ(duel->myResult, L::kResultCheatPlayerAtDraw);
        SingletonGameCenter::resetInstance();
    }
    GameLogic::setMissedFramesProbe(nullptr);
}

TEST_F(Level_MultiplayerTest, AProvisionalResultIsWrittenOnceAndAgainOnAChangeOfLead) {
    auto duel = realDuel();
    enter(*duel);
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    duel->playerRecord("G:7")->kills = 1;
    while (GameLogic::getGameTime() < 29) frames(1, 0.05);
    EXPECT_TRUE(record.multiplayer_pending_matchs().empty()) << "nothing before 30 s";
    record.multiplayer_pending_matchs().push_back(Value("damaged"));  // skipped, left as it is
    // 30 steps of 0.05 s carry the duel from 29 s to about 30.5 s. Several frames run past the
    // mark, yet one entry is added, which with the damaged one makes 2.
    frames(30, 0.05);
    ASSERT_EQ(record.multiplayer_pending_matchs().size(), 2u);
    EXPECT_EQ(record.multiplayer_pending_matchs()[0].asString(), "damaged");
    record.multiplayer_pending_matchs().erase(record.multiplayer_pending_matchs().begin());
    const Value first = record.multiplayer_pending_matchs()[0];
    EXPECT_EQ(first["result"].asString(), "victory");
    EXPECT_EQ(first["friendID"].asString(), kOpponent);
    EXPECT_EQ(first["playerID"].asString(), "G:7");
    // The lead turns from 1:0 to 1:2. The entry of this duel is rewritten in place, so the count
    // stays 1 while its result goes from victory to defeat.
    duel->playerRecord(kOpponent)->kills = 2;
    frames(2, 0.05);
    ASSERT_EQ(record.multiplayer_pending_matchs().size(), 1u);
    EXPECT_EQ(record.multiplayer_pending_matchs()[0]["result"].asString(), "defeat");

    // A rematch writes its own entry.
    duel->rematch();
    receive(*duel, MultiplayerMessage::spawn(0));
    duel->playerRecord(kOpponent)->kills = 1;
    clock->advance(1);
    const double start = GameLogic::getGameTime();
    while (GameLogic::getGameTime() - start < 31) frames(1, 0.05);
    EXPECT_EQ(record.multiplayer_pending_matchs().size(), 2u);
}

TEST_F(Level_MultiplayerTest, HitsOnTheOpponentCountOnceAndADeadFigureIsNoTarget) {
    auto duel = realDuel();
    enter(*duel, 0.0f);
    frames(150);  // the spawn blink is over
    auto sniper = duel->sniperFor(kOpponent);
    const Point aim = sniper->mainTarget()->getPos();
    // Not covered by the shield: put the player at the far end.
    duel->setPlayerRelativePositionX(1);
    frames(1);
    const Point target = sniper->mainTarget()->getPos();
    (void)aim;
    int shots = 0;
    // The limit of 10 ends the loop if no shot counts, and the assertion below then reports it.
    // The 150 frames after each hit, 2.5 s, outlast the 2 s of immunity; without them the next
    // shots would have no effect.
    while (sniper->isAlive() && shots < 10) {
        duel->checkForDeath(target);
        ++shots;
        frames(150);  // each surviving hit makes it immortal for 2 s
    }
    ASSERT_FALSE(sniper->isAlive()) << "killed after " << shots;
    EXPECT_EQ(duel->playerRecord("G:7")->kills, 1);
    EXPECT_EQ(duel->playerRecord(kOpponent)->deaths, 1);
    const size_t told = sent(T::MessageTypeShoot).size();
    duel->checkForDeath(target);
    EXPECT_EQ(duel->playerRecord("G:7")->kills, 1) << "the body is not killed again";
    // A shot at the body is still told to the peer, so that it can play it, but with an empty
    // victim and without a second kill.
    ASSERT_EQ(sent(T::MessageTypeShoot).size(), told + 1);
    EXPECT_EQ(std::get<ShootMessage>(sent(T::MessageTypeShoot).back().body).victimID, "") << "a miss";
    // Its shot while dead is dropped.
    receive(*duel, MultiplayerMessage::shoot("G:7"));
    frames(1);
    EXPECT_EQ(duel->playerRecord(kOpponent)->kills, 0);
}

TEST_F(Level_MultiplayerTest, TheOpponentsShotsHitOnlyTheLivingLocalPlayer) {
    auto duel = realDuel();
    enter(*duel);
    // A stranger's id, the shooter's own id and the empty id all leave the protection full.
    // Calling the handler directly skips the figure's queue, so no frame is needed for the shot to
    // take effect.
    for (const char* victim : {"G:666", kOpponent, ""}) duel->handleFriendShooting(kOpponent, std::string(victim));
    EXPECT_EQ(duel->player_currentProtection(), duel->player_maxProtection()) << "other victims play as misses";
    int hits = 0;
    // No frames run between these hits, and they still add up to a kill: the local player gets no
    // immunity after a hit that would have to be waited out, unlike the peer's figure.
    while (!duel->playerWasKilled() && hits < 10) {
        duel->handleFriendShooting(kOpponent, std::string("G:7"));
        ++hits;
    }
    EXPECT_TRUE(duel->playerWasKilled());
    EXPECT_EQ(duel->playerRecord(kOpponent)->kills, 1);
    EXPECT_EQ(duel->playerRecord("G:7")->deaths, 1);
    duel->handleFriendShooting(kOpponent, std::string("G:7"));
    EXPECT_EQ(duel->playerRecord(kOpponent)->kills, 1) << "a dead player is not hit";
    duel->checkForDeath({0, 0});
    // A living player's miss is sent with an empty victim, but a dead player's shot is not sent at
    // all.
    EXPECT_TRUE(sent(T::MessageTypeShoot).empty()) << "a dead player's shot is not told";
}

TEST_F(Level_MultiplayerTest, TheGearIndexLeavesTheBootsOut) {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.setLevel_item1(4);
    record.setLevel_item2(4);
    record.setLevel_item3(4);
    record.setLevel_item4(4);
    // The odd one out: were it counted, the mean of the nine would be (8 * 4 + 31) / 9 = 7 and the
    // highest 31, so the expected 4 shows that it is left out.
    record.setLevel_item5(31);
    record.setLevel_item6(4);
    record.setLevel_item7(4);
    record.setLevel_item8(4);
    record.setLevel_item9(4);
    EXPECT_EQ(W::gearPriceFactorIndex(), 4);
}

// ---- the bot --------------------------------------------------------------------------------

TEST_F(Level_MultiplayerTest, TheBotDecidesEveryTwoSecondsFromItsOpeningThenAtRandom) {
    auto duel = botDuel();
    auto bot = std::dynamic_pointer_cast<MultiplayerInputControllerAI>(duel->sniperFor("Bot")->inputController());
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->inputsLeft(), 30u);
    // 119 frames are 1.98 s, one short of the first decision, and the next two pass 2 s. The
    // opening holds 30 decisions, and the first of them is a move.
    frames(119);
    EXPECT_EQ(bot->inputsLeft(), 30u);
    frames(2);
    EXPECT_EQ(bot->inputsLeft(), 29u) << "the first decision after 2 s";
    EXPECT_EQ(bot->moves(), 1);

    // A controller of its own, stepped by hand without a duel, so that thousands of decisions take
    // no game time.
    MultiplayerInputControllerAI ai;
    HumanMultiplayerSniper figure;
    figure.initWithPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
        {0, 0.2f}, Behavior::South, 0.5f, 0.1f, 0.1f, {0, 0.2f}, 1.15f, -1.15f, nullptr);
    figure.die();  // its shots are skipped, the decisions still counted by kind below
    // Each step of 2.01 s is just over the interval and so brings one decision; 30 of them use up
    // the opening, and everything after it is random.
    for (int i = 0; i < 30; ++i) ai.updateForSniper(2.01, figure);
    ASSERT_EQ(ai.inputsLeft(), 0u);
    const int moves = ai.moves();
    for (int i = 0; i < 2000; ++i) ai.updateForSniper(2.01, figure);
    // Moves are counted from the end of the opening, so its fixed share does not distort the
    // result. About one decision in five is a move; over 2000 draws the usual spread is near
    // 0.009, so a tolerance of 0.03 leaves ample room.
    EXPECT_NEAR((ai.moves() - moves) / 2000.0, 0.2, 0.03);
}

TEST_F(Level_MultiplayerTest, TheBotsHitThresholds) {
    using AI = MultiplayerInputControllerAI;
    // The threshold is not held within 0 and 1: this case gives 1.1, so a caller must not take the
    // value for a plain probability.
    EXPECT_FLOAT_EQ(AI::hitThreshold(-1, 2, 3), 1.1f);
    EXPECT_FLOAT_EQ(AI::hitThreshold(-1, -1, 0), 0.3f);
    EXPECT_FLOAT_EQ(AI::hitThreshold(-1, 0, 14), 0.75f);
    EXPECT_FLOAT_EQ(AI::hitThreshold(-1, -3, 5), 0.2f);
    EXPECT_FLOAT_EQ(AI::hitThreshold(2, 5, 0), 0.9f);
    EXPECT_FLOAT_EQ(AI::hitThreshold(1, 0, 0), 0.55f);
    EXPECT_FLOAT_EQ(AI::hitThreshold(0, 1, 40), 0.7f);
}

}  // namespace
}  // namespace qm
