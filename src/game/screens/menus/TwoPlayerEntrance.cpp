/*
 * Guards the way into the two-player lobby. enter tests the chapter first, then the caller's own
 * check, and presents the lobby only when both agree; checkIfShouldProceed is such a check, for
 * the network data and the game's version. Each refusal made here shows an alert, so callers need
 * not explain it.
 */
#include "game/screens/menus/TwoPlayerEntrance.h"

#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/services/ConfigController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/SoundManager.h"
#include "game/time/NetworkTime.h"
#include "libs/analytics/GameAnalytics.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"

namespace qm {

bool TwoPlayerEntrance::isChapterOpen() {
    const auto& chapters = RecordsManager::sharedRecordsManager().chapters();
    // The size is tested before index 3 is read, and an empty entry counts as locked.
    return chapters.size() >= 4 && chapters[3] && chapters[3]->isUnlocked();
}

bool TwoPlayerEntrance::checkIfShouldProceed(ConfigController* config) {
    if (!config || !config->hasReceivedData() || !WeaponUpgradeParameters::getNtpOffset_retrieved()) {
        // Either or both reasons are explained, but the alert below appears once.
        if (!config || !config->hasReceivedData()) ConfigController::explainMissingDocument();
        if (!WeaponUpgradeParameters::getNtpOffset_retrieved()) NetworkTime::explainMissingTime("Two players");
        AlertView::create("Network check in progress",
                          "Please make sure you are connected to the internet and try again in a couple of seconds.",
                          nullptr, "OK")
            ->show();
        return false;
    }
    if (config->isMultiplayerHardUpdateAvailable()) {
        config->showUpdateAlert();
        return false;
    }
    // Does not return: the player sees the alert and still goes on.
    if (config->isMultiplayerSoftUpdateAvailable()) config->showUpdateAlert();
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    return true;
}

bool TwoPlayerEntrance::enter(ViewController& from, const std::shared_ptr<ViewController>& lobby,
                              const std::function<bool()>& proceed) {
    if (!isChapterOpen()) {
        AlertView::create("Multiplayer locked", "Please complete chapter 3 to unlock it.", nullptr, "OK")->show();
        return false;
    }
    if (!proceed()) return false;
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador entrou na tela de profile.");
    // Without a lobby nothing is presented, yet the entry counts as made.
    if (lobby) from.presentViewController(lobby, true);
    return true;
}

}  // namespace qm
