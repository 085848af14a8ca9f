// The game screen in a duel: the arena and zoom chosen from the two zoom levels,
// the rendezvous of the two sides, the start messages, the packets it takes or
// passes on, and its score and gear labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameViewController.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerMessage.h"
#include "game/multiplayer/MultiplayerRendezvous.h"
#include "game/multiplayer/MultiplayerZoomLevelManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "ui/Label.h"

namespace qm {
namespace {

using Z = MultiplayerZoomLevelManager;
using R = MultiplayerRendezvous;

// Puts a scripted game centre with one known player behind the platform and collects the names of
// analytics events. The singletons the duel uses are reset on both sides of a test, because they
// keep the zoom levels and the rendezvous state between calls.
class GameViewControllerDuelTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setPlayer({"G:42", "Rival"});
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        Z::reset();
        R::reset();
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        showGameScreen();
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does; an event
        // sent later would write into a destroyed vector.
        GameAnalytics::setListener(nullptr);
        SingletonGameCenter::resetInstance();
        Z::reset();
        R::reset();
        GameScreenTest::TearDown();
    }
    // A match with the opponent there, the game screen as its listener.
    std::shared_ptr<ScriptedMatch> startMatch() {
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        // The order matters: the screen is made the listener before the search, the search has to
        // be open when the service answers it, and the short advance lets the answer run through.
        // On return the screen has already sent its start messages.
        gc.setDelegate(game);
        gc.findMatchForTier(0);
        auto match = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
        service->answerSearch(match);
        advance(0.1);
        return match;
    }
    // Sends a well-formed packet as the opponent G:42. Tests of malformed input call
    // match->receive with raw bytes.
    void receive(ScriptedMatch& match, const MultiplayerMessage& message) {
        match.receive(encodeMultiplayerMessage(message), "G:42");
    }
    // Null while there is no current level or it is not a duel, so the tests use it both to ask
    // whether a duel has started and to reach it. It is looked up anew on each call and follows a
    // change of level.
    std::shared_ptr<Level_Multiplayer> duel() {
        return std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel());
    }

    std::shared_ptr<ScriptedGameCenter> service;
    std::vector<std::string> events;
};

TEST_F(GameViewControllerDuelTest, TheArenaAndZoomFollowTheTwoZoomLevels) {
    struct Case {
        int own, opponent, arena;
        float zoom;
    };
    // The arena depends on the pair in either order, the zoom on whose level is whose: 5 against
    // 20 and 20 against 5 both give arena 102, with zooms 0.35625 and 0.79375. The last case
    // leaves arena 103 behind, which a check after the loop relies on, so it has to stay last.
    for (const Case& c : {Case{5, 20, 102, 0.35625f}, Case{20, 5, 102, 0.79375f}, Case{8, 8, 100, 1.0f},
                          Case{0, 0, 99, 0.7f}, Case{1, 0, 99, 0.85f}, Case{31, 0, 103, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.own) + " against " + std::to_string(c.opponent));
        RecordsManager::sharedRecordsManager().setLevel_zoom(c.own);
        Z::setFriendZoomLevel(c.opponent);
        Z::processMultiplayerChapter();
        Z::processMultiplayerZoom();
        EXPECT_EQ(Z::getMultiplayerChapter(), c.arena);
        EXPECT_FLOAT_EQ(Z::getMultiplayerZoom(), c.zoom);
    }
    // Beyond the table the arena of the previous duel stays.
    RecordsManager::sharedRecordsManager().setLevel_zoom(3);
    // No arena is chosen for level 40, so the call leaves the stored value alone: 103 from the
    // loop's last case, or the initial 99 once reset has cleared it.
    Z::setFriendZoomLevel(40);
    Z::processMultiplayerChapter();
    EXPECT_EQ(Z::getMultiplayerChapter(), 103);
    Z::reset();
    Z::setFriendZoomLevel(40);
    Z::processMultiplayerChapter();
    EXPECT_EQ(Z::getMultiplayerChapter(), 99) << "in a fresh process";

    Z::setFriendZoomLevel(12);
    RecordsManager::sharedRecordsManager().setLevel_zoom(0);
    Z::processMultiplayerChapter();
    // With levels 0 and 12 the arena's range ends at 15, so 15 is the last available level and 16
    // is refused, as is a negative one.
    EXPECT_TRUE(Z::isZoomLevelAvailable(15));
    EXPECT_FALSE(Z::isZoomLevelAvailable(16));
    EXPECT_FALSE(Z::isZoomLevelAvailable(-1));
}

TEST_F(GameViewControllerDuelTest, EachPeersGearShowsOnTheOtherPeersFindMatchScreen) {
    auto screen = std::make_shared<MultiplayerViewController>();
    screen->view();
    game->setFindMatchScreen(screen);
    // Reads the labels in the field order of OpponentUpgradesMessage, which lets the results be
    // compared as one list. A label that was not made becomes a text of its own, so the comparison
    // fails instead of dereferencing null.
    auto shown = [&] {
        std::vector<std::string> texts;
        for (const auto& label : {screen->labelOpponentFirepower, screen->labelOpponentPrecision,
                                  screen->labelOpponentAgility, screen->labelOpponentResistance,
                                  screen->labelOpponentArmor, screen->labelOpponentZoom})
            texts.push_back(label ? label->text() : "(no label)");
        return texts;
    };
    RecordsManager& r = RecordsManager::sharedRecordsManager();
    for (auto setter : {&RecordsManager::setLevel_item1, &RecordsManager::setLevel_item2, &RecordsManager::setLevel_item3,
                        &RecordsManager::setLevel_item4, &RecordsManager::setLevel_item5, &RecordsManager::setLevel_item6,
                        &RecordsManager::setLevel_item7, &RecordsManager::setLevel_item8, &RecordsManager::setLevel_item9})
        (r.*setter)(15);
    auto match = startMatch();
    ASSERT_EQ(match->sent().size(), 2u);

    // The other peer runs the same game: what this one sent is what it receives, and back.
    match->receive(match->sent()[1].data, "G:42");
    EXPECT_EQ(shown(), (std::vector<std::string>{"450", "650", "350", "400", "750", "300"}));
    ASSERT_TRUE(screen->opponentStats);
    EXPECT_FALSE(screen->opponentStats->isHidden());
    // Peers with other gear, and a hostile one whose values are held to the gear's range.
    const OpponentUpgradesMessage peers[] = {
        OpponentUpgradesMessage::fromGearLevels({0, 0, 0, 0, 0, 0, 0, 0, 0}),
        OpponentUpgradesMessage::fromGearLevels({31, 31, 63, 31, 31, 31, 31, 31, 63}),
        OpponentUpgradesMessage{99999, 650, -3, 400, 750, 300},
    };
    for (const OpponentUpgradesMessage& sent : peers) {
        receive(*match, MultiplayerMessage::opponentUpgrades(sent));
        // The expectation comes from clamped itself, so it proves that the screen shows the
        // clamped message, not what the limits are. The two checks after the loop pin those down
        // for the last peer: 99999 is shown as 900 and -3 as 0.
        const OpponentUpgradesMessage v = sent.clamped();
        EXPECT_EQ(shown(), (std::vector<std::string>{std::to_string(v.firepower), std::to_string(v.precision),
                                                     std::to_string(v.agility), std::to_string(v.resistance),
                                                     std::to_string(v.armor), std::to_string(v.zoom)}));
    }
    EXPECT_EQ(shown()[0], "900");
    EXPECT_EQ(shown()[2], "0");
    screen.reset();  // a screen gone meanwhile is left alone
    receive(*match, MultiplayerMessage::opponentUpgrades({1, 2, 3, 4, 5, 6}));
}

TEST_F(GameViewControllerDuelTest, TheStartMessagesGoOutAndTheOpponentsZoomLevelStartsTheDuel) {
    RecordsManager& r = RecordsManager::sharedRecordsManager();
    r.setLevel_zoom(5);
    for (auto setter : {&RecordsManager::setLevel_item1, &RecordsManager::setLevel_item2, &RecordsManager::setLevel_item3,
                        &RecordsManager::setLevel_item4, &RecordsManager::setLevel_item5, &RecordsManager::setLevel_item6,
                        &RecordsManager::setLevel_item7, &RecordsManager::setLevel_item8, &RecordsManager::setLevel_item9})
        (r.*setter)(15);
    // The gear and zoom levels are set before the match because the start messages are built from
    // them when it begins; changing them afterwards would not alter what was sent.
    auto match = startMatch();
    ASSERT_EQ(match->sent().size(), 2u);
    EXPECT_EQ(match->sent()[0].data, encodeMultiplayerMessage(MultiplayerMessage::zoomLevel(5)));
    EXPECT_EQ(match->sent()[1].data,
              encodeMultiplayerMessage(MultiplayerMessage::opponentUpgrades({450, 650, 350, 400, 750, 300})));
    EXPECT_EQ(match->sent()[1].mode, GameCenterSendMode::Reliable);

    // Message 16 before the local start: the remote side is ready, nothing loads yet.
    receive(*match, MultiplayerMessage::zoomLevel(20));
    receive(*match, MultiplayerMessage::opponentUpgrades({99999, 650, -3, 400, 750, 300}));
    EXPECT_EQ(R::multiplayerGameProcessingState(), R::RemoteReady);
    ASSERT_TRUE(game->opponentUpgrades());
    EXPECT_EQ(*game->opponentUpgrades(), (OpponentUpgradesMessage{900, 650, 0, 400, 750, 300}));
    EXPECT_FALSE(duel());

    // No alias means a human opponent. As the remote side is already ready, this local start
    // completes the rendezvous; had it come first, the start would have waited for the opponent's
    // zoom level.
    game->processMultiplayerGameWithBotAliasFromParent(std::nullopt, nullptr);
    EXPECT_EQ(R::multiplayerGameProcessingState(), R::Started);
    EXPECT_FALSE(duel()) << "the start waits for the next pass";
    advance(0.1);
    ASSERT_TRUE(duel());
    EXPECT_EQ(duel()->className(), "Level_Multiplayer102");
    EXPECT_FALSE(duel()->isAgainstBot());
    EXPECT_EQ(GameLogic::getCurrentState(), 2);
    EXPECT_FLOAT_EQ(Z::getMultiplayerZoom(), 0.35625f);

    // The match ends: the level hears a made message 0 and the event goes out.
    game->matchEnded();
    EXPECT_NE(std::find(events.begin(), events.end(), "MULTIPLAYER - Jogador foi desconectado."), events.end());
}

TEST_F(GameViewControllerDuelTest, ABotDuelStartsOnceFromEitherState) {
    for (int before : {int(R::None), int(R::LocalReady)}) {
        SCOPED_TRACE(before);
        R::setMultiplayerGameProcessingState(before);
        // Clears the level of the previous round, which would otherwise satisfy the checks below
        // without a new start.
        LevelManager::sharedLevelManager().setCurLevel(nullptr);
        game->processMultiplayerGameWithBotAliasFromParent(std::string("Bot"), nullptr);
        advance(0.1);
        ASSERT_TRUE(duel());
        EXPECT_TRUE(duel()->isAgainstBot());
        EXPECT_EQ(duel()->botAlias(), "Bot");
        // Held to compare by identity: a second start would put another level object in its place.
        // Holding it also keeps its address from being reused.
        auto first = duel();
        advance(0.5);
        EXPECT_EQ(duel(), first) << "started once";
        EXPECT_EQ(service->requests().size(), 0u) << "a bot needs no search";
        game->menu();
        EXPECT_EQ(R::multiplayerGameProcessingState(), R::None) << "a duel left";
    }
    // A lobby bot of a level.
    game->processMultiplayerGameWithBotAliasBotLevelBotTrophiesFromParent("Lobby Bot", 2, 1500, nullptr);
    advance(0.1);
    ASSERT_TRUE(duel());
    EXPECT_EQ(duel()->botLevel(), 2);
    EXPECT_EQ(duel()->botTrophies(), 1500);
}

TEST_F(GameViewControllerDuelTest, AnAttemptThatEndsWithoutADuelLeavesNothingForTheNext) {
    // The local side was ready, then the search was cancelled.
    game->processMultiplayerGame(R::LocalReady);
    SingletonGameCenter::getInstance().cancelFindMatch();
    EXPECT_EQ(R::multiplayerGameProcessingState(), R::None);

    // An opponent's zoom level arrived, then its match ended before the duel.
    auto match = startMatch();
    receive(*match, MultiplayerMessage::zoomLevel(3));
    EXPECT_EQ(R::multiplayerGameProcessingState(), R::RemoteReady);
    match->disconnectPlayer("G:42");
    EXPECT_EQ(R::multiplayerGameProcessingState(), R::None);

    // The next search: the local start waits for that opponent's own message 16.
    R::setMultiplayerGameProcessingState(R::RemoteReady);
    // The ready state set just before is a leftover planted on purpose. Finding a match must clear
    // it to None; otherwise the local start below would pair with it and begin a duel before this
    // opponent's zoom level is known.
    auto next = startMatch();
    EXPECT_EQ(R::multiplayerGameProcessingState(), R::None);
    game->processMultiplayerGameWithBotAliasFromParent(std::nullopt, nullptr);
    advance(0.1);
    EXPECT_FALSE(duel());
    receive(*next, MultiplayerMessage::zoomLevel(3));
    advance(0.1);
    ASSERT_TRUE(duel());
    EXPECT_EQ(duel()->className(), "Level_Multiplayer100");
}

TEST_F(GameViewControllerDuelTest, OtherPacketsReachTheLevelAndBadOnesNothing) {
    // A level that notes what it hears.
    struct Listening : Level_Multiplayer {
        // Points at the test's own list; the override records each packet there instead of acting
        // on it, so the base level's handling does not run.
        std::vector<std::pair<Value, std::string>>* heard;
        void handleDataFromPlayer(const Value& data, const std::string& player) override {
            heard->push_back({data, player});
        }
    };
    std::vector<std::pair<Value, std::string>> heard;
    auto level = std::make_shared<Listening>();
    level->heard = &heard;
    LevelManager::sharedLevelManager().setCurLevel(level);
    auto match = startMatch();
    receive(*match, MultiplayerMessage::shoot("G:1000000001"));
    match->receive({99, 0, 0, 0}, "G:42");       // unknown: the level ignores it
    match->receive({12, 0, 0, 0, 9, 0, 0, 0}, "G:42");  // an id longer than the packet: refused
    match->receive({13, 0}, "G:42");             // short: refused
    // Two of the four packets arrive: the shot and the unknown type 99, which is passed on
    // unjudged. In the refused pair, one announces an id of 9 bytes with none following, and the
    // other has 2 bytes where the type takes 4.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, "G:42");
    EXPECT_EQ(heard[0].first.asData(), encodeMultiplayerMessage(MultiplayerMessage::shoot("G:1000000001")));
    game->matchEnded();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].first.asData(), (Value::Data{0, 0, 0, 0}));
    EXPECT_EQ(heard[2].second, "");
    EXPECT_FALSE(game->opponentFinished());
}

TEST_F(GameViewControllerDuelTest, ScoreLabelsStackAtTheTopRightAndGearLabelsShowLevelPlusOne) {
    Value record = Value::Dictionary{{"alias", "Rival"}, {"kills", 3}};
    game->updateMultiplayerLabelsWithPlayerDataForPlayer(record, "G:42");
    game->updateMultiplayerLabelsWithPlayerDataForPlayer(Value::Dictionary{{"alias", "Me"}, {"kills", 0}}, "G:1");
    const float W = Utils::getScreenWidth(), H = Utils::getScreenHeight();
    // Keyed by player id and held by reference, so later updates show through it. Indexing a
    // missing id would insert an empty entry, hence the size is asserted first.
    auto& labels = game->multiplayerPlayerLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels["G:42"]->text(), "Rival: 3");
    EXPECT_FLOAT_EQ(labels["G:42"]->frame().origin.y, W / 96);
    // The second label sits one label height and one gap below the first. On a 480 by 320 screen
    // the gap is 5 and the height about 24.6, so the tops are 5 and about 34.6, and x is 480 - 120
    // - 5 = 355.
    EXPECT_FLOAT_EQ(labels["G:1"]->frame().origin.y, W / 96 + W / 96 + H / 13);
    EXPECT_FLOAT_EQ(labels["G:1"]->frame().origin.x, W - W / 4 - W / 96);
    EXPECT_FLOAT_EQ(labels["G:1"]->frame().size.width, W / 4);
    EXPECT_EQ(labels["G:1"]->textAlignment(), TextAlignment::Right);
    game->updateMultiplayerLabelsWithPlayerDataForPlayer(Value::Dictionary{{"alias", "Rival"}, {"kills", 4}}, "G:42");
    EXPECT_EQ(labels["G:42"]->text(), "Rival: 4");
    EXPECT_EQ(labels.size(), 2u);

    RecordsManager& r = RecordsManager::sharedRecordsManager();
    r.setLevel_item5(4);
    r.setLevel_item9(30);
    game->updateMultiplayerUpgradeLabels();
    EXPECT_EQ(game->labelCalibrationBoot()->text(), "Boot: 5");
    EXPECT_EQ(game->labelCalibrationProtection()->text(), "Protection: 31");
    EXPECT_EQ(game->labelCalibrationWeight()->text(), "Weight: 1");
}

}  // namespace
}  // namespace qm

#include "ui/Button.h"
#include "ui/ImageView.h"

namespace qm {
namespace {

// The move buttons answer a press held on them (a finger or the mouse), and Q and E
// stand in for them while they are shown.
TEST_F(GameViewControllerDuelTest, MoveButtonsAndTheirKeysMoveThePlayerWhileHeld) {
    game->processMultiplayerGameWithBotAliasFromParent(std::string("Bot"), nullptr);
    advance(0.5);
    ASSERT_TRUE(duel());
    Button* left = game->buttonMoveLeft().get();
    ASSERT_TRUE(left && !left->isHidden());
    ASSERT_TRUE(GameLogic::gameStateIsRunning());
    // Touches the middle of a view in window coordinates, which is what converting to a null view
    // gives. Begin and end carry the same id, so the window sees them as one finger.
    auto press = [&](const View& view, TouchPhase phase) {
        const Rect frame = view.convertRectToView(view.bounds(), nullptr);
        Touch t;
        t.id = 1;
        t.location = t.previousLocation = {frame.midX(), frame.midY()};
        t.phase = phase;
        window->handleTouches(phase, {t});
    };
    // One way to hold a move: hold(true) presses, hold(false) releases, and state is the expected
    // movement, 1 for left and 2 for right; 0 is standing still.
    struct Case {
        const char* how;
        std::function<void(bool)> hold;
        int state;
    };
    const std::vector<Case> cases = {
        {"the left button", [&](bool down) { press(*left, down ? TouchPhase::Began : TouchPhase::Ended); }, 1},
        {"the right button",
         [&](bool down) { press(*game->buttonMoveRight(), down ? TouchPhase::Began : TouchPhase::Ended); }, 2},
        {"Q", [&](bool down) { game->holdMoveKey(HoldKey::MoveLeft, down); }, 1},
        {"E", [&](bool down) { game->holdMoveKey(HoldKey::MoveRight, down); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Every case starts in the middle, leaving room to move either way.
        duel()->setPlayerRelativePositionX(0.5f);
        c.hold(true);
        EXPECT_EQ(duel()->stateMovement(), c.state);
        refresh(60);
        const float moved = duel()->playerRelativePositionX() - 0.5f;
        // Left lowers the position, so its sign is flipped: from 0.5 to 0.45 is -0.05, which
        // counts as 0.05 and passes the 0.01 threshold.
        EXPECT_GT(c.state == 1 ? -moved : moved, 0.01f);
        c.hold(false);
        EXPECT_EQ(duel()->stateMovement(), 0);
        refresh(60);  // comes to a stop
    }
    // Keys do nothing while the buttons are hidden (a dead player's, or another mission's).
    left->setHidden(true);
    game->holdMoveKey(HoldKey::MoveLeft, true);
    EXPECT_EQ(duel()->stateMovement(), 0);
    game->holdMoveKey(HoldKey::MoveLeft, false);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The red of lost protection lies over the right end of the green bar, so it shows.
TEST_F(GameViewControllerDuelTest, TheRedOfEachLifeBarIsDrawnOverItsGreen) {
    struct Pair {
        const char* who;
        View* green;
        View* red;
    };
    for (const Pair& p : {Pair{"player", game->lifeBarPlayerGreen().get(), game->lifeBarPlayerRed().get()},
                          Pair{"opponent", game->lifeBarFriendGreen().get(), game->lifeBarFriendRed().get()}}) {
        SCOPED_TRACE(p.who);
        ASSERT_TRUE(p.green && p.red);
        // Drawing order is compared within one list of siblings, so both bars must have the same
        // parent; it also makes sure the searches below find them.
        ASSERT_EQ(p.green->superview(), p.red->superview());
        const auto& siblings = p.green->superview()->subviews();
        auto at = [&](View* v) {
            return std::find_if(siblings.begin(), siblings.end(), [v](const auto& s) { return s.get() == v; });
        };
        // A later sibling is drawn over an earlier one, so the red must come after the green.
        EXPECT_GT(at(p.red), at(p.green));
        EXPECT_FLOAT_EQ(p.red->cornerRadius(), 5);
        EXPECT_FLOAT_EQ(p.green->borderWidth(), 0.5f);
    }
}

}  // namespace
}  // namespace qm
