// The challenge flow's entry from the lobby's slots: pressing a slot's play button.
#include "core/Log.h"
#include "game/screens/ProfileViewController.h"

namespace qm {

void ProfileViewController::challengeSlot(int slot) {
    QM_LOG_INFO("Lobby: slot %d was pressed; challenges come with the challenge flow", slot);
}

void ProfileViewController::observeChallengeNotifications(bool) {}

}  // namespace qm
