#pragma once

namespace qm {

// The title screen. For now only what the shell's services call on it: the
// refresh of its multiplayer controls and the clearing of reminders on return.
class MainMenuViewController {
public:
    // Refreshes the multiplayer controls; the first call obtains the A/B-test
    // manager (which creates it on a returning installation).
    void updateMultiplayerDisplay();
    int multiplayerDisplayUpdates() const { return multiplayerDisplayUpdates_; }

    // Cancels every scheduled local notification and clears the badge.
    static void cameBackToApp();

private:
    int multiplayerDisplayUpdates_ = 0;
};

}  // namespace qm
