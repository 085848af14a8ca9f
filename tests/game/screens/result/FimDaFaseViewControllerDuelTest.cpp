// The duel form of the result screen: the rematch and friendship handshakes with a
// real opponent over the match, and the bot's simulated answers.
#include <gtest/gtest.h>

#include "core/Random.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "libs/chat/Contact.h"
#include "platform/Platform.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "support/GameScreenTest.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Ends duels on the result screen and checks what passes between the two players afterwards:
// rematch, friendship, refusals and the end of the match. For a real opponent, endRealDuel signs
// in and joins a ScriptedMatch; the tests then call the screen's actions, feed messages in with
// receive and read the answers back with sentTypes. The first byte of a message is its type: 7
// asks for or agrees to a rematch and 8 declines it, 9 asks for or agrees to friendship and 10
// declines that. A bot duel has no match, so its tests only let time pass and look at the screen.
class FimDaFaseViewControllerDuelTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        service = std::make_shared<ScriptedGameCenter>();
        service->setPlayer({"G:42", "Rival"});
        service->setOffersFinishMatchmaking(true);
        Platform::shared().gameCenter = service;
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        playChapter(1);
    }
    void TearDown() override {
        SingletonGameCenter::resetInstance();
        SingletonRankingManager::reset();
        GameScreenTest::TearDown();
    }
    FimDaFaseViewController& screen() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // A duel against "Rival" over a match, ended with this code.
    void endRealDuel(int code) {
        SingletonGameCenter& gc = SingletonGameCenter::getInstance();
        gc.authenticateLocalUser();
        advance(0.1);
        gc.findMatchForTier(0);
        match = std::make_shared<ScriptedMatch>(0, std::vector<std::string>{"G:42"});
        service->answerSearch(match);
        advance(0.1);
        // Confirms that the match was joined before the duel ends, as the messages below are
        // expected from this opponent.
        ASSERT_EQ(gc.getFriendID(), "G:42");
        end(std::make_shared<Level_Multiplayer>(), code);
    }
    // Shown for less than the second after which the bot may leave.
    void endBotDuel(int code) {
        // The seed loop calls this repeatedly, and a declined rematch leaves the screen up, so the
        // old form is taken down before a new duel starts.
        screen().removeFimDaFaseViewAnimated(false);
        auto duel = std::make_shared<Level_Multiplayer>();
        LevelManager::sharedLevelManager().setCurLevel(duel);
        duel->handleStartMultiplayerWithBot(std::string("Bot Man"));
        end(duel, code, 10);
    }
    // Keeps the duel in level, so that a test can look at it again after a rematch has started.
    void end(std::shared_ptr<Level_Multiplayer> duel, int code, int frames = 120) {
        level = duel;
        LevelManager::sharedLevelManager().setCurLevel(duel);
        duel->myResult = code;
        GameLogic::fimDaFase(code);
        refresh(frames);
        ASSERT_TRUE(screen().isDuelFormShown());
    }
    // The type fills the first of four bytes and the rest are zero. Another id in from plays
    // someone outside the match. Needs endRealDuel first, because match is null until then.
    void receive(int type, const std::string& from = "G:42") {
        match->receive({uint8_t(type), 0, 0, 0}, from);
    }
    // Covers everything sent since the match was made, not just the latest message. An empty
    // message becomes -1, which no type byte can equal, so it fails a comparison instead of being
    // read past its end.
    std::vector<int> sentTypes() const {
        std::vector<int> types;
        for (const auto& s : match->sent()) types.push_back(s.data.empty() ? -1 : s.data[0]);
        return types;
    }
    // A panel counts as shown only while it is attached to a superview; one that is still null
    // counts as hidden.
    static bool shown(const std::shared_ptr<View>& panel) { return panel && panel->superview(); }

    std::shared_ptr<ScriptedGameCenter> service;
    std::shared_ptr<ScriptedMatch> match;
    std::shared_ptr<Level_Multiplayer> level;
};

TEST_F(FimDaFaseViewControllerDuelTest, AnIncomingRematchIsShownAndItsDeclineAnswered) {
    endRealDuel(Level_Multiplayer::kResultVictory);
    EXPECT_TRUE(screen().buttonAddContact->isEnabled()) << "Rival is no friend yet";
    EXPECT_TRUE(screen().buttonRematch->isEnabled());
    receive(3);                    // a duel message: not this screen's
    receive(7, "G:77");            // someone not in the match
    EXPECT_FALSE(shown(screen().viewMultiplayerRematch));
    receive(7);
    ASSERT_TRUE(shown(screen().viewMultiplayerRematch));
    EXPECT_EQ(screen().labelRematch->text(), "Rival wants a rematch!");
    // While the request is on screen the player's own rematch button is disabled and fully
    // transparent, unlike the half transparency it gets when the match ends.
    EXPECT_FALSE(screen().buttonRematch->isEnabled());
    EXPECT_EQ(screen().buttonRematch->alpha(), 0);
    screen().rematchDecline();
    EXPECT_FALSE(shown(screen().viewMultiplayerRematch));
    // A single 8 also shows that neither the two ignored messages nor the panel's appearance sent
    // anything.
    EXPECT_EQ(sentTypes(), std::vector<int>{8});
}

TEST_F(FimDaFaseViewControllerDuelTest, RematchesThatCrossStartTheDuelAgain) {
    endRealDuel(Level_Multiplayer::kResultDefeat);
    // By asking first the player has already agreed, so the 7 that arrives next counts as the
    // answer and starts the duel without a decision from the player.
    screen().rematch();
    EXPECT_TRUE(screen().multiplayerRematch());
    EXPECT_EQ(sentTypes(), std::vector<int>{7});
    receive(7);
    EXPECT_FALSE(screen().isOnTopOfParent());
    EXPECT_EQ(level->myResult, 0) << "the duel runs again";
}

TEST_F(FimDaFaseViewControllerDuelTest, FriendshipCrossesIntoAnAddedFriend) {
    endRealDuel(Level_Multiplayer::kResultDraw);
    screen().addContact();
    EXPECT_EQ(sentTypes(), std::vector<int>{9});
    // After the player's own 9, an incoming 9 is an acceptance. The friend is stored under 42, the
    // match id G:42 without its prefix.
    receive(9);
    ASSERT_TRUE(record().hasAddedFriendWithId("42"));
    EXPECT_EQ(record().getAddedFriendWithId("42")->name(), "Rival");
    // The panel named for declines also carries the acceptance, so only its text tells the two
    // apart.
    EXPECT_TRUE(shown(screen().viewMultiplayerAddContactDecline));
    EXPECT_EQ(screen().labelAddContactDecline->text(), "Rival accepted the invitation!");
}

TEST_F(FimDaFaseViewControllerDuelTest, AnOpponentAlreadyAFriendIsAnsweredWithoutAPanel) {
    auto friendContact = std::make_shared<Contact>();
    // Friends are kept by the id without G:, so this contact is the opponent G:42. It is added
    // before the duel ends because the button's state is checked right after.
    friendContact->setId("42");
    ASSERT_TRUE(record().addContact(friendContact));
    endRealDuel(Level_Multiplayer::kResultVictory);
    EXPECT_FALSE(screen().buttonAddContact->isEnabled());
    receive(9);
    EXPECT_FALSE(shown(screen().viewMultiplayerAddContact));
    // The 9 goes back without asking the player, and the other side can take it as an acceptance,
    // just as when two requests cross.
    EXPECT_EQ(sentTypes(), std::vector<int>{9});
}

TEST_F(FimDaFaseViewControllerDuelTest, TwentyFriendsMeanTheLimitNoticeAndNoMessage) {
    // The ids f0 to f19 fill all 20 places and none of them is 42, so Rival is still a stranger
    // and it is the limit that stops the request.
    for (int i = 0; i < 20; ++i) {
        auto c = std::make_shared<Contact>();
        c->setId("f" + std::to_string(i));
        ASSERT_TRUE(record().addContact(c));
    }
    endRealDuel(Level_Multiplayer::kResultVictory);
    screen().addContact();
    advance(0.01);
    EXPECT_TRUE(match->sent().empty());
    EXPECT_TRUE(shown(screen().viewMultiplayerAddContactDecline));
    EXPECT_EQ(screen().labelAddContactDecline->text(), "You have reached the limit of 20 added friends!");
    // Asked by the opponent with no slot free: declined at once.
    receive(9);
    EXPECT_EQ(sentTypes(), std::vector<int>{10});
}

TEST_F(FimDaFaseViewControllerDuelTest, TheMatchEndingDisablesWhatWasStillEnabled) {
    endRealDuel(Level_Multiplayer::kResultVictory);
    // Both buttons are enabled up to here, since Rival is no friend and nobody has asked for a
    // rematch.
    screen().matchEnded();
    EXPECT_FALSE(screen().buttonRematch->isEnabled());
    EXPECT_EQ(screen().buttonRematch->alpha(), 0.5f);
    EXPECT_FALSE(screen().buttonAddContact->isEnabled());
}

TEST_F(FimDaFaseViewControllerDuelTest, WithoutThePlayersRankingRecordNoTrophiesAreSettled) {
    record().setMultiplayer_trophies(1234);
    record().multiplayer_pending_matchs().push_back(
        Value::Dictionary{{"playerID", "G:1"}, {"friendID", "G:42"}, {"friendScore", 10}, {"result", "victory"}});
    endRealDuel(Level_Multiplayer::kResultVictory);
    // endRealDuel does not ask for the ranking records, so there is no score to settle against: no
    // summary is made, and the 1234 trophies and the pending entry stay as they were.
    EXPECT_FALSE(screen().lastDuelSummary());
    EXPECT_EQ(record().multiplayer_trophies(), 1234);
    EXPECT_EQ(record().multiplayer_pending_matchs().size(), 1u);
    EXPECT_EQ(screen().labelWinnerTrophies->text(), "");
}

TEST_F(FimDaFaseViewControllerDuelTest, TheBotNeverBefriendsAndItsRematchAnswerFollowsTheSeed) {
    endBotDuel(Level_Multiplayer::kResultDefeat);
    EXPECT_TRUE(screen().justPlayedAgainstBot());
    screen().addContact();
    // The bot refuses after a delay, and 5.1 s is long enough for its answer to have come.
    advance(5.1);
    EXPECT_EQ(screen().labelAddContactDecline->text(), "Invitation was declined!");

    // The bot's answer is the seed's first draw: a number divisible by 9 declines.
    int taken = 0, declined = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        endBotDuel(Level_Multiplayer::kResultDefeat);
        // Seeded after the duel has ended and right before rematch(), so that the bot's answer is
        // the first number taken from the shared generator. A draw in between would shift the
        // sequence and break the prediction.
        Random::seedShared(seed);
        // A separate generator with the same seed foretells that number without using it up: 18
        // would decline, 19 would accept.
        const bool declines = Random(seed).next() % 9 == 0;
        screen().rematch();
        EXPECT_FALSE(screen().buttonRematch->isEnabled());
        advance(1.9);
        EXPECT_TRUE(screen().isOnTopOfParent()) << "no answer before 2 s";
        // Now 1.9 + 3.2 = 5.1 s have passed since the request, and the answer must be in. An
        // accepted rematch takes the screen away; a declined one leaves it on top.
        advance(3.2);
        EXPECT_EQ(screen().isOnTopOfParent(), declines);
        if (declines) {
            EXPECT_EQ(screen().labelRematchDecline->text(), "Rematch was declined!");
            ++declined;
        } else {
            ++taken;
        }
    }
    // About one seed in nine should decline, some 4 of the 40. Asking for at least one decline,
    // and for more acceptances than declines, makes sure that both branches above were run.
    EXPECT_GT(taken, declined);
    EXPECT_GT(declined, 0);
}

}  // namespace
}  // namespace qm
