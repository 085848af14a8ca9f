// The lobby's three offered opponents: the chat room, its free occupants and the bots.
#include <algorithm>

#include "game/screens/ProfileViewController.h"

namespace qm {

// Counts from 0, unlike slot(), which counts from 1. Numbers out of range go to the nearest entry:
// -1 gives playerA, 7 gives playerC. The reference lets the caller change the entry in place.
LobbyOpponent& ProfileViewController::poolEntry(int dif) {
    switch (std::clamp(dif, 0, 2)) {
        case 0: return playerA;
        case 1: return playerB;
        default: return playerC;
    }
}

// Numbers are held to 1 to 3, so 0 gives player1.
LobbyOpponent& ProfileViewController::slot(int n) {
    switch (std::clamp(n, 1, 3)) {
        case 1: return player1;
        case 2: return player2;
        default: return player3;
    }
}

namespace {
// Uses the same numbering as slot(), so one n reaches the opponent and the controls that belong to
// him.
template <typename T>
T& pick(int n, T& a, T& b, T& c) {
    switch (std::clamp(n, 1, 3)) {
        case 1: return a;
        case 2: return b;
        default: return c;
    }
}
}  // namespace

// Returns the outlet pointer itself, which may still be null before the layout is loaded.
std::shared_ptr<View>& ProfileViewController::slotView(int n) { return pick(n, viewPlayer1, viewPlayer2, viewPlayer3); }
std::shared_ptr<Label>& ProfileViewController::slotAliasLabel(int n) {
    return pick(n, labelPlayer1Alias, labelPlayer2Alias, labelPlayer3Alias);
}
std::shared_ptr<Label>& ProfileViewController::slotTrophyLabel(int n) {
    return pick(n, labelPlayer1Trophy, labelPlayer2Trophy, labelPlayer3Trophy);
}
std::shared_ptr<Button>& ProfileViewController::slotButton(int n) { return pick(n, playAgainst1, playAgainst2, playAgainst3); }
std::shared_ptr<Button>& ProfileViewController::slotBackButton(int n) {
    return pick(n, playAgainst1back, playAgainst2back, playAgainst3back);
}

}  // namespace qm
