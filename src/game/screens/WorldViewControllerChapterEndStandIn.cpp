// STAND-IN, dropped when the map's own announcements arrive: the least the
// chapter-complete panel needs of the map, each only logged.
#include "core/Log.h"
#include "game/screens/WorldViewController.h"

namespace qm {

void WorldViewController::goAchievementUnlocked(int32_t chapter) {
    QM_LOG_INFO("map: the announcement of chapter %d is not part of the map yet", int(chapter));
}

void WorldViewController::goInterstitialAtViewController(ViewController*) {
    QM_LOG_INFO("map: the interstitial step is not part of the map yet");
}

void WorldViewController::goCrazyReward() { QM_LOG_INFO("map: the time-limited unlock offer is not part of the map yet"); }

void WorldViewController::goGunOfTheWeek(int32_t part) {
    QM_LOG_INFO("map: the gun-of-the-week part %d is not shown on the map yet", int(part));
}

}  // namespace qm
