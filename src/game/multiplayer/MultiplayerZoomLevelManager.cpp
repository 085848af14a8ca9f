/*
 * Holds the zoom values of the duel and derives the arena and the scope zoom from them. The
 * friend's level must be set before the chapter is processed, and the chapter before the zoom,
 * because each step reads what the one before stored. The own level is read from the player record
 * on each calculation.
 */
#include "game/multiplayer/MultiplayerZoomLevelManager.h"

#include <algorithm>

#include "game/records/RecordsManager.h"

namespace qm {
namespace {

struct Values {
    int multiplayerChapter = 99;
    float multiplayerZoom = 1.0f;
    int friendZoomLevel = 0;
    std::optional<int> forced;
};

Values& values() {
    static Values v;
    return v;
}

int ownZoomLevel() { return RecordsManager::sharedRecordsManager().level_zoom(); }

}  // namespace

void MultiplayerZoomLevelManager::setFriendZoomLevel(int level) { values().friendZoomLevel = level; }
int MultiplayerZoomLevelManager::friendZoomLevel() { return values().friendZoomLevel; }
int MultiplayerZoomLevelManager::getMultiplayerChapter() { return values().multiplayerChapter; }
float MultiplayerZoomLevelManager::getMultiplayerZoom() { return values().multiplayerZoom; }
void MultiplayerZoomLevelManager::setForcedChapter(std::optional<int> chapter) { values().forced = chapter; }
// Also drops a forced chapter.
void MultiplayerZoomLevelManager::reset() { values() = Values{}; }

void MultiplayerZoomLevelManager::processMultiplayerChapter() {
    Values& v = values();
    if (v.forced) {
        v.multiplayerChapter = *v.forced;
        return;
    }
    const int own = ownZoomLevel();
    // The better zoom gear decides for both: own 5 and friend 12 give 12, which is arena 101.
    const int level = v.friendZoomLevel > own ? v.friendZoomLevel : own;
    if (level <= 2)
        v.multiplayerChapter = 99;
    else if (level <= 8)
        v.multiplayerChapter = 100;
    else if (level <= 15)
        v.multiplayerChapter = 101;
    else if (level <= 23)
        v.multiplayerChapter = 102;
    else if (level <= 31)
        v.multiplayerChapter = 103;
    // Beyond the table the previous arena stays.
}

void MultiplayerZoomLevelManager::processMultiplayerZoom() {
    Values& v = values();
    const int d = ownZoomLevel();
    if (v.multiplayerChapter == 99) {
        // Levels other than 0 to 2 keep the previous zoom here, for example when arena 99 is
        // forced.
        if (d == 0) v.multiplayerZoom = 0.7f;
        if (d == 1) v.multiplayerZoom = 0.85f;
        if (d == 2) v.multiplayerZoom = 1.0f;
    } else {
        // a and b are the zoom levels that bound the arena. Equal defaults mark a chapter without
        // bounds, and the check below then avoids a division by zero.
        int a = 1, b = 1;
        switch (v.multiplayerChapter) {
            case 100: a = 2, b = 8; break;
            case 101: a = 8, b = 15; break;
            case 102: a = 15, b = 23; break;
            case 103: a = 23, b = 31; break;
            default: break;
        }
        // e climbs up to level a and f from a to b. In arena 101, level 3 gives 0.3 + 0.15 * 4 /
        // 9, about 0.37; level 8 gives 0.45 and level 15 gives 1.0.
        const float e = std::clamp(float(double(d + 1) / double(a + 1)), 0.0f, 1.0f);
        const float f = b == a ? 0.0f : std::clamp(float(d - a) / float(b - a), 0.0f, 1.0f);
        v.multiplayerZoom = (e * 0.15f + 0.3f) + f * 0.55f;
    }
    v.multiplayerZoom = std::clamp(v.multiplayerZoom, 0.3f, 1.0f);
}

bool MultiplayerZoomLevelManager::isZoomLevelAvailable(int level) {
    if (level < 0) return false;
    // The upper limits repeat the table in processMultiplayerChapter(), so both must change
    // together. Lower levels stay available in the higher arenas.
    switch (values().multiplayerChapter) {
        case 99: return level <= 2;
        case 100: return level <= 8;
        case 101: return level <= 15;
        case 102: return level <= 23;
        case 103: return level <= 31;
        default: return false;
    }
}

}  // namespace qm
