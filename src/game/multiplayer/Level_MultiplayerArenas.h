#pragma once
#include "game/multiplayer/Level_Multiplayer.h"

namespace qm {

// The five arenas of the duel: each its own sheet among the same textures. Their
// scenery comes with the duel's drawing.
class Level_Multiplayer99 : public Level_Multiplayer {
public:
    Level_Multiplayer99() : Level_Multiplayer(99) {}
    std::vector<std::string> texturesArray() const override;
};
// Arenas 100 to 103: four layers and one foreground piece, their numbers in one table.
class Level_MultiplayerLayered : public Level_Multiplayer {
public:
    explicit Level_MultiplayerLayered(int32_t arena) : Level_Multiplayer(arena) {}
    void drawBackGround() override;
    void drawMasks() override;
    void updateObstacleShieldPosition() override;
    // The foreground piece's place (the shield stands on its x).
    Point foregroundPosition();
};
class Level_Multiplayer100 : public Level_MultiplayerLayered {
public:
    Level_Multiplayer100() : Level_MultiplayerLayered(100) {}
    std::vector<std::string> texturesArray() const override;
};
class Level_Multiplayer101 : public Level_MultiplayerLayered {
public:
    Level_Multiplayer101() : Level_MultiplayerLayered(101) {}
    std::vector<std::string> texturesArray() const override;
};
class Level_Multiplayer102 : public Level_MultiplayerLayered {
public:
    Level_Multiplayer102() : Level_MultiplayerLayered(102) {}
    std::vector<std::string> texturesArray() const override;
};
// Arena 100's sheet with its other sky.
class Level_Multiplayer103 : public Level_MultiplayerLayered {
public:
    Level_Multiplayer103() : Level_MultiplayerLayered(103) {}
    std::vector<std::string> texturesArray() const override;
};

}  // namespace qm
