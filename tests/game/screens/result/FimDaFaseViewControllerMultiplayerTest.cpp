// The duel result's case table: titles, comments and both sides' trophies.
#include <gtest/gtest.h>

#include "game/multiplayer/Level_Multiplayer.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using L = Level_Multiplayer;
using F = FimDaFaseViewController;

// Checks duelSummary, the static function that turns a result code and both trophy counts into the
// lines, comment and title image of a duel's result. No duel is played and no screen is shown: the
// tests pass plain values and compare the returned strings. The amounts depend on rating settings
// held by the shared RecordsManager, so SetUp starts from a fresh, reset record and TearDown drops
// it again.
class FimDaFaseViewControllerMultiplayerTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        RecordsManager::resetSharedRecordsManager();
        RecordsManager::sharedRecordsManager().reset();  // the rating's default settings
    }
    void TearDown() override {
        RecordsManager::resetSharedRecordsManager();
        VirtualTimeTest::TearDown();
    }
};

TEST_F(FimDaFaseViewControllerMultiplayerTest, EachResultCodeSettlesItsRow) {
    // A row holds the code, the trophies before the duel (O for the opponent, P for the player)
    // and the expected texts. A trophy line reads old count, change, new count.
    struct Case {
        int code, O, P;
        const char* opponentLine;
        const char* playerLine;
        const char* comment;
        const char* title;
    };
    // The title follows who left, not how the duel stood: an opponent who resigned or was cut off
    // gives the winner's title even at a draw or when ahead, and a player who did so gets the
    // defeat title.
    const char* win = "Multiplayer_results_winner_titulo.png";
    const char* draw = "Multiplayer_results_draw_titulo.png";
    const char* lose = "Multiplayer_results_defeat_titulo.png";
    for (const Case& c : {
             // Between equals a win moves 21 trophies. A loss stops at zero: at 10 against 10 the
             // loser gives up 10 while the winner still gains 21. At a draw the higher side pays,
             // so 1500 against 1000 moves 20 and equal counts move nothing. The sign follows the
             // case and not the amount, which is why a change of zero reads "- 0" in some rows and
             // "+ 0" in others.
             Case{L::kResultVictory, 1000, 1000, "1000 - 21 = 979", "1000 + 21 = 1021", "\"I love my job...\"", win},
             Case{L::kResultFriendDisconnect, 1000, 1000, "1000 - 0 = 1000", "1000 + 0 = 1000", "Rival disconnected.", win},
             Case{L::kResultFriendResigned, 1000, 1000, "1000 - 21 = 979", "1000 + 21 = 1021", "Rival resigned this match.", win},
             Case{L::kResultCheatFriendAtDefeat, 1000, 1000, "1000 - 21 = 979", "1000 + 21 = 1021", "Connection with Rival was lost.", win},
             Case{L::kResultCheatFriendAtVictory, 1500, 1000, "1500 - 0 = 1500", "1000 + 0 = 1000", "Connection with Rival was lost.", win},
             // The opponent away at a draw: the player keeps the better of P and the draw.
             Case{L::kResultCheatFriendAtDraw, 1500, 1000, "1500 - 20 = 1480", "1000 + 20 = 1020", "Connection with Rival was lost.", win},
             Case{L::kResultCheatFriendAtDraw, 1000, 1500, "1000 - 0 = 1000", "1500 + 0 = 1500", "Connection with Rival was lost.", win},
             Case{L::kResultDraw, 1500, 1000, "1500 - 20 = 1480", "1000 + 20 = 1020", "\"It was a fair battle.\"", draw},
             Case{L::kResultDraw, 1000, 1000, "1000 + 0 = 1000", "1000 + 0 = 1000", "\"It was a fair battle.\"", draw},
             Case{L::kResultPlayerResigned, 1000, 1000, "1000 + 21 = 1021", "1000 - 21 = 979", "You resigned.", lose},
             Case{L::kResultDefeat, 1000, 1000, "1000 + 21 = 1021", "1000 - 21 = 979", "\"Back to training.\"", lose},
             Case{L::kResultPlayerDead, 10, 10, "10 + 21 = 31", "10 - 10 = 0", "\"Back to training.\"", lose},
             Case{L::kResultCheatPlayerAtDefeat, 1000, 1000, "1000 + 21 = 1021", "1000 - 21 = 979", "Connection with Rival was lost.", lose},
             // The player away at a draw: both ways.
             Case{L::kResultCheatPlayerAtDraw, 1000, 1500, "1000 + 20 = 1020", "1500 - 20 = 1480", "Connection with Rival was lost.", lose},
             Case{L::kResultCheatPlayerAtDraw, 1500, 1000, "1500 + 0 = 1500", "1000 - 0 = 1000", "Connection with Rival was lost.", lose},
             Case{L::kResultCheatPlayerAtVictory, 1000, 1500, "1000 + 0 = 1000", "1500 - 0 = 1500", "Connection with Rival was lost.", lose},
         }) {
        // All rows share the same checks, so this trace names the failing one; a code can appear
        // twice with different counts, hence O and P as well.
        SCOPED_TRACE(std::to_string(c.code) + " O " + std::to_string(c.O) + " P " + std::to_string(c.P));
        // The last argument picks the comment where a result has more than one; the table keeps it
        // at 0.
        const F::DuelSummary s = F::duelSummary(c.code, c.O, c.P, "Rival", 0);
        EXPECT_EQ(s.opponentLine, c.opponentLine);
        EXPECT_EQ(s.playerLine, c.playerLine);
        EXPECT_EQ(s.comment, c.comment);
        EXPECT_EQ(s.titleImage, c.title);
    }
}

TEST_F(FimDaFaseViewControllerMultiplayerTest, TheCommentsPickAndAnAbsentAliasReadsOtherPlayer) {
    // With no trophies on either side only the comment matters here. A pick of 1 gives a different
    // quote from the table's for victory, draw and defeat, and the quotation marks are part of the
    // text.
    EXPECT_EQ(F::duelSummary(L::kResultVictory, 0, 0, "", 1).comment, "\"No stickman can stop me!\"");
    EXPECT_EQ(F::duelSummary(L::kResultDraw, 0, 0, "", 1).comment, "\"Be ready for the next fight!\"");
    EXPECT_EQ(F::duelSummary(L::kResultDefeat, 0, 0, "", 1).comment, "\"No way It's happening...\"");
    EXPECT_EQ(F::duelSummary(L::kResultFriendDisconnect, 0, 0, "", 0).comment, "Other player disconnected.");
    // An alias is text, never a format.
    EXPECT_EQ(F::duelSummary(L::kResultFriendResigned, 0, 0, "%s%n%@", 0).comment, "%s%n%@ resigned this match.");
}

}  // namespace
}  // namespace qm
