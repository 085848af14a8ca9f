#pragma once
#include <string>
#include <vector>

namespace qm {

// The base of every mission script. For now only what the game view and the
// texture registry ask of the loaded mission; the mission engine fills in the rest.
class Level {
public:
    virtual ~Level() = default;

    // The texture files the mission draws, loaded into the texture slots in this order.
    virtual std::vector<std::string> texturesArray() const { return {}; }
    virtual bool isInfinityLevel() const { return false; }  // the endless mission answers YES
    virtual bool isMultiplayer() const { return false; }
    virtual bool playerWasKilled() const { return myResult == 19; }
    // Only the two-player mission does something here.
    virtual void handleApplicationDidEnterBackground() {}
    virtual void handleApplicationWillEnterForeground() {}

    int myResult = 0;  // the mission's result code; 19: the player was killed
};

}  // namespace qm
