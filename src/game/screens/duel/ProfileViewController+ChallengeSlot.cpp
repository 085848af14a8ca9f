// The challenge flow's entry from the lobby's slots: pressing a slot's play button.
#include "core/Log.h"
#include "game/screens/duel/ProfileViewController.h"

namespace qm {

// A bot is challenged locally, a real player still in the room through the matchmaker, and a
// real player who has left is replaced at once by a bot of the slot's difficulty (the room
// stays left until the lobby comes back to it).
void ProfileViewController::challengeSlot(int n) {
    if (n < 1 || n > 3) {
        QM_LOG_WARN("Lobby: there is no slot %d to challenge", n);
        return;
    }
    if (matchState_ != MatchStateIdle || isWaitingForBot()) {
        QM_LOG_INFO("Lobby: a challenge is already under way; slot %d waits", n);
        return;
    }
    const LobbyOpponent& entry = slot(n);
    if (entry.isEmpty()) {
        QM_LOG_INFO("Lobby: slot %d holds nobody yet", n);
        return;
    }
    if (!checkIfShouldProceed()) return;
    leaveRoom();
    opponentIsBot = entry.isBot;
    if (entry.isBot) {
        botAlias = entry.name;
        botGCid = entry.gcID;
        botFBid = entry.fbID;
        botTrophy = entry.trophy;
        botDif = entry.dif;
        invitePlayerBot();
    } else if (entry.isStillOnline) {
        opponentAlias = entry.name;
        opponentGCid = entry.gcID;
        opponentFBid = entry.fbID;
        opponentTrophy = entry.trophy;
        opponentDif = entry.dif;
        inviteRealPlayer();
    } else {
        QM_LOG_INFO("Lobby: the opponent of slot %d has left; a bot takes his place", n);
        createBotPlayerWithDifToReplace(entry.dif, n);
    }
}

}  // namespace qm
