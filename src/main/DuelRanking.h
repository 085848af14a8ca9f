#pragma once

namespace qm {

// What the find-match screen does with the ranking server around a duel, for the
// duels the command line starts: with a ranking server set, the player signs in,
// the pending results are replayed (which looks the player up, creating the record
// on first use) and, once the opponent is known, the opponent's record is read.
namespace DuelRanking {

bool enabled();  // a ranking server is set
// Signs in and looks the player up, running the main loop until both are done (a few seconds at most).
void signInAndLookUpPlayer();
// The same without waiting, for a run whose sign-in is under way elsewhere.
void lookUpPlayer();
void lookUpOpponent();

}  // namespace DuelRanking
}  // namespace qm
