#pragma once
#include <optional>

namespace qm {

// Chooses the arena of the next duel (chapters 99 to 103) from the two players'
// zoom gear, and how far the duel scope zooms from the own zoom gear alone.
// Process-wide values, kept from one duel to the next.
class MultiplayerZoomLevelManager {
public:
    static constexpr int kFirstArena = 99;
    static constexpr int kLastArena = 103;

    static void setFriendZoomLevel(int level);
    static int friendZoomLevel();
    static void processMultiplayerChapter();
    static void processMultiplayerZoom();
    static int getMultiplayerChapter();
    static float getMultiplayerZoom();
    static bool isZoomLevelAvailable(int level);

    // An arena every duel is played in regardless of the zoom gear (the command line's
    // --chapter); none: chosen as above.
    static void setForcedChapter(std::optional<int> chapter);
    static void reset();  // tests: the values of a fresh process
};

}  // namespace qm
